// FCGETCODES: the letter prefix of an animal code and the rest, as the code
// split of the animal record and the sire and dam look-ups use them.
#include "shared/HerdCalculations.h"

namespace shared {

namespace {
bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
std::string padded(std::string text) {
    text.resize(14, ' ');
    return text;
}
}  // namespace

std::string FCGETCODES(std::string_view animalCode) {
    const std::string_view code = animalCode.substr(0, 14);
    std::size_t letters = 0;
    while (letters < code.size() && isLetter(static_cast<unsigned char>(code[letters]))) ++letters;
    return padded(std::string(code.substr(0, letters))) + padded(std::string(code.substr(letters)));
}

}  // namespace shared
