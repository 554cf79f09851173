// Upgrades of data files stored under an earlier layout; see Vlk01Upgrades.h.
#include "dictionary/Vlk01Upgrades.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/classlib/FileManagerFields.h"
#include "platform/storage/KeyedFile.h"

namespace dict {

namespace {

struct Earlier {
    int file = -1;
    std::vector<storage::FieldDeclaration> fields;
    storage::FileDeclaration declaration;
    // Values the new layout takes from elsewhere than a field of the same name.
    std::string_view newField, takenFrom;
};

// Drops the label's prefix: "H10:WEIGHLISTBUNDLENR" gives "WEIGHLISTBUNDLENR". Without a colon,
// find returns npos, which plus one wraps to 0, so the whole label is returned.
std::string_view fieldName(const storage::FieldDeclaration& field) {
    return field.label.substr(field.label.find(':') + 1);
}

// The current declaration with one field left out, or narrowed to `type`/`size`.
Earlier earlierOf(int file, std::string_view field, bool leftOut, storage::FieldType type,
                  std::uint32_t size) {
    Earlier e;
    e.file = file;
    e.declaration = *fileAt(file).declaration;
    // Bytes removed so far, taken off the offset of each later field. Narrowing a 4-byte field at
    // offset 12 to 2 bytes leaves it at 12, moves the next from 16 to 14 and shortens the record
    // by 2. This needs fields listed in offset order and a size no larger than the current one.
    std::uint32_t shift = 0;
    for (storage::FieldDeclaration f : e.declaration.fields) {
        f.offset -= shift;
        if (fieldName(f) == field) {
            if (leftOut) {
                shift += f.size;
                continue;
            }
            shift += f.size - size;
            f.type = type;
            f.size = size;
        }
        e.fields.push_back(f);
    }
    e.declaration.recordLength -= shift;
    return e;
}

// Built once on first use and not changed afterwards, so the pointers earlierFor and
// earlierDeclaration return stay valid.
const std::vector<Earlier>& earlierLayouts() {
    static const std::vector<Earlier> table = [] {
        std::vector<Earlier> t;
        t.push_back(earlierOf(file::ZTH10, "WEIGHLISTBUNDLENR", true, {}, 0));
        t.back().newField = "WEIGHLISTBUNDLENR";
        t.back().takenFrom = "INTERGISBUNDLENR";
        t.push_back(earlierOf(file::ZTG11, "SIRENUMBER", false, storage::FieldType::UShort, 2));
        // Until here each declaration still lists the current fields; earlierOf put the adjusted
        // ones only in e.fields.
        for (Earlier& e : t) e.declaration.fields = e.fields;
        return t;
    }();
    return table;
}

const Earlier* earlierFor(int file) {
    for (const Earlier& e : earlierLayouts())
        if (e.file == file) return &e;
    return nullptr;
}

const storage::FieldDeclaration* named(const storage::FileDeclaration& declaration, std::string_view name) {
    for (const auto& f : declaration.fields)
        if (fieldName(f) == name) return &f;
    return nullptr;
}

}  // namespace

const storage::FileDeclaration* earlierDeclaration(int file) {
    const Earlier* e = earlierFor(file);
    return e ? &e->declaration : nullptr;
}

bool upgradeRecord(int file, const unsigned char* record, unsigned char* current) {
    const Earlier* earlier = earlierFor(file);
    if (!earlier) return false;
    const storage::FileDeclaration& now = declarationFor(file);
    const storage::FieldDeclaration* newField =
        earlier->newField.empty() ? nullptr : named(now, earlier->newField);
    const storage::FieldDeclaration* takenFrom =
        earlier->takenFrom.empty() ? nullptr : named(earlier->declaration, earlier->takenFrom);
    // Walks the current fields and looks each up by name in the earlier layout. A field with no
    // source is left untouched, which is why the caller must pass a cleared image.
    for (const auto& to : now.fields) {
        const storage::FieldDeclaration* from = named(earlier->declaration, fieldName(to));
        // Compares addresses, which works because newField was looked up in the same declaration
        // this loop walks. A herd with INTERGISBUNDLENR 41 thus gets 41 in both counters.
        if (&to == newField && takenFrom) from = takenFrom;
        if (from) classlib::assignFieldValue(to, current, *from, record);
    }
    return true;
}

bool upgradeFileLayout(int file) {
    const Earlier* earlier = earlierFor(file);
    if (!earlier) return false;
    const storage::FileDeclaration& now = declarationFor(file);

    // The old records, read under the old layout while nobody else has the file.
    std::vector<std::vector<unsigned char>> records;
    // Declared outside the block because the name is needed for the new file and the final rename,
    // after the old file is closed.
    std::string name;
    {
        storage::KeyedFile old(earlier->declaration);
        if (old.open(storage::open_mode::readWrite | storage::open_mode::denyAll)) return false;
        old.set(-1);
        while (old.next() == storage::NoError)
            records.emplace_back(old.record(), old.record() + old.recordLength());
        // NoRecord is the normal end of the pass. Any other error means records may be lacking,
        // and a partial set must not replace the file.
        const bool complete = old.error() == storage::NoRecord || old.error() == storage::NoError;
        name = old.name();
        old.close();
        if (!complete) return false;
    }

    // The same records under the new layout, in a file of their own beside it.
    const std::string upgradedName = name + "-upgrade";
    storage::FileDeclaration upgraded = now;
    upgraded.physicalName = upgradedName;
    // Cleared so that the upgraded file goes by its literal name alone, even where the declaration
    // takes its name from a variable.
    upgraded.nameVariable = {};
    storage::KeyedFile fresh(upgraded);
    if (fresh.create() || fresh.open(storage::open_mode::readWrite | storage::open_mode::denyAll))
        return false;
    // From here written carries the outcome of each step; the first failure stops the loop and
    // skips the flush and the rename.
    bool written = fresh.stream() == storage::NoError;
    for (const auto& record : records) {
        if (!written) break;
        // Needed for every record, since upgradeRecord does not write fields that have no source.
        fresh.clearRecord();
        upgradeRecord(file, record.data(), fresh.record());
        written = fresh.add() == storage::NoError;
    }
    written = written && fresh.flush() == storage::NoError;
    fresh.close();
    // Renamed over the old file in one step: the old file stays whole until then.
    if (!written || fresh.rename(name)) {
        // Reached when a write or the rename failed; only the new file is discarded.
        fresh.remove();
        return false;
    }
    return true;
}

}  // namespace dict
