// The Afrikaans texts of the main program's windows, as English and
// Afrikaans pairs per window structure. They come from the data file
// shell/LanguageTexts.tsv, from which the language file is seeded.
//
// The file is UTF-8 text, one pair per line, five fields separated by tabs:
//   library  procedure  structure  English text  Afrikaans text
// ("mavro  Main  AppFrame  &File  &Lêer"). Lines that are empty or start with
// "#" are ignored. Texts are kept exactly, accelerator marks included.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct TextPair {
    std::string library;
    std::string procedure;
    std::string structure;
    std::string english;    // Windows-1252
    std::string afrikaans;  // Windows-1252
};

// Every pair of the program's data file.
std::span<const TextPair> languageTexts();

// Reads pairs from the file's text; a line without five fields is refused
// with its number (std::invalid_argument).
std::vector<TextPair> parseLanguageTexts(std::string_view fileText);

}  // namespace shell
