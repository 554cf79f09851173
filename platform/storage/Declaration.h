// Declarations of data files: what a file is called, which driver serves it,
// the byte layout of its record and its keys. Plain data only, so generated
// code can define every file's declaration as constexpr tables:
//
//   constexpr storage::FieldDeclaration ZTC10_fields[] = {...};
//   constexpr storage::KeyComponent ZTC10_key1[] = {{0, false}};
//   constexpr storage::KeyDeclaration ZTC10_keys[] = {{"C10:KEYANIMALNUMBER", ...}};
//   constexpr storage::FileDeclaration ZTC10 = {.label = "ZTC10", ...};
//
// The driver trusts nothing here blindly: `checkDeclaration` (Declaration.cpp)
// verifies offsets, widths and key components before a file is opened, and only
// names taken from a declaration ever become part of SQL text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace storage {

enum class Driver : std::uint8_t {
    TopSpeed,  // keyed data file: one SQLite database "<name>.tps"
    Ascii,     // line file: one text line per record
    Dos,       // byte file read in blocks
    Odbc,      // table of an ODBC data source (the owner)
    Clipper,   // dBase table, read only
    Memory,    // keyed table in memory, no transactions
};

enum class FieldType : std::uint8_t {
    Byte,      // 1 byte unsigned
    Short,     // 2 bytes signed
    UShort,    // 2 bytes unsigned
    Long,      // 4 bytes signed
    ULong,     // 4 bytes unsigned
    Date,      // 4 bytes, a day number
    Time,      // 4 bytes, hundredths of a second since midnight + 1
    SReal,     // 4-byte IEEE float
    Real,      // 8-byte IEEE double
    Decimal,   // packed BCD of (digits + 2) / 2 bytes, the layout of rt::PackedDecimal
    PDecimal,  // packed BCD as Decimal, kept apart for the runtime's introspection
    String,    // fixed width, blank padded
    CString,   // NUL ended within the width
    PString,   // length byte then text
    Memo,      // text beside the record (not in the record image)
    Blob,      // binary beside the record (not in the record image)
    Group,     // the members that follow (parent == this index) make up its bytes
};

// One field of the record. Offsets and sizes are in bytes of the record image.
// An array field (dims[0] > 0) holds dims[0] * dims[1] * ... elements of
// `size / elements` bytes each; its members are addressed by element.
struct FieldDeclaration {
    std::string_view label{};          // "C10:ANIMALNUMBER" (prefix, colon, upper-case name)
    std::string_view name{};           // layout-case name / external column name ("IdNr"); empty: label without prefix
    FieldType type = FieldType::String;
    std::uint32_t offset = 0;        // within the record (0 for Memo/Blob, which are outside it)
    std::uint32_t size = 0;          // total bytes, all elements together
    std::uint8_t digits = 0;         // Decimal/PDecimal: total digits
    std::uint8_t places = 0;         // Decimal/PDecimal: digits after the point
    std::uint16_t dims[4] = {0, 0, 0, 0};  // array dimensions, 0 = none
    std::int16_t parent = -1;        // index of the enclosing Group field, -1 at record level
    std::int16_t over = -1;          // OVER: index of the field whose bytes this one shares, -1 none
    std::string_view description{};    // up to 80 characters
    std::string_view picture{};        // display picture ("@s20", "@d17", "@n10")
};

// One component of a key: the field it orders by, and its direction.
struct KeyComponent {
    std::uint16_t field = 0;         // index into FileDeclaration::fields
    bool descending = false;
};

namespace key_flags {
inline constexpr std::uint8_t primary = 0x01;     // the file's primary key (also unique)
inline constexpr std::uint8_t unique = 0x02;      // no duplicates; without it duplicates are allowed
inline constexpr std::uint8_t optional = 0x04;    // records with all components empty are left out
inline constexpr std::uint8_t noCase = 0x08;      // text components compare upper-cased
inline constexpr std::uint8_t autoNumber = 0x10;  // last component numbered on insert
}  // namespace key_flags

struct KeyDeclaration {
    std::string_view label{};          // "C10:KEYANIMALNUMBER"
    std::string_view description{};    // up to 40 characters, as the system shows it
    std::string_view externalName{};   // ODBC index name ("DZ_id.CowNr"), else empty
    std::uint8_t flags = 0;          // key_flags
    std::span<const KeyComponent> components{};

    constexpr bool isPrimary() const { return flags & key_flags::primary; }
    constexpr bool isUnique() const { return flags & (key_flags::unique | key_flags::primary); }
    constexpr bool isOptional() const { return flags & key_flags::optional; }
    constexpr bool isNoCase() const { return flags & key_flags::noCase; }
    constexpr bool isAutoNumber() const { return flags & key_flags::autoNumber; }
};

namespace file_flags {
inline constexpr std::uint16_t create = 0x01;          // created when missing
inline constexpr std::uint16_t threadedBuffer = 0x02;  // one record buffer per logical thread
inline constexpr std::uint16_t attribute1 = 0x04;      // first further runtime attribute (kept, no effect)
inline constexpr std::uint16_t attribute2 = 0x08;      // second further runtime attribute (kept, no effect)
inline constexpr std::uint16_t hasBlob = 0x10;         // carries a Memo or Blob field
}  // namespace file_flags

// A NAME variable: a process-wide text variable holding the full path,
// read each time the file is opened. `bytes` points at its `width` bytes
// (blank padded, Windows-1252).
struct NameVariable {
    std::string_view label{};          // "GLO:CS03"
    const char* bytes = nullptr;
    std::uint16_t width = 0;
};

// Open modes: access in the low nibble, sharing in the high nibble.
namespace open_mode {
inline constexpr std::uint8_t readOnly = 0x00;
inline constexpr std::uint8_t writeOnly = 0x01;
inline constexpr std::uint8_t readWrite = 0x02;
inline constexpr std::uint8_t denyAll = 0x10;
inline constexpr std::uint8_t denyWrite = 0x20;
inline constexpr std::uint8_t denyRead = 0x30;
inline constexpr std::uint8_t denyNone = 0x40;
inline constexpr std::uint8_t standard = readWrite | denyNone;  // 0x42
}  // namespace open_mode

struct FileDeclaration {
    std::string_view label{};          // "ZTC10"
    std::string_view prefix{};         // "C10"
    std::string_view managerLabel{};   // mixed-case name the managers report ("ZtC10")
    std::string_view physicalName{};   // literal name without extension ("ZtC10", "ZKLANG\\!FORMS"); empty when nameVariable is used
    NameVariable nameVariable{};       // used when physicalName is empty
    Driver driver = Driver::TopSpeed;
    std::string_view owner{};          // ODBC data source ("Tarvello"), else empty
    std::string_view aliasOf{};        // label of the base file for an alias, else empty
    std::uint16_t flags = 0;         // file_flags
    std::uint8_t openMode = open_mode::standard;  // default open mode
    std::uint32_t recordLength = 0;  // bytes of the record image (sum of the record-level fields)
    std::span<const FieldDeclaration> fields{};
    std::span<const KeyDeclaration> keys{};

    constexpr bool createWhenMissing() const { return flags & file_flags::create; }
    constexpr bool threadedBuffer() const { return flags & file_flags::threadedBuffer; }
};

// Number of elements of an array field (1 for a plain field).
constexpr std::uint32_t elementCount(const FieldDeclaration& field) {
    std::uint32_t n = 1;
    for (std::uint16_t d : field.dims)
        if (d) n *= d;
    return n;
}

// Whether the field's bytes are part of the record image.
constexpr bool inRecord(const FieldDeclaration& field) {
    return field.type != FieldType::Memo && field.type != FieldType::Blob;
}

// The field's name without its prefix ("ANIMALNUMBER" for "C10:ANIMALNUMBER"),
// or its declared external name.
constexpr std::string_view columnName(const FieldDeclaration& field) {
    if (!field.name.empty()) return field.name;
    const auto colon = field.label.find(':');
    return colon == std::string_view::npos ? field.label : field.label.substr(colon + 1);
}

// The bytes a number of `type` takes; 0 for a field whose declaration gives
// its width (text, decimal, group).
std::uint32_t fixedWidth(FieldType type);

// The physical name as declared, or as its NAME variable holds it now
// (without trailing blanks); "" when there is neither.
std::string currentName(const FileDeclaration& file);

// Checks a declaration for consistency: fields inside the record, widths that
// fit their types, key components naming real fields, a record length that is
// the sum of the record-level fields. Returns an empty string when sound,
// otherwise what is wrong.
std::string checkDeclaration(const FileDeclaration& file);

}  // namespace storage
