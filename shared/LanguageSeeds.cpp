// The shipped Afrikaans texts: parsing the data files and looking pairs up.
#include "shared/LanguageSeeds.h"

#include <span>
#include <stdexcept>
#include <tuple>

#include "platform/runtime/Text.h"

namespace shared {

// The data files' texts, built into the program (LanguageSeedFiles.cpp).
std::span<const std::string_view> builtInSeedFiles();

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// Keeps the built-in translation pairs in one process-wide table, built at the first call of
// table(), and answers look-ups from it. parseSeedPairs splits a file's text into pairs, and add
// files each pair under three indexes. A caller that knows only a procedure gets its application
// and structure from seededStructureOf, then the pairs themselves from seedsFor. Index keys are
// upper-cased on storing and on look-up, while the names handed back keep the spelling of the
// data. Where entries collide, the first one added stays.
struct SeedTable {
    std::map<Key, StructureSeeds> structures;
    std::map<std::string, std::pair<std::string, std::string>> procedures;  // upper-case procedure
    // The same by upper-case application and procedure: programs of their own
    // name their windows alike ("Main"), each under its own application.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> ofApplication;
    void add(const SeedPair& pair) {
        structures[{rt::upper(pair.application), rt::upper(pair.procedure), rt::upper(pair.structure)}].add(
            pair.english, pair.afrikaans);
        // A later pair never replaces the entry: after mavro/Main/AppFrame, a pair for
        // Other/Main/Window leaves "MAIN" pointing at mavro and AppFrame, and only ofApplication
        // gains an entry for OTHER with MAIN.
        procedures.try_emplace(rt::upper(pair.procedure), pair.application, pair.structure);
        ofApplication.try_emplace({rt::upper(pair.application), rt::upper(pair.procedure)}, pair.application,
                                  pair.structure);
    }
};

SeedTable& table() {
    // Built under the language's guard for local statics. A malformed line throws out of the first
    // call and leaves the table unbuilt, so the next call parses again.
    static SeedTable seeds = [] {
        SeedTable built;
        for (std::string_view file : builtInSeedFiles())
            for (const SeedPair& pair : parseSeedPairs(file)) built.add(pair);
        return built;
    }();
    return seeds;
}

}  // namespace

std::vector<SeedPair> parseSeedPairs(std::string_view fileText) {
    std::vector<SeedPair> pairs;
    std::size_t lineNumber = 0;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        // The npos test is needed: end + 1 would wrap to 0 and hand back the same text for ever. A
        // last line without a newline is still parsed.
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        // Counted before blank and "#" lines are skipped, so the number in the error matches the
        // line in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> fields;
        // Empty fields count too: two tabs in a row give an empty field between them, and a tab at
        // the end gives an empty last one.
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        if (fields.size() != 5)
            throw std::invalid_argument("language texts, line " + std::to_string(lineNumber) + ": five fields expected");
        pairs.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                         rt::fromUtf8(fields[3]), rt::fromUtf8(fields[4])});
    }
    return pairs;
}

// The language file keeps its texts in fixed-width fields, so they come back
// without trailing blanks: a text the window gives with one ("2> Historical ")
// is found by its clipped form.
void StructureSeeds::add(const std::string& english, const std::string& afrikaans) {
    const std::string englishText(rt::clipView(english)), afrikaansText(rt::clipView(afrikaans));
    // Each direction keeps its first pair on its own. If two English texts share one Afrikaans
    // text, both translate forwards, but the way back gives the English added first.
    toAfrikaans_.emplace(englishText, afrikaansText);
    toEnglish_.emplace(afrikaansText, englishText);
}

std::optional<std::string> StructureSeeds::afrikaans(std::string_view english) const {
    const auto found = toAfrikaans_.find(std::string(rt::clipView(english)));
    if (found == toAfrikaans_.end()) return std::nullopt;
    return found->second;
}

// The look-up uses the clipped form, but a text without a pair comes back as given, trailing
// blanks included.
std::string StructureSeeds::english(std::string_view text) const {
    const auto found = toEnglish_.find(std::string(rt::clipView(text)));
    return found == toEnglish_.end() ? std::string(text) : found->second;
}

// The pointer stays valid when addSeedPairs adds more, because std::map does not move its elements
// and nothing here erases them.
const StructureSeeds* seedsFor(std::string_view application, std::string_view procedure,
                               std::string_view structure) {
    const auto& structures = table().structures;
    const auto found = structures.find({rt::upper(rt::clipView(application)), rt::upper(rt::clipView(procedure)),
                                        rt::upper(rt::clipView(structure))});
    return found == structures.end() ? nullptr : &found->second;
}

void addSeedPairs(const std::vector<SeedPair>& pairs) {
    for (const SeedPair& pair : pairs) table().add(pair);
}

std::optional<std::pair<std::string, std::string>> seededStructureOf(std::string_view procedure,
                                                                     std::string_view application) {
    // An application without an entry for this procedure falls through to the look-up by procedure
    // alone, so the answer may name another application.
    if (!application.empty()) {
        const auto& own = table().ofApplication;
        if (const auto found = own.find({rt::upper(application), rt::upper(procedure)}); found != own.end())
            return found->second;
    }
    const auto& procedures = table().procedures;
    const auto found = procedures.find(rt::upper(procedure));
    if (found == procedures.end()) return std::nullopt;
    return found->second;
}

}  // namespace shared
