// Consistency check of file declarations, run before a file is opened so that
// a faulty declaration is reported instead of corrupting records.
#include "platform/storage/Declaration.h"

#include <algorithm>

namespace storage {

// Checks a file declaration's record layout and keys, and works out the physical name in use. The
// check walks the fields in declared order, so a GROUP or OVER target has already passed when a
// later field is measured against it, then tests the record length and finally the keys. It stops
// at the first fault and returns its text, led by the labels concerned; an empty string means that
// none was found.
std::uint32_t fixedWidth(FieldType type) {
    switch (type) {
    case FieldType::Byte: return 1;
    case FieldType::Short:
    case FieldType::UShort: return 2;
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::SReal: return 4;
    case FieldType::Real: return 8;
    default: return 0;
    }
}

std::string currentName(const FileDeclaration& file) {
    if (!file.physicalName.empty()) return std::string(file.physicalName);
    if (!file.nameVariable.bytes) return {};
    std::string n(file.nameVariable.bytes, file.nameVariable.width);
    // Without a NUL, find gives npos and min keeps the full width. Eight bytes holding "AB", two
    // blanks, a NUL and leftovers are cut to four here, then trimmed to "AB".
    n.resize(std::min(n.find('\0'), n.size()));
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
}

std::string checkDeclaration(const FileDeclaration& file) {
    const std::string where = std::string(file.label) + ": ";
    if (file.label.empty()) return "file without a label";
    // Running end of the fields that have neither parent nor OVER; only these add to the record
    // length.
    std::uint32_t recordLevel = 0;
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        const FieldDeclaration& f = file.fields[i];
        const std::string name = where + std::string(f.label);
        if (f.label.empty()) return where + "field " + std::to_string(i) + " has no label";
        if (!inRecord(f)) continue;
        const std::uint32_t elements = elementCount(f);
        // A size of 12 with dims {3} gives 4-byte elements; a size of 10 is refused.
        if (f.size == 0 || f.size % elements != 0) return name + " has a size that does not fit its elements";
        const std::uint32_t element = f.size / elements;
        if (const std::uint32_t w = fixedWidth(f.type); w && element != w)
            return name + " has the wrong width for its type";
        // Half a byte per digit and one half more, rounded up: 7 digits need 4 bytes, 8 need 5.
        if ((f.type == FieldType::Decimal || f.type == FieldType::PDecimal) &&
            (f.digits == 0 || element != (f.digits + 2u) / 2u ||
             f.places > f.digits))
            return name + " has digits and places that do not fit its width";
        // One length byte counts at most 255 characters, which with the byte itself makes 256.
        if (f.type == FieldType::PString && element > 256) return name + " is too wide for a PSTRING";
        if (f.offset + f.size > file.recordLength) return name + " lies outside the record";
        if (f.parent >= 0) {
            // The index test comes first, so the type is read only from an earlier field.
            if (static_cast<std::size_t>(f.parent) >= i || file.fields[f.parent].type != FieldType::Group)
                return name + " names a parent that is not an earlier GROUP";
            const FieldDeclaration& g = file.fields[f.parent];
            if (f.offset < g.offset || f.offset + f.size > g.offset + g.size)
                return name + " lies outside its GROUP";
        }
        if (f.over >= 0) {
            if (static_cast<std::size_t>(f.over) >= i) return name + " is OVER a field that does not precede it";
            const FieldDeclaration& o = file.fields[f.over];
            // An OVER field may be shorter than its target but must start at the same byte.
            if (f.offset != o.offset || f.size > o.size) return name + " does not fit OVER its field";
        }
        if (f.parent < 0 && f.over < 0) {
            // Neither gaps nor overlaps pass: after sizes 4 and 20 the next field must start at
            // 24.
            if (f.offset != recordLevel) return name + " does not follow the previous field";
            recordLevel += f.size;
        }
    }
    if (recordLevel != file.recordLength) return where + "record length differs from the sum of its fields";
    bool primarySeen = false;
    for (const KeyDeclaration& k : file.keys) {
        const std::string name = where + std::string(k.label);
        if (k.components.empty()) return name + " has no components";
        if (k.isPrimary()) {
            if (primarySeen) return name + " is a second primary key";
            primarySeen = true;
        }
        for (const KeyComponent& c : k.components) {
            if (c.field >= file.fields.size()) return name + " names a field that does not exist";
            const FieldDeclaration& f = file.fields[c.field];
            // A key component must be a single value within the record, so memos, blobs, groups
            // and arrays of several elements are refused.
            if (!inRecord(f) || f.type == FieldType::Group || elementCount(f) != 1)
                return name + " names a field that cannot be a key component";
        }
    }
    return {};
}

}  // namespace storage
