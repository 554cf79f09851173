// The language file: one keyed data file ("VLKlan.tps" in the program
// folder) holding six tables - languages (pro100), structures (pro101),
// definitions (pro102), words (pro103), word translations (pro104) and
// control types (pro110). One record buffer and open state per table for
// the whole process; only the translator reads and writes it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/FixedString.h"
#include "platform/storage/KeyedFile.h"

namespace shared {

#pragma pack(push, 1)
struct PRO100Record {  // languages
    std::int16_t TAALNO;
    rt::FixedString<25> TAALBESKRYF;
    rt::FixedString<40> KIESTAALBYSKRIF;
    rt::FixedString<20> TAALBYSKRIF;
    rt::FixedString<20> KIESBYSKRIF;
    rt::FixedString<20> KLAARBYSKRIF;
    rt::FixedString<20> HELPBYSKRIF;
};
struct PRO101Record {  // structures
    std::int32_t STRUKTUURNO;
    rt::FixedString<16> APPNAAM;
    rt::FixedString<80> PROCNAAM;
    rt::FixedString<32> STRUKTUURNAAM;
    std::uint8_t TIPE;     // 2 a single text, else the structure's control-type code
    std::uint8_t GEWYSIG;  // 1 once the base texts changed
};
struct PRO102Record {  // definitions (the definition itself is the memo)
    std::int32_t STRUKTUURNO;
    std::int16_t TAALNO;
};
struct PRO103Record {
    std::int32_t WOORDNO;
    rt::FixedString<25> WOORD;
};
struct PRO104Record {
    std::int32_t WOORDNO;
    std::int16_t TAALNO;
    rt::FixedString<25> WOORD;
};
struct PRO110Record {  // control types
    std::int32_t CONTROLEQNO;
    rt::FixedString<15> CONTROLNAAM;
    std::uint8_t TEXTTOELAATBAAR;
    std::uint8_t HLPTOELAATBAAR;
    std::uint8_t TIPTOELAATBAAR;
};
#pragma pack(pop)
static_assert(sizeof(PRO100Record) == 147);
static_assert(sizeof(PRO101Record) == 134);
static_assert(sizeof(PRO102Record) == 6);
static_assert(sizeof(PRO103Record) == 29);
static_assert(sizeof(PRO104Record) == 31);
static_assert(sizeof(PRO110Record) == 22);

enum class LanguageTable { pro100, pro101, pro102, pro103, pro104, pro110 };

// Key indexes in declaration order.
namespace language_keys {
inline constexpr int TAALNOKEY = 0, TAALBESKRYFKEY = 1;                  // pro100
inline constexpr int STRUKTUURNOKEY = 0, STRUKTUURIDKEY = 1;             // pro101
inline constexpr int DEFINITION_STRUKTUURNOKEY = 0, DEFINITION_TAALNOKEY = 1;  // pro102
inline constexpr int CONTROLEQNOKEY = 0;                                 // pro110
}  // namespace language_keys

// "PROGRAM PATH" (any case): the running program's folder; empty: the current
// folder; anything else as it stands. A backslash is appended (ADDSLASHTOPATH).
std::string languageFileFolder(std::string_view folderArgument);

class LanguageFile {
public:
    LanguageFile() = default;
    ~LanguageFile();
    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

    // Builds the names (folder + prefix + "lan.tps") and opens the six tables,
    // each created when missing. Returns 0, or the error of the languages
    // table; `failedTable` then names it.
    int open(std::string_view prefix, std::string_view folderArgument);
    void close();
    bool isOpen() const { return open_; }
    // The physical name of one table ("...\VLKlan.tps\!pro100").
    std::string tableName(LanguageTable table) const;

    storage::KeyedFile& file(LanguageTable table) { return *files_[static_cast<int>(table)]; }
    PRO100Record& pro100() { return record<PRO100Record>(LanguageTable::pro100); }
    PRO101Record& pro101() { return record<PRO101Record>(LanguageTable::pro101); }
    PRO102Record& pro102() { return record<PRO102Record>(LanguageTable::pro102); }
    PRO110Record& pro110() { return record<PRO110Record>(LanguageTable::pro110); }
    // F102:DEFINISIE of the pro102 buffer.
    std::string& definition();

private:
    template <class Record>
    Record& record(LanguageTable table) {
        return *reinterpret_cast<Record*>(file(table).record());
    }

    std::array<std::string, 6> names_;
    std::array<storage::FileDeclaration, 6> declarations_{};
    std::array<std::unique_ptr<storage::KeyedFile>, 6> files_;
    bool open_ = false;
};

}  // namespace shared
