// The run-time dictionary: every data file, field, key and relation of the
// system by name, with its type, offset and width, generated from the
// declaration source (dictionary/schema). The query tools, the expression
// binder and the table browser read the system's files through it; the
// managers take each file's relations, field checks and driver declaration
// from it.
//
// Names are looked up without regard to case ("c10:animalnumber" finds
// C10:ANIMALNUMBER). Aliases are files of their own: they share the base
// file's physical file and layout but have their own prefix, buffer and
// relations; `base` names the base file. An alias declared a carrier exists
// to carry a rule of its base (ZTU10A holds the second user mark's rule): its
// relations apply also to changes made through the base file's managers, so a
// renamed code carries into every field that holds it and a code in use cannot
// be deleted. The relations of every other alias fire from its own managers only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/Records.h"
#include "platform/runtime/FixedString.h"
#include "platform/storage/Declaration.h"

namespace dict {

// Referential-integrity rule of a relation, applied when the parent's linking
// fields change (update) or the parent record is deleted.
enum class RelationMode : std::uint8_t { None = 0, Clear = 1, Restrict = 2, Cascade = 3 };

// A parent field and the child field that must equal it (field indexes of the
// two files' declarations).
struct LinkPair {
    std::uint16_t parentField = 0;
    std::uint16_t childField = 0;
};

struct RelationDeclaration {
    std::uint16_t parent = 0;    // file index
    std::uint16_t child = 0;     // file index
    std::uint16_t childKey = 0;  // key index in the child's declaration
    RelationMode onUpdate = RelationMode::None;
    RelationMode onDelete = RelationMode::None;
    std::span<const LinkPair> links{};
};

// A field that accepts only the listed values (text compared without trailing
// blanks, numbers by their decimal text); the texts are those of the
// "Value Error" message.
struct FieldCheck {
    std::uint16_t field = 0;
    std::string_view description{};
    std::string_view listText{};
    std::span<const std::string_view> accepted{};
};

struct FileInfo {
    const storage::FileDeclaration* declaration = nullptr;
    int base = -1;            // file index of the base file of an alias
    std::string_view role{};  // what the file holds
    std::span<const std::uint16_t>
        relations{};  // relations where this file is the parent, in registration order
    std::span<const std::uint16_t>
        parents{};  // relations where this file is the child, in registration order
    std::span<const FieldCheck> checks{};
    void* (*buffer)() = nullptr;  // the calling thread's record buffer (or the shared one)
    bool sharedBuffer = false;    // one buffer for the whole process
    bool threadCopy = false;      // a scratch file: one physical copy per logical thread
    bool carrier = false;         // an alias that carries rules of its base (see above)

    std::string_view label() const { return declaration->label; }
    std::string_view prefix() const { return declaration->prefix; }
    bool isAlias() const { return base >= 0; }
};

struct NameVariableInfo {
    std::string_view label{};  // "GLO:CS03", "W50"
    rt::FixedString<128>* value = nullptr;
};

struct FieldInfo {
    const FileInfo* file = nullptr;
    int index = 0;  // in file->declaration->fields
    const storage::FieldDeclaration* declaration = nullptr;
};

struct KeyInfo {
    const FileInfo* file = nullptr;
    int index = 0;  // in file->declaration->keys
    const storage::KeyDeclaration* declaration = nullptr;
};

// Every file, in the order of the dict::file indexes.
std::span<const FileInfo> files();
const FileInfo& fileAt(int index);
int indexOf(const FileInfo& file);
// Every relation; a file's lists hold indexes into this table.
std::span<const RelationDeclaration> relations();
std::span<const NameVariableInfo> nameVariables();

// Look-up by name, without regard to case. A file is found by its label or
// its prefix; a field or key by "PREFIX:NAME".
const FileInfo* findFile(std::string_view labelOrPrefix);
std::optional<FieldInfo> findField(std::string_view label);
std::optional<KeyInfo> findKey(std::string_view label);
rt::FixedString<128>* findNameVariable(std::string_view label);

// The field's value in a record image as the field checks compare it: text
// without trailing blanks, numbers as decimal text.
std::string fieldText(const storage::FieldDeclaration& field, const void* record);
// The first check of the file that the record fails, or nullptr.
const FieldCheck* failedCheck(const FileInfo& file, const void* record);

// The declaration the calling logical thread opens the file with. For the
// scratch files (the work files ZTW50 and ZTW51, the query files ZTQ17 and
// ZTQMAIN, the export lines JWA90) each thread gets its own physical copy: the
// declared name (or the NAME variable's value) followed by "_T" and a
// thread's number. When a thread ends its copies are emptied and kept for the
// next thread that asks for the same file (WorkFiles.h); the kept copies are
// removed when the program ends. Every other file answers its one
// declaration.
const storage::FileDeclaration& declarationFor(int file);

namespace detail {
std::span<const FileInfo> fileTable();
std::span<const RelationDeclaration> relationTable();
std::span<const NameVariableInfo> nameTable();
}  // namespace detail

}  // namespace dict
