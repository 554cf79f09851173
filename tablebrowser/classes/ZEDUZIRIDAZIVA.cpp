// ZEDUZIRIDAZIVA: one table's browse object, its options and related links.
#include "tablebrowser/classes/ZEDUZIRIDAZIVA.h"

#include <algorithm>

#include "dictionary/Dictionary.h"
#include "platform/runtime/ListSeparator.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

namespace {

std::string cut(std::string_view text, std::size_t width) {
    return rt::clip(text.substr(0, std::min(text.size(), width)));
}

// A list with n commas gives n + 1 names, empty ones included, so two lists can be paired by
// position: "A,,B" gives A, an empty name and B. Because the loop also runs when start equals the
// size, an empty list gives one empty name.
std::vector<std::string> splitFields(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        out.push_back(rt::clip(list.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

bool textType(std::string_view type) {
    return type == "STRING" || type == "CSTRING" || type == "PSTRING" || type == "GROUP";
}

}  // namespace

// The entry keeps a bare pointer, so `browser` must stay at its address for as long as the entry
// is used. The binary search relies on the list being in order already; an equal label goes after
// those present.
void addToBrowserList(BrowserListQueue& list, std::string_view label, ZEDUZIRIDAZIVA& browser) {
    BROWSERLISTQTYPE entry{cut(label, 80), &browser};
    const auto at = std::upper_bound(list.begin(), list.end(), entry,
                                     [](const BROWSERLISTQTYPE& a, const BROWSERLISTQTYPE& b) {
                                         return a.BROWSERFILENAME < b.BROWSERFILENAME;
                                     });
    list.insert(at, std::move(entry));
}

ZEDUZIRIDAZIVA::ZEDUZIRIDAZIVA() : ZEDUZIRIDAZIVA(rt::listSeparator()) {}

// The separator is cut to 3 characters; when nothing is left the member's own "," stays. INIT can
// still replace it from the settings.
ZEDUZIRIDAZIVA::ZEDUZIRIDAZIVA(std::string_view listSeparator) {
    const std::string separator = cut(listSeparator, 3);
    if (!separator.empty()) CSVSEPARATOR = separator;
}

// `file` must be a valid index, since its declaration is read at once, while a negative `key` is
// allowed and leaves ISPRIMARYKEY false and KEYSORTCOMPONENTS empty. It has to run before
// ADDRELATEDBROWSER, which uses the prefix, the field queue and the file index set here. The
// queues and settings are held as pointers, so they must outlive this object's use of them.
void ZEDUZIRIDAZIVA::INIT(std::string_view label, int file, int key, int locatorField,
                          const FieldDefQueue* fieldDefQ, std::string_view prefix, BrowserListQueue* browserList,
                          PROATTRIBUTECLASS* settings) {
    FILELABEL = cut(label, 128);
    file_ = file;
    BROWSEKEY = key;
    LOCATORFIELD = locatorField;
    FIELDDEFQ = fieldDefQ;
    FILEPREFIX = cut(prefix, 20);
    BROWSERLISTQ = browserList;
    BROWSEATTRIBUTE = settings;
    const storage::FileDeclaration& declaration = *dict::fileAt(file).declaration;
    ISPRIMARYKEY = key >= 0 && declaration.keys[static_cast<std::size_t>(key)].isPrimary();
    KEYSORTCOMPONENTS.clear();
    if (key >= 0)
        for (const auto& component : declaration.keys[static_cast<std::size_t>(key)].components) {
            // Components labelled A and B give "+A,+B".
            KEYSORTCOMPONENTS += KEYSORTCOMPONENTS.empty() ? "+" : ",+";
            KEYSORTCOMPONENTS += declaration.fields[component.field].label;
        }
    if (FILEPREFIX.empty()) {
        // With no prefix given, the first field label that has a colon supplies it: "C10:SEX"
        // gives "C10".
        for (const auto& field : declaration.fields)
            if (const auto colon = field.label.find(':'); colon != std::string_view::npos) {
                FILEPREFIX = std::string(field.label.substr(0, colon));
                break;
            }
        if (FILEPREFIX.empty())
            rt::message(said("Cannot extract prefix for:|%1", {FILELABEL}), said("Prefix unknown"),
                        rt::Icon::Exclamation);
    }
    if (settings) {
        const std::string separator = cut(settings->VALUE("CSVSeparator"), 3);
        if (!separator.empty()) CSVSEPARATOR = separator;
    }
    // CSVSEPARATOR is a public member, so it can have been blanked between construction and this
    // call.
    if (rt::clip(CSVSEPARATOR).empty()) {
        rt::message(said("Blank SELF.CSVSeparator"), "Init", rt::Icon::Exclamation);
        CSVSEPARATOR = ",";
    }
}

// The label must carry the prefix set by INIT: with prefix "C10", "c10:sex" finds the field SEX
// but "SEX" alone does not.
std::string ZEDUZIRIDAZIVA::FIELDTYPE(std::string_view label) const {
    if (!FIELDDEFQ) return {};
    for (const auto& field : *FIELDDEFQ)
        if (rt::equalNoCase(FILEPREFIX + ":" + field.FIELDNAME, label)) return field.FIELDTYPE;
    return {};
}

// Pairs the two field lists by position into a filter. Own fields "A:X,A:Y" and related fields
// "B:X,B:Y" give "B:X = A:X AND B:Y = A:Y"; if the related key ignores case and only A:X is a text
// type, the first part becomes "UPPER(B:X) = UPPER(A:X)".
void ZEDUZIRIDAZIVA::ADDRELATEDBROWSER(std::string_view relatedLabel, std::string_view kind,
                                       std::string_view fileFields, std::string_view relatedFields, int fileKey,
                                       int keyField, int relationKey, int locatorField,
                                       ZEDUZIRIDAZIVA* browser) {
    RelatedBrowser link{cut(relatedLabel, 80), cut(kind, 6), cut(fileFields, 512), cut(relatedFields, 512),
                        fileKey, keyField, relationKey, locatorField, browser, {}};
    // The related object must have been through INIT by now: until then its file index is -1, and
    // the filter would be built without UPPER.
    const bool noCase = browser && browser->file_ >= 0 && relationKey >= 0 &&
                        dict::fileAt(browser->file_).declaration->keys[static_cast<std::size_t>(relationKey)].isNoCase();
    const std::vector<std::string> own = splitFields(link.FILEKEYFIELD);
    const std::vector<std::string> related = splitFields(link.FILEKEYFIELDLINK);
    std::string filter;
    for (std::size_t i = 0; i < own.size() && i < related.size(); ++i) {
        if (!filter.empty()) filter += " AND ";
        if (noCase && textType(FIELDTYPE(own[i])))
            filter += "UPPER(" + related[i] + ") = UPPER(" + own[i] + ")";
        else
            filter += related[i] + " = " + own[i];
    }
    link.FILTER = cut(filter, 1024);
    const auto at = std::upper_bound(RELATEDBROWSERQ.begin(), RELATEDBROWSERQ.end(), link,
                                     [](const RelatedBrowser& a, const RelatedBrowser& b) {
                                         // By character code "1:MANY" comes before "MANY:1", so
                                         // links to children stand before links to parents, each
                                         // group in label order.
                                         if (a.FILERELATIONTYPE != b.FILERELATIONTYPE)
                                             return a.FILERELATIONTYPE < b.FILERELATIONTYPE;
                                         return a.RELATEDFILENAME < b.RELATEDFILENAME;
                                     });
    RELATEDBROWSERQ.insert(at, std::move(link));
}

}  // namespace tablebrowser
