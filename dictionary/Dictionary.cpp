// Look-up by name over the generated tables. The name indexes are built once,
// on first use; the tables themselves never change while the program runs.
#include "dictionary/Dictionary.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/runtime/Text.h"

namespace dict {

namespace {

// Changes the letters a to z and leaves every other byte as it is, whatever the locale. The index
// and the look-ups both pass names through here; a different folding on one side would make names
// unfindable.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// Maps upper-case names to positions in the generated tables. In the pairs the first number is the
// file index and the second the field or key index within that file's declaration.
struct Index {
    std::unordered_map<std::string, int> files;
    std::unordered_map<std::string, std::pair<int, int>> fields;
    std::unordered_map<std::string, std::pair<int, int>> keys;
    std::unordered_map<std::string, int> names;

    Index() {
        const auto table = detail::fileTable();
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            const storage::FileDeclaration& declaration = *table[i].declaration;
            // emplace keeps the entry that is already there, so when a label or prefix repeats an
            // earlier one, the file that comes first in the table is the one found.
            files.emplace(upper(declaration.label), i);
            files.emplace(upper(declaration.prefix), i);
            for (int f = 0; f < static_cast<int>(declaration.fields.size()); ++f)
                fields.emplace(upper(declaration.fields[f].label), std::pair{i, f});
            for (int k = 0; k < static_cast<int>(declaration.keys.size()); ++k)
                keys.emplace(upper(declaration.keys[k].label), std::pair{i, k});
        }
        const auto variables = detail::nameTable();
        for (int i = 0; i < static_cast<int>(variables.size()); ++i)
            names.emplace(upper(variables[i].label), i);
    }
};

const Index& index() {
    // The language guarantees that a function's static is built once even when several threads
    // arrive together. Afterwards the index is only read, so look-ups need no lock.
    static const Index built;
    return built;
}

// Copies the bytes out because a field may start at an offset that is not aligned for its type;
// reading through a cast pointer would be undefined there.
template <class T>
T load(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

std::span<const FileInfo> files() { return detail::fileTable(); }

const FileInfo& fileAt(int index) { return detail::fileTable()[static_cast<std::size_t>(index)]; }

// Works by pointer distance, so the argument must be a reference into the file table itself, such
// as one from fileAt or findFile. A copied FileInfo gives a meaningless number.
int indexOf(const FileInfo& file) { return static_cast<int>(&file - detail::fileTable().data()); }

std::span<const RelationDeclaration> relations() { return detail::relationTable(); }

std::span<const NameVariableInfo> nameVariables() { return detail::nameTable(); }

const FileInfo* findFile(std::string_view labelOrPrefix) {
    const auto& files = index().files;
    const auto found = files.find(upper(labelOrPrefix));
    return found == files.end() ? nullptr : &fileAt(found->second);
}

namespace {

// A field or key found by its label: the file, the index and the declaration.
template <class Info, class Member>
std::optional<Info> findMember(const std::unordered_map<std::string, std::pair<int, int>>& labels,
                               std::string_view label, Member member) {
    const auto found = labels.find(upper(label));
    if (found == labels.end()) return std::nullopt;
    const FileInfo& file = fileAt(found->second.first);
    // The member pointer selects the declaration's fields or its keys, which lets one function
    // serve both look-ups.
    return Info{&file, found->second.second, &(file.declaration->*member)[found->second.second]};
}

}  // namespace

std::optional<FieldInfo> findField(std::string_view label) {
    return findMember<FieldInfo>(index().fields, label, &storage::FileDeclaration::fields);
}

std::optional<KeyInfo> findKey(std::string_view label) {
    return findMember<KeyInfo>(index().keys, label, &storage::FileDeclaration::keys);
}

// Hands out the variable's own address rather than a copy, so writing through it changes the NAME
// value in use. An unknown label gives nullptr.
rt::FixedString<128>* findNameVariable(std::string_view label) {
    const auto& names = index().names;
    const auto found = names.find(upper(label));
    return found == names.end() ? nullptr : detail::nameTable()[static_cast<std::size_t>(found->second)].value;
}

std::string fieldText(const storage::FieldDeclaration& field, const void* record) {
    const auto* bytes = static_cast<const unsigned char*>(record) + field.offset;
    using storage::FieldType;
    switch (field.type) {
    case FieldType::Byte: return std::to_string(load<std::uint8_t>(bytes));
    case FieldType::Short: return std::to_string(load<std::int16_t>(bytes));
    case FieldType::UShort: return std::to_string(load<std::uint16_t>(bytes));
    case FieldType::Long:
    // A date is compared as its stored signed number, not as a formatted date.
    case FieldType::Date: return std::to_string(load<std::int32_t>(bytes));
    case FieldType::ULong: return std::to_string(load<std::uint32_t>(bytes));
    case FieldType::String: return std::string(rt::clipView({reinterpret_cast<const char*>(bytes), field.size}));
    case FieldType::CString: {
        const char* text = reinterpret_cast<const char*>(bytes);
        // The search stops at the field's width, so a text that fills the field without a NUL is
        // taken whole and nothing beyond it is read.
        const void* nul = std::memchr(text, '\0', field.size);
        const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : field.size;
        return std::string(rt::clipView({text, n}));
    }
    default: return {};  // no check is declared on any other type
    }
}

const FieldCheck* failedCheck(const FileInfo& file, const void* record) {
    for (const FieldCheck& check : file.checks) {
        const std::string value = fieldText(file.declaration->fields[check.field], record);
        bool accepted = false;
        // An empty value is refused even if the list holds an empty text. A numeric zero is not
        // empty: it becomes "0" and passes when "0" is listed.
        for (std::string_view allowed : check.accepted)
            if (!value.empty() && value == allowed) accepted = true;
        if (!accepted) return &check;
    }
    return nullptr;
}

}  // namespace dict
