// The Afrikaans texts the language file ships with. They live in the
// repository as data files, one per library or window, and are built into
// the program; the translator derives a structure's Afrikaans definition from
// them when the window opens (see PROTAALCLASS), so a window gets its texts
// in the language file as soon as its data file lists them.
//
// The data file format (UTF-8 text):
//   - one pair a line, five fields separated by tabs:
//       application  procedure  structure  English text  Afrikaans text
//     ("mavro<TAB>Main<TAB>AppFrame<TAB>&File<TAB>&Lêer");
//   - empty lines and lines starting with "#" are ignored;
//   - texts are kept exactly, accelerator marks included; the English text is
//     the designed text of a control's caption, status-bar message or tool
//     tip, or a list heading, or (for a single text given to VERTAALSTRING)
//     the text itself with the name given there as the structure.
// Data files: shared/texts/*.tsv and, for the main program, shell/LanguageTexts.tsv.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

struct SeedPair {
    std::string application;
    std::string procedure;
    std::string structure;
    std::string english;    // Windows-1252
    std::string afrikaans;  // Windows-1252
};

// The pairs of one data file; a line without five fields is refused with its
// number (std::invalid_argument).
std::vector<SeedPair> parseSeedPairs(std::string_view fileText);

// The pairs of one structure, English -> Afrikaans.
class StructureSeeds {
public:
    void add(const std::string& english, const std::string& afrikaans);
    // The Afrikaans of an English text; nothing when the text has no pair.
    std::optional<std::string> afrikaans(std::string_view english) const;
    // The English of a text that is the Afrikaans of a pair, else the text.
    std::string english(std::string_view text) const;

private:
    std::map<std::string, std::string> toAfrikaans_;
    std::map<std::string, std::string> toEnglish_;
};

// The seeds of every data file built into the program (and any added with
// addSeedPairs), by application, procedure and structure without regard to
// case; nullptr when a structure has none.
const StructureSeeds* seedsFor(std::string_view application, std::string_view procedure,
                               std::string_view structure);
void addSeedPairs(const std::vector<SeedPair>& pairs);
// The application and structure under which a procedure's window has seeds,
// if any: the program's own application's when it has one (given), else the
// first data-file line naming the procedure.
std::optional<std::pair<std::string, std::string>> seededStructureOf(std::string_view procedure,
                                                                     std::string_view application = {});

}  // namespace shared
