/*
 * Derives the stored parts of an animal's code, moves animals between herd, history and non-herd
 * standing, and builds registration numbers and parent names. Functions given a changeable record
 * alter it in place and write nothing to file, so saving is left to the caller. Class and breeding
 * status together decide an animal's standing, and the departure and recall functions set them
 * along with the code parts. The remaining functions compute a result from their arguments alone.
 */
#include "dictionary/AnimalRules.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "dictionary/Codes.h"
#include "platform/runtime/Text.h"

namespace dict {

namespace {

// Plain ASCII letters only; an accented letter ends the letter part of a code.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The number a text starts with, after leading blanks; digits beyond what an
// animal number can hold leave it at its largest value rather than wrapping.
std::uint32_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Checked after each digit, so the 64-bit value never grows far enough to wrap. Text
        // without a digit after the blanks gives 0.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

// ANIMALCODE itself is kept, which lets applyCodeSplit rebuild these fields on recall.
void clearCodeSplit(ZTC10Record& animal) {
    animal.ANIMALCODETEXT.clear();
    animal.HISTORYANIMALCODE.clear();
    animal.ANIMALCODENUMBER = 0;
}

}  // namespace

AnimalCodeParts splitAnimalCode(std::string_view code) {
    // At most the first 14 characters are searched for letters.
    const std::size_t scan = std::min<std::size_t>(code.size(), 14);
    std::size_t letters = 0;
    while (letters < scan && isLetter(code[letters])) ++letters;
    AnimalCodeParts parts;
    // Only four letters are kept, but the number is sought after all the letters found: "ABCDE12"
    // gives "ABCD" and 12.
    parts.letters = std::string(code.substr(0, std::min<std::size_t>(letters, 4)));
    parts.number = leadingNumber(code.substr(letters));
    return parts;
}

// Joins the digits from anywhere in the code: "AB12C3" gives 123, where splitAnimalCode stops at
// 12.
std::uint32_t codeDigitsNumber(std::string_view code) {
    std::uint64_t value = 0;
    for (char c : code) {
        if (c < '0' || c > '9') continue;
        // Once the limit is reached, further digits leave the value there.
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'),
                                        std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t codeNumberByDigits(std::string_view code) {
    const std::uint32_t value = codeDigitsNumber(code);
    // A code with no digits, or only zeros, counts as 1, so callers never get 0.
    return value == 0 ? 1 : value;
}

void applyCodeSplit(ZTC10Record& animal) {
    const AnimalCodeParts parts = splitAnimalCode(animal.ANIMALCODE.clippedView());
    animal.ANIMALCODETEXT = parts.letters;
    animal.ANIMALCODENUMBER = parts.number;
    animal.HISTORYANIMALCODE = animal.ANIMALCODE;
}

void applyCodeSplitOnSave(ZTC10Record& animal) {
    using namespace animal_class;
    // The class is tested before the status, so these classes lose their code parts whatever their
    // breeding status.
    switch (animal.ANIMALCLASS) {
    case recipient:
    case nonHerd:
    case historicalHeifer:
    case historicalCow:
    case historicalBullCalf:
    case historicalBreedingBull: clearCodeSplit(animal); return;
    default: break;
    }
    // For the remaining classes, an animal in history keeps its code parts as they stand.
    if (animal.BREEDINGSTATUS == breeding_status::historical) return;
    applyCodeSplit(animal);
}

std::uint16_t historicalClass(std::uint16_t animalClass) {
    using namespace animal_class;
    switch (animalClass) {
    case breedingCow: return historicalCow;
    case breedingBull: return historicalBreedingBull;
    case ox: return historicalOx;
    case heifer: return historicalHeifer;
    case bullCalf: return historicalBullCalf;
    // Other classes pass through, so converting an already historical class changes nothing.
    default: return animalClass;
    }
}

std::uint16_t classOnRecall(std::uint16_t animalClass) {
    using namespace animal_class;
    switch (animalClass) {
    case historicalHeifer: return heifer;
    case historicalCow: return breedingCow;
    case historicalBullCalf: return bullCalf;
    case historicalBreedingBull: return breedingBull;
    default: return animalClass;
    }
}

// A non-herd animal keeps its class here, and animalState then reports it as NonHerd and not
// Historical.
void departAnimal(ZTC10Record& animal) {
    clearCodeSplit(animal);
    animal.BREEDINGGROUP.clear();
    animal.PADDOCKCODE.clear();
    animal.BREEDINGSTATUS = breeding_status::historical;
    animal.ANIMALCLASS = historicalClass(animal.ANIMALCLASS);
}

void recallFromHistory(ZTC10Record& animal) {
    animal.BREEDINGSTATUS = animal.EXPECTEDCALVINGDATE != 0 ? breeding_status::inCalf : breeding_status::open;
    // Calls the plain split: the class is still the historical one at this point, and
    // applyCodeSplitOnSave would clear the parts for most such classes.
    applyCodeSplit(animal);
    animal.ANIMALCLASS = classOnRecall(animal.ANIMALCLASS);
}

void recallNonHerdAnimal(ZTC10Record& animal) {
    // An animal of neither sex has no breeding class to take back: it keeps
    // its class and status.
    if (animal.SEX == sex::female || animal.SEX == sex::male) {
        // The non-herd class has replaced any earlier one, so the new class comes from the sex
        // alone, without regard to age.
        animal.ANIMALCLASS =
            animal.SEX == sex::female ? animal_class::breedingCow : animal_class::breedingBull;
        animal.BREEDINGSTATUS = breeding_status::open;
    }
    applyCodeSplit(animal);
}

void makeNonHerdAnimal(ZTC10Record& animal) { animal.ANIMALCLASS = animal_class::nonHerd; }

std::uint16_t calfClass(std::uint16_t calfSex, std::int32_t dateOfBirth, std::int32_t today) {
    // A difference of 750 still gives a young class and 751 an adult one. Widening to 64 bits
    // keeps the subtraction from overflowing. Below the limit, every sex but female becomes a bull
    // calf.
    if (static_cast<std::int64_t>(today) - dateOfBirth < 751)
        return calfSex == sex::female ? animal_class::heifer : animal_class::bullCalf;
    switch (calfSex) {
    case sex::female: return animal_class::breedingCow;
    case sex::male: return animal_class::breedingBull;
    default: return animal_class::ox;
    }
}

AnimalState animalState(const ZTC10Record& animal) {
    // Recipients are recognised first, whatever their status; the non-herd class counts only once
    // the status is in history.
    if (animal.ANIMALCLASS == animal_class::recipient) return AnimalState::Recipient;
    if (!breeding_status::isInHistory(animal.BREEDINGSTATUS)) return AnimalState::InHerd;
    return animal.ANIMALCLASS == animal_class::nonHerd ? AnimalState::NonHerd : AnimalState::Historical;
}

// With trimmed parts, breed "AB", a female, mark "XYZ", year "2004" and sequence 7 give
// "ABFXYZ040007".
std::string registrationNumber(std::string_view officialBreedCode, std::uint16_t animalSex,
                               std::string_view herdDesignationMark, std::string_view yearLetter,
                               std::uint16_t sequenceNumber, bool trimParts) {
    auto part = [trimParts](std::string_view text) { return std::string(trimParts ? rt::clipView(text) : text); };
    const std::string_view year = rt::clipView(yearLetter);
    std::string number = part(officialBreedCode);
    number += animalSex == sex::female ? "F" : "M";
    number += part(herdDesignationMark);
    // A four-character year gives its last two characters; any other length gives at most its
    // first two.
    number += year.size() == 4 ? std::string(year.substr(2)) : std::string(rt::clipView(year.substr(0, 2)));
    // Sequence 0 adds no digits. Others are padded to four, and the largest, 65535, still fits the
    // buffer.
    if (sequenceNumber != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(sequenceNumber));
        number += digits;
    }
    return number;
}

std::string parentName(std::string_view prefix, std::string_view name) {
    const std::string_view clippedPrefix = rt::clipView(prefix);
    const std::string_view clippedName = rt::clipView(name);
    // Without a prefix the name stands alone, with no leading blank.
    if (clippedPrefix.empty()) return std::string(clippedName);
    return std::string(clippedPrefix) + " " + std::string(clippedName);
}

}  // namespace dict
