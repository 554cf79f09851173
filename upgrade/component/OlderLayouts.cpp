// The older-layout registry; see OlderLayouts.h.
#include "upgrade/component/OlderLayouts.h"

#include <algorithm>
#include <map>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Upgrades.h"
#include "platform/runtime/Text.h"
#include "platform/storage/PathLookup.h"
#include "platform/storage/RecordLayout.h"
#include "platform/storage/StoredLayout.h"

namespace upgrade {

namespace {

// Every signature the registry compares comes through here, for current and older declarations
// alike, so both sides are worked out in one way. A declaration naming no table is built under
// "records".
std::string signatureOf(const storage::FileDeclaration& declaration) {
    storage::RecordLayout layout;
    std::string problem;
    layout.build(declaration, std::string(tableOf(declaration).empty() ? "records" : tableOf(declaration)), problem);
    return layout.layoutSignature();
}

// The generated versions go in first and are sorted; the dictionary's earlier layout is then put
// before them. The sort must come first, since the second loop takes the front entry as the
// highest version.
std::map<int, std::vector<KnownVersion>> buildRegistry() {
    std::map<int, std::vector<KnownVersion>> registry;
    for (const OlderLayout& older : olderLayouts()) {
        const dict::FileInfo* info = dict::findFile(older.label);
        // A layout whose label the dictionary does not know is passed over.
        if (!info) continue;
        const int file = dict::indexOf(*info);
        KnownVersion v;
        v.version = older.version;
        v.source = older.source;
        // The copy of the current declaration supplies name and flags; the next three lines
        // replace what differs by version. The signature is taken only after that, or it would
        // describe the current layout.
        v.declaration = *dict::fileAt(file).declaration;
        v.declaration.fields = older.fields;
        v.declaration.keys = older.keys;
        v.declaration.recordLength = older.recordLength;
        v.layoutSignature = signatureOf(v.declaration);
        registry[file].push_back(std::move(v));
    }
    for (auto& [file, versions] : registry)
        std::sort(versions.begin(), versions.end(),
                  [](const KnownVersion& a, const KnownVersion& b) { return a.version > b.version; });
    // The dictionary's own earlier layout is the newest older one.
    for (int file = 0; file < dict::file::count; ++file) {
        const storage::FileDeclaration* earlier = dict::earlierDeclaration(file);
        if (!earlier) continue;
        auto& versions = registry[file];
        KnownVersion v;
        // Numbered one above the newest generated version: with 3 and 2 registered it becomes 4. A
        // file with no generated version gets 0.
        v.version = versions.empty() ? 0 : versions.front().version + 1;
        v.source = "the release before this one";
        v.declaration = *earlier;
        v.layoutSignature = signatureOf(v.declaration);
        versions.insert(versions.begin(), std::move(v));
    }
    return registry;
}

// Built on the first call and kept for the life of the process. The reference is not const because
// addOlderVersion inserts into the same table.
std::map<int, std::vector<KnownVersion>>& registry() {
    static auto table = buildRegistry();
    return table;
}

}  // namespace

// Gives what follows the first "\!": "Upg\!State" gives "State", and a name without the separator
// gives an empty view. The view points into the declaration's name, so it must not outlive that.
std::string_view tableOf(const storage::FileDeclaration& declaration) {
    constexpr std::string_view separator = "\\!";
    const std::string_view name = declaration.physicalName;
    const auto cut = name.find(separator);
    return cut == std::string_view::npos ? std::string_view{} : name.substr(cut + separator.size());
}

const std::vector<KnownVersion>& olderVersionsOf(int file) {
    static const std::vector<KnownVersion> none;
    // Looked up with find, as operator[] would add an empty entry for every file merely asked
    // about.
    const auto found = registry().find(file);
    return found == registry().end() ? none : found->second;
}

// The pointer leads into the registry's own vector. It stays good until addOlderVersion inserts
// another version of the same file.
const KnownVersion* olderVersionStoredAs(int file, const std::string& layoutSignature) {
    for (const KnownVersion& v : olderVersionsOf(file))
        if (v.layoutSignature == layoutSignature) return &v;
    return nullptr;
}

// Compares signatures only and reads no version number. A missing file and a missing table both
// count as Missing, and the current layout is tried before the older ones.
StoredVersion storedVersion(int file, const std::filesystem::path& path) {
    StoredVersion s;
    const storage::FileDeclaration& current = *dict::fileAt(file).declaration;
    const storage::StoredLayout stored = storage::storedLayout(path, tableOf(current));
    switch (stored.found) {
        case storage::StoredLayout::Found::Missing:
        case storage::StoredLayout::Found::NoSuchTable:
            s.as = StoredAs::Missing;
            return s;
        case storage::StoredLayout::Found::NotOurs:
            s.as = StoredAs::Unknown;
            s.problem = "not a data file of this system";
            return s;
        case storage::StoredLayout::Found::Unreadable:
            s.as = StoredAs::Unreadable;
            s.problem = stored.problem;
            return s;
        case storage::StoredLayout::Found::Layout:
            break;
    }
    if (stored.layout == signatureOf(current)) {
        s.as = StoredAs::Current;
        return s;
    }
    if ((s.older = olderVersionStoredAs(file, stored.layout))) {
        s.as = StoredAs::Older;
        return s;
    }
    s.as = StoredAs::Unknown;
    s.problem = "a record layout of no known version";
    return s;
}

namespace {

// Where a declared data file of `folder` is (the name's case as found on disk).
std::filesystem::path dataFileIn(const std::filesystem::path& folder, const dict::FileInfo& info) {
    // Only the part before "\!" names the file on disk, so all tables of one database lead to the
    // same path. Without a separator, find gives npos and substr keeps the whole name.
    const std::string_view physical = info.declaration->physicalName;
    return storage::lookUpPath(rt::fromUtf8(folder.string()) + "/" +
                               std::string(physical.substr(0, physical.find("\\!"))) + ".tps");
}

}  // namespace

// Stops at the first older file. False does not mean that all is current: unknown, unreadable and
// missing files do not count here, and unknownLayoutIn reports the first two.
bool holdsOlderLayout(const std::filesystem::path& dataFolder) {
    for (const auto& [file, versions] : registry()) {
        const dict::FileInfo& info = dict::fileAt(file);
        if (info.threadCopy || versions.empty() || info.declaration->physicalName.empty()) continue;
        if (storedVersion(file, dataFileIn(dataFolder, info)).as == StoredAs::Older) return true;
    }
    return false;
}

// Goes through the files in dictionary order; a missing file is no finding. The name returned is
// that of the looked-up path, without its folder.
std::string unknownLayoutIn(const std::filesystem::path& folder) {
    for (int file = 0; file < dict::file::count; ++file) {
        const dict::FileInfo& info = dict::fileAt(file);
        if (info.isAlias() || info.threadCopy || info.declaration->physicalName.empty()) continue;
        const std::filesystem::path path = dataFileIn(folder, info);
        const StoredAs as = storedVersion(file, path).as;
        if (as == StoredAs::Unknown || as == StoredAs::Unreadable) return path.filename().string();
    }
    return {};
}

namespace testing {

// Any signature passed in is overwritten. The version goes to the front whatever its number, as
// the sort is not run again.
void addOlderVersion(int file, KnownVersion version) {
    version.layoutSignature = signatureOf(version.declaration);
    auto& versions = registry()[file];
    versions.insert(versions.begin(), std::move(version));
}

}  // namespace testing

}  // namespace upgrade
