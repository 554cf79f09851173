// PRODICTIONARYCLASS: a file's keys as a key list (BUILDKEYQ), and the tokens
// that stand for expressions in a text (REPLACETOKEN, APPLYTOKENS).
//
// A replacement never leaves a text half done: when the result would not fit
// the text's size, the text stays as it was and the call says so.
#include "platform/expr/Expression.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"

namespace tablebrowser {

namespace {

bool holdsText(const storage::FieldDeclaration& field) {
    using storage::FieldType;
    return field.type == FieldType::String || field.type == FieldType::CString || field.type == FieldType::PString;
}

// Lengths count bytes, so 64 below means at most 64 characters of a label or name; shorter text
// comes back unpadded.
std::string cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

}  // namespace

void PRODICTIONARYCLASS::BUILDKEYQ(const storage::FileDeclaration& file, KeyQueue& keys, bool removePrefix,
                                   bool lowerCase) const {
    FREEKEYQ(keys);
    namespace kf = storage::key_flags;
    for (const storage::KeyDeclaration& key : file.keys) {
        KEYQTYPE row;
        // The row keeps a pointer into `file.keys`, so the file declaration must outlive the key
        // list.
        row.KEY = &key;
        std::string label(key.label);
        const auto colon = label.find(':');
        // The colon counts as part of the prefix: "CUS:ByName" gives 4 and leaves "ByName".
        // Without a colon the length is 0 and nothing is removed.
        const std::size_t prefixLength = colon == std::string::npos ? 0 : colon + 1;
        if (removePrefix) label.erase(0, prefixLength);
        if (lowerCase) label = rt::lower(label);
        row.KEYLABEL = cut(label, 64);
        row.KEYNAME = cut(std::string(key.externalName), 64);
        row.PRIMARY = (key.flags & kf::primary) != 0;
        // Duplicates are allowed only when the key is neither primary nor unique, so a primary key
        // needs no unique flag of its own.
        row.DUP = (key.flags & (kf::primary | kf::unique)) == 0;
        row.OPT = (key.flags & kf::optional) != 0;
        row.NOCASE = (key.flags & kf::noCase) != 0;
        for (const storage::KeyComponent& component : key.components) {
            const storage::FieldDeclaration& field = file.fields[component.field];
            KEYCOMPONENTQTYPE part;
            // `component.field` is a zero-based index into the file's fields, while FIELDNO counts
            // from 1.
            part.FIELDNO = component.field + 1;
            part.FIELDNAME = cut(std::string(field.name), 64);
            part.ASCENDING = !component.descending;
            part.ISSTRING = holdsText(field);
            const std::string sign = part.ASCENDING ? "+" : "-";
            std::string order(field.label);
            // KEYORDER takes the field's full label whatever the prefix and case options say; only
            // KEYCOMPONENTS follows them. A case-blind key on a text and a number gives
            // "+UPPER(CUS:NAME), -CUS:NO".
            if (row.NOCASE && part.ISSTRING) order = "UPPER(" + order + ")";
            row.KEYORDER += (row.KEYORDER.empty() ? "" : ", ") + sign + order;
            std::string shown(field.label);
            if (lowerCase) shown = rt::lower(shown);
            // The length cut off was measured on the key's label, so this relies on key and fields
            // having prefixes of equal length. A key without a colon leaves the field labels
            // whole.
            if (removePrefix) shown.erase(0, std::min(prefixLength, shown.size()));
            part.FIELDLABEL = cut(shown, 64);
            row.KEYCOMPONENTS += (row.KEYCOMPONENTS.empty() ? "" : ", ") + sign + part.FIELDLABEL;
            row.KEYCOMPONENTQ.push_back(std::move(part));
        }
        row.KEYORDER = cut(row.KEYORDER, 512);
        row.KEYCOMPONENTS = cut(row.KEYCOMPONENTS, 512);
        keys.push_back(std::move(row));
    }
}

void PRODICTIONARYCLASS::FREEKEYQ(KeyQueue& keys) {
    keys.clear();
}

int PRODICTIONARYCLASS::REPLACETOKEN(std::string& text, std::size_t size, std::string_view searched,
                                     std::string_view value) {
    const std::string find = rt::clip(searched);
    const std::string with = rt::clip(value);
    const std::string clipped = rt::clip(text);
    // An empty search text would match at every position without moving `from` on, and the loop
    // below would never end. Having nothing to replace counts as success.
    if (clipped.empty() || find.empty()) return 1;
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = clipped.find(find); at != std::string::npos; at = clipped.find(find, from)) {
        result.append(clipped, from, at - from);
        result += with;
        // The search goes on behind the match in the old text, so a value that contains the token
        // itself is not replaced again.
        from = at + find.size();
    }
    result.append(clipped, from);
    result = rt::clip(result);
    // The size is compared after clipping. The clipped result is stored even when no match was
    // found.
    if (result.size() > size) return 0;  // it would not fit: the text stays whole
    text = result;
    return 1;
}

int PRODICTIONARYCLASS::APPLYTOKENS(std::string& text, std::size_t size) const {
    int done = 1;
    for (const TokenRow& token : tokens_) {
        // Each part is clipped before joining, so padding in the fields cannot come between
        // delimiter and token.
        const std::string searched =
            cut(rt::clip(BEGINDELIMITER) + rt::clip(token.TOKEN) + rt::clip(ENDDELIMITER), 64);
        std::string value = expr::evaluateText(cut(rt::clip(token.REPLACEVALUE), 512));
        if (!rt::clip(token.PICTURE).empty()) value = rt::format(value, rt::clip(token.PICTURE));
        if (token.JUSTIFY) value = rt::left(value);
        // Tokens work in list order on the text left by those before, so a value may bring in a
        // later token. One that does not fit leaves the text alone, and the rest are still tried.
        if (!REPLACETOKEN(text, size, searched, value)) done = 0;
    }
    return done;
}

}  // namespace tablebrowser
