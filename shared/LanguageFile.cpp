// The language file's six tables: declarations, names, opening and closing.
#include "shared/LanguageFile.h"

#include <filesystem>
#include <span>

#include "platform/runtime/Text.h"
#include "shared/ProUtilClass.h"

namespace shared {
namespace {

using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;
namespace kf = storage::key_flags;

// Shared by the keys of all six tables; primary or unique is added where a key needs it.
constexpr std::uint8_t kNoCaseOptional = kf::optional | kf::noCase;

// Fields lie end to end without padding, so each offset is the one before plus its size. The last
// ends at 127 + 20 = 147, the record length given in `shapes`; resizing a field moves every later
// offset and that length.
constexpr FieldDeclaration pro100Fields[] = {
    {.label = "F100:TAALNO", .type = FieldType::Short, .offset = 0, .size = 2},
    {.label = "F100:TAALBESKRYF", .type = FieldType::String, .offset = 2, .size = 25},
    {.label = "F100:KIESTAALBYSKRIF", .type = FieldType::String, .offset = 27, .size = 40},
    {.label = "F100:TAALBYSKRIF", .type = FieldType::String, .offset = 67, .size = 20},
    {.label = "F100:KIESBYSKRIF", .type = FieldType::String, .offset = 87, .size = 20},
    {.label = "F100:KLAARBYSKRIF", .type = FieldType::String, .offset = 107, .size = 20},
    {.label = "F100:HELPBYSKRIF", .type = FieldType::String, .offset = 127, .size = 20},
};
// The number in a key component is the field's position in the table's field array, not its byte
// offset: 0 is TAALNO here and 1 in the next key is TAALBESKRYF. Reordering the fields would
// silently change the keys.
constexpr KeyComponent pro100Key1[] = {{0, false}};
constexpr KeyComponent pro100Key2[] = {{1, false}};
constexpr KeyDeclaration pro100Keys[] = {
    {.label = "F100:TAALNOKEY", .flags = kf::primary | kNoCaseOptional, .components = pro100Key1},
    {.label = "F100:TAALBESKRYFKEY", .flags = kf::unique | kNoCaseOptional, .components = pro100Key2},
};

constexpr FieldDeclaration pro101Fields[] = {
    {.label = "F101:STRUKTUURNO", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "F101:APPNAAM", .type = FieldType::String, .offset = 4, .size = 16},
    {.label = "F101:PROCNAAM", .type = FieldType::String, .offset = 20, .size = 80},
    {.label = "F101:STRUKTUURNAAM", .type = FieldType::String, .offset = 100, .size = 32},
    {.label = "F101:TIPE", .type = FieldType::Byte, .offset = 132, .size = 1},
    {.label = "F101:GEWYSIG", .type = FieldType::Byte, .offset = 133, .size = 1},
};
constexpr KeyComponent pro101Key1[] = {{0, false}};
// Unique on the three names together, so one structure name may recur under another procedure or
// application name.
constexpr KeyComponent pro101Key2[] = {{1, false}, {2, false}, {3, false}};
constexpr KeyDeclaration pro101Keys[] = {
    {.label = "F101:STRUKTUURNOKEY", .flags = kf::primary | kNoCaseOptional, .components = pro101Key1},
    {.label = "F101:STRUKTUURIDKEY", .flags = kf::unique | kNoCaseOptional, .components = pro101Key2},
};

// The blob is not part of the fixed record: its offset of 0 does not overlap STRUKTUURNO, and the
// record length is 4 + 2 = 6 without it. It must remain the third field, as definition() asks for
// it by index 2.
constexpr FieldDeclaration pro102Fields[] = {
    {.label = "F102:STRUKTUURNO", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "F102:TAALNO", .type = FieldType::Short, .offset = 4, .size = 2},
    {.label = "F102:DEFINISIE", .type = FieldType::Blob, .offset = 0, .size = 16384},
};
// Both keys hold the same pair in opposite order: this one brings the languages of a structure
// together, the next one the structures of a language.
constexpr KeyComponent pro102Key1[] = {{0, false}, {1, false}};
constexpr KeyComponent pro102Key2[] = {{1, false}, {0, false}};
constexpr KeyDeclaration pro102Keys[] = {
    {.label = "F102:STRUKTUURNOKEY", .flags = kf::unique | kNoCaseOptional, .components = pro102Key1},
    {.label = "F102:TAALNOKEY", .flags = kf::unique | kNoCaseOptional, .components = pro102Key2},
};

constexpr FieldDeclaration pro103Fields[] = {
    {.label = "F103:WOORDNO", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "F103:WOORD", .type = FieldType::String, .offset = 4, .size = 25},
};
constexpr KeyComponent pro103Key1[] = {{0, false}};
constexpr KeyComponent pro103Key2[] = {{1, false}};
constexpr KeyDeclaration pro103Keys[] = {
    {.label = "F103:WOORDNOKEY", .flags = kf::primary | kNoCaseOptional, .components = pro103Key1},
    {.label = "F103:WOORDKEY", .flags = kf::unique | kNoCaseOptional, .components = pro103Key2},
};

constexpr FieldDeclaration pro104Fields[] = {
    {.label = "F104:WOORDNO", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "F104:TAALNO", .type = FieldType::Short, .offset = 4, .size = 2},
    {.label = "F104:WOORD", .type = FieldType::String, .offset = 6, .size = 25},
};
constexpr KeyComponent pro104Key1[] = {{0, false}, {1, false}};
constexpr KeyComponent pro104Key2[] = {{1, false}, {2, false}};
// The second key is neither primary nor unique, so two word numbers may carry the same word in one
// language. The first allows one word for each number and language.
constexpr KeyDeclaration pro104Keys[] = {
    {.label = "F104:WOORDNOKEY", .flags = kf::primary | kNoCaseOptional, .components = pro104Key1},
    {.label = "F104:TAALNOKEY", .flags = kNoCaseOptional, .components = pro104Key2},
};

constexpr FieldDeclaration pro110Fields[] = {
    {.label = "F110:CONTROLEQNO", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "F110:CONTROLNAAM", .type = FieldType::String, .offset = 4, .size = 15},
    {.label = "F110:TEXTTOELAATBAAR", .type = FieldType::Byte, .offset = 19, .size = 1},
    {.label = "F110:HLPTOELAATBAAR", .type = FieldType::Byte, .offset = 20, .size = 1},
    {.label = "F110:TIPTOELAATBAAR", .type = FieldType::Byte, .offset = 21, .size = 1},
};
constexpr KeyComponent pro110Key1[] = {{0, false}};
constexpr KeyComponent pro110Key2[] = {{1, false}};
constexpr KeyDeclaration pro110Keys[] = {
    {.label = "F110:CONTROLEQNOKEY", .flags = kf::primary | kNoCaseOptional, .components = pro110Key1},
    {.label = "F110:CONTROLNAAMKEY", .flags = kf::unique | kNoCaseOptional, .components = pro110Key2},
};

// What open() needs to declare a table. The spans only point at the constant arrays above, which
// last as long as the program; `length` leaves out a blob, which `blob` announces instead.
struct TableShape {
    const char* table;
    const char* label;
    const char* prefix;
    std::uint32_t length;
    std::span<const FieldDeclaration> fields;
    std::span<const KeyDeclaration> keys;
    bool blob;
};
// The position in this array is also the index into names_, declarations_ and files_, and
// tableName() casts a LanguageTable to that same index. The order therefore has to stay in step
// with the enum, with pro100 first because open() treats index 0 as the vital table.
const TableShape shapes[6] = {
    {"pro100", "PRO100", "F100", 147, pro100Fields, pro100Keys, false},
    {"pro101", "PRO101", "F101", 134, pro101Fields, pro101Keys, false},
    {"pro102", "PRO102", "F102", 6, pro102Fields, pro102Keys, true},
    {"pro103", "PRO103", "F103", 29, pro103Fields, pro103Keys, false},
    {"pro104", "PRO104", "F104", 31, pro104Fields, pro104Keys, false},
    {"pro110", "PRO110", "F110", 22, pro110Fields, pro110Keys, false},
};

}  // namespace

std::string languageFileFolder(std::string_view folderArgument) {
    std::string folder;
    // The words PROGRAM PATH, in upper or lower case and with trailing blanks or not, stand for
    // the folder of the running program; other text is taken as the folder itself.
    if (rt::upper(rt::clipView(folderArgument)) == "PROGRAM PATH") {
        std::error_code error;
        // On Linux this link names the running executable. If it cannot be read, the folder is
        // left empty and no exception is thrown.
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        folder = error ? std::string() : rt::fromUtf8(program.parent_path().string());
    } else {
        folder = rt::clip(folderArgument);
    }
    ADDSLASHTOPATH(folder);
    return folder;
}

LanguageFile::~LanguageFile() { close(); }

std::string LanguageFile::tableName(LanguageTable table) const { return names_[static_cast<int>(table)]; }

// The reference leads into the pro102 table, so it must not be used after close() or another
// open(), which destroy that table object.
std::string& LanguageFile::definition() { return file(LanguageTable::pro102).blob(2); }

// Answers 0 once the languages table is open, or else that table's error code. An earlier opening
// is closed first, so the same object can be moved to another file.
int LanguageFile::open(std::string_view prefix, std::string_view folderArgument) {
    close();
    // All six tables share one file name and differ in the part after it: the prefix "abc" gives
    // abclan.tps\!pro100, abclan.tps\!pro101 and so on.
    const std::string fileName = languageFileFolder(folderArgument) + rt::clip(prefix) + "lan.tps";
    for (int i = 0; i < 6; ++i) {
        const TableShape& shape = shapes[i];
        names_[i] = fileName + "\\!" + shape.table;
        declarations_[i] = storage::FileDeclaration{
            .label = shape.label,
            .prefix = shape.prefix,
            .managerLabel = shape.label,
            .physicalName = names_[i],
            .flags = static_cast<std::uint16_t>(storage::file_flags::create |
                                                (shape.blob ? storage::file_flags::hasBlob : 0)),
            .recordLength = shape.length,
            .fields = shape.fields,
            .keys = shape.keys,
        };
        files_[i] = std::make_unique<storage::KeyedFile>(declarations_[i]);
    }
    // Missing tables are created first: creating a table needs the database
    // to itself, so none of the others may be open yet.
    constexpr std::uint8_t mode = storage::open_mode::readWrite | storage::open_mode::denyNone;
    for (int i = 0; i < 6; ++i) {
        storage::KeyedFile& table = *files_[i];
        const int rc = table.open(mode);
        // This pass only probes: a table that opens is closed at once, so that the next missing
        // one can be created with none open.
        if (rc == storage::NoError) table.close();
        // The result of creating is not looked at here; the pass below opens each table again and
        // sees whether it is there.
        if (rc == storage::FileNotFound) table.create();
    }
    for (int i = 0; i < 6; ++i) {
        const int rc = files_[i]->open(mode);
        // Only the languages table is vital; the others are used as far as they opened.
        if (rc && i == 0) {
            // Drops all six table objects, so a failed open() leaves nothing half open and open_
            // false.
            close();
            return rc;
        }
    }
    open_ = true;
    return 0;
}

// Skips tables that were never built or did not open, so it can be called at any time and more
// than once; open() and the destructor both rely on that.
void LanguageFile::close() {
    for (auto& table : files_) {
        if (table && table->isOpen()) table->close();
    }
    for (auto& table : files_) table.reset();
    open_ = false;
}

}  // namespace shared
