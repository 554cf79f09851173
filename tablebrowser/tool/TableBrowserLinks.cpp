// The table browser's browse keys and related-table links. A relation gives
// two links when both its files are listed tables with keys: the parent's key
// for it is the parent's first key whose components are exactly the parent
// fields, the child's the first key that starts with the child fields.
// Relations with an alias at either end, or of a table with itself, give none.
#include "tablebrowser/tool/TableBrowserLinks.h"

#include <map>

#include "dictionary/Dictionary.h"
#include "platform/runtime/Text.h"

namespace tablebrowser {

namespace {

// Prefers the primary key, then the first unique key, then key 0. -1 means the file has no keys,
// and such a table gets neither a browse object nor links.
int browseKeyOf(const storage::FileDeclaration& file) {
    for (std::size_t i = 0; i < file.keys.size(); ++i)
        if (file.keys[i].isPrimary()) return static_cast<int>(i);
    for (std::size_t i = 0; i < file.keys.size(); ++i)
        if (file.keys[i].isUnique()) return static_cast<int>(i);
    return file.keys.empty() ? -1 : 0;
}

// The first key whose leading components are `fields` in order (all of them when `exact`).
int keyOver(const storage::FileDeclaration& file, const std::vector<int>& fields, bool exact) {
    for (std::size_t i = 0; i < file.keys.size(); ++i) {
        const auto& components = file.keys[i].components;
        // The size test also keeps the component loop below within bounds. For fields 3 and 5, a
        // key over 3, 5, 7 passes only when `exact` is false.
        if (components.size() < fields.size() || (exact && components.size() != fields.size())) continue;
        bool leads = true;
        for (std::size_t c = 0; c < fields.size() && leads; ++c) leads = components[c].field == fields[c];
        if (leads) return static_cast<int>(i);
    }
    return -1;
}

// Keeps the order of `fields`, because ADDRELATEDBROWSER pairs the parent's and the child's list
// by position.
std::string fieldList(const FILEDEFQTYPE& entry, const storage::FileDeclaration& file, const std::vector<int>& fields) {
    std::string out;
    for (const int field : fields) {
        if (!out.empty()) out += ",";
        out += entry.FILEPREFIX + ":" + std::string(storage::columnName(file.fields[static_cast<std::size_t>(field)]));
    }
    return out;
}

}  // namespace

std::vector<TableSetUp> tableSetUps(const FileDefQueue& listed) {
    std::vector<TableSetUp> out;
    for (const FILEDEFQTYPE& entry : listed) {
        const dict::FileInfo* info = dict::findFile(rt::upper(entry.FILENAME));
        // The lookup uses the upper-cased name, so the label is compared as well: an entry is kept
        // only when its name is the file's own label, apart from case.
        if (!info || info->isAlias() || !rt::equalNoCase(info->label(), entry.FILENAME)) continue;
        TableSetUp table{entry.FILENAME, dict::indexOf(*info), browseKeyOf(*info->declaration), -1};
        if (table.browseKey >= 0) {
            const auto& components = info->declaration->keys[static_cast<std::size_t>(table.browseKey)].components;
            if (!components.empty()) table.locatorField = components.front().field;
        }
        out.push_back(std::move(table));
    }
    return out;
}

// `entries` maps a file index to its entry in `listed` by pointer, so `listed` must not change
// during the call. Files without keys and aliases are missing from the map, and that is what drops
// their relations below.
std::vector<TableLink> tableLinks(const FileDefQueue& listed) {
    std::map<int, const FILEDEFQTYPE*> entries;
    for (const TableSetUp& table : tableSetUps(listed)) {
        if (table.browseKey < 0) continue;
        for (const FILEDEFQTYPE& entry : listed)
            if (entry.FILENAME == table.label) entries[table.file] = &entry;
    }
    std::vector<TableLink> out;
    for (const dict::RelationDeclaration& relation : dict::relations()) {
        const int parent = relation.parent, child = relation.child;
        if (parent == child || !entries.contains(parent) || !entries.contains(child)) continue;
        const storage::FileDeclaration& parentFile = *dict::fileAt(parent).declaration;
        const storage::FileDeclaration& childFile = *dict::fileAt(child).declaration;
        std::vector<int> parentFields, childFields;
        for (const dict::LinkPair& pair : relation.links) {
            parentFields.push_back(pair.parentField);
            childFields.push_back(pair.childField);
        }
        // The calls to front() below need at least one field pair.
        if (parentFields.empty()) continue;
        // Stays -1 when no key of the parent has exactly these fields. The link is still made, and
        // ADDRELATEDBROWSER then builds its filter without UPPER.
        const int parentKey = keyOver(parentFile, parentFields, true);
        int childKey = keyOver(childFile, childFields, false);
        // No key starts with the child fields, so the key named by the relation itself is used.
        if (childKey < 0) childKey = relation.childKey;
        const std::string parentList = fieldList(*entries[parent], parentFile, parentFields);
        const std::string childList = fieldList(*entries[child], childFile, childFields);
        // The two links mirror each other: own and related fields, keys and first fields change
        // places, so each is written from the side of the table that will hold it.
        out.push_back({parent, child, entries[child]->FILENAME, "1:MANY", parentList, childList, parentKey,
                       parentFields.front(), childKey, childFields.front()});
        out.push_back({child, parent, entries[parent]->FILENAME, "MANY:1", childList, parentList, childKey,
                       childFields.front(), parentKey, parentFields.front()});
    }
    return out;
}

// Works in two passes, because a link needs both of its objects to exist and to have been through
// INIT. The list and the links hold bare pointers to objects owned by the returned map, so the
// caller must keep that map while either is in use.
BrowseObjects prepareBrowseObjects(PRODICTIONARYCLASS& dictionary, BrowserListQueue& list,
                                   PROATTRIBUTECLASS* settings) {
    BrowseObjects browsers;
    const FileDefQueue& listed = *dictionary.fileDefQ();
    for (const TableSetUp& table : tableSetUps(listed)) {
        // SETTOFIELDQ also makes the table the dictionary's current one, which the INIT call below
        // reads through current(), so it has to succeed first.
        if (table.browseKey < 0 || !dictionary.SETTOFIELDQ(table.label)) continue;
        auto browser = std::make_unique<ZEDUZIRIDAZIVA>();
        browser->INIT(table.label, table.file, table.browseKey, table.locatorField,
                      dictionary.current()->FIELDQ.get(), dictionary.current()->FILEPREFIX, &list, settings);
        addToBrowserList(list, table.label, *browser);
        // Moving the owner into the map does not move the object, so the pointer just put into the
        // list stays valid.
        browsers[table.file] = std::move(browser);
    }
    for (const TableLink& link : tableLinks(listed)) {
        const auto own = browsers.find(link.file);
        const auto related = browsers.find(link.relatedFile);
        // A table passed over in the first pass has no object, so a link to or from it is dropped.
        if (own == browsers.end() || related == browsers.end()) continue;
        own->second->ADDRELATEDBROWSER(link.relatedLabel, link.kind, link.fields, link.relatedFields, link.key,
                                       link.keyField, link.relatedKey, link.relatedLocator, related->second.get());
    }
    // Every table may be changed, none inserted into or deleted from.
    for (auto& [file, browser] : browsers) {
        // Only GRIDON, LINEHEIGHT, FILELOADEDMAX, COLUMNSORTING and COLUMNWARNING differ from the
        // class defaults here; the others are restated, so changing a default in the class does
        // not change these browsers.
        browser->OPENMAXIMIZED = 0;
        browser->GRIDON = 1;
        browser->ALLOWINSERT = 0;
        browser->ALLOWCHANGE = 1;
        browser->ALLOWDELETE = 0;
        browser->CONFIRMSAVE = 1;
        browser->CASCADEUPDATES = 0;
        browser->LINEHEIGHT = 10;
        browser->COLUMNWIDTH = 60;
        browser->FILELOADEDMAX = 256;
        browser->COLUMNSORTING = 1;
        browser->COLUMNWARNING = 1;
        browser->DEBUGON = 0;
        browser->DEBUGOUTPUTON = 0;
    }
    return browsers;
}

}  // namespace tablebrowser
