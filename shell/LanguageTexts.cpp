// The main program's English and Afrikaans text pairs.
#include "shell/LanguageTexts.h"

#include <stdexcept>

#include "platform/runtime/Text.h"

namespace shell {

// The text of shell/LanguageTexts.tsv, built into the program.
extern const char kLanguageTextsFile[];

std::vector<TextPair> parseLanguageTexts(std::string_view fileText) {
    std::vector<TextPair> pairs;
    std::size_t lineNumber = 0;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        // A last line without a line break leaves end at npos; the rest becomes empty and the loop
        // ends.
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        // Counted before blank and "#" lines are skipped, so the number in the error matches the
        // file.
        ++lineNumber;
        // With CRLF endings the "\r" would otherwise stay in the Afrikaans text, and blank lines
        // would fail the field check.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::size_t at = 0;
        // Four tabs give five fields; a tab at the line's end still adds an empty last field,
        // which passes the count.
        for (;;) {
            const std::size_t tab = line.find('\t', at);
            fields.emplace_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        if (fields.size() != 5)
            throw std::invalid_argument("language texts, line " + std::to_string(lineNumber) + ": five fields expected");
        pairs.push_back({fields[0], fields[1], fields[2], rt::fromUtf8(fields[3]), rt::fromUtf8(fields[4])});
    }
    return pairs;
}

std::span<const TextPair> languageTexts() {
    // Parsed once, on the first call; the static vector keeps the returned span valid afterwards.
    static const std::vector<TextPair> pairs = parseLanguageTexts(kLanguageTextsFile);
    return pairs;
}

}  // namespace shell
