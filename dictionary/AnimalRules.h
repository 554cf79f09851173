// The rules every procedure that writes an animal record keeps: the split of
// the animal code into its letters and its number, and the changes of status,
// class and code fields when an animal leaves the herd, comes back from
// history or from the non-herd list, or is added as a calf. Each works on a
// record buffer only; writing it is the caller's business.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/Records.h"

namespace dict {

struct AnimalCodeParts {
    std::string letters;  // the leading letters, at most four kept
    std::uint32_t number = 0;
};

// Splits an animal code: the letters at its start (scanning at most 14
// characters, stopping at the first that is not a letter) and the number that
// the rest of the code starts with (its leading digits; 0 when there are none).
// "XY123" gives "XY" and 123, "123" gives "" and 123, "XYZWVU12" gives "XYZW"
// and 12, "XYZ" gives "XYZ" and 0.
AnimalCodeParts splitAnimalCode(std::string_view code);

// Every digit of the code in its order, the other characters dropped
// ("RX12-3" gives 123); 0 without digits; too many digits give the largest
// number rather than wrapping.
std::uint32_t codeDigitsNumber(std::string_view code);
// The code number a departure record keeps: codeDigitsNumber, but 1 when
// that gives 0.
std::uint32_t codeNumberByDigits(std::string_view code);

// A herd animal being saved: ANIMALCODETEXT and ANIMALCODENUMBER from the
// code, HISTORYANIMALCODE a copy of the code.
void applyCodeSplit(ZTC10Record& animal);

// The animal form's save: recipients, non-herd animals and historical heifers,
// cows, bull calves and breeding bulls lose the split (text and history code
// blank, number 0); any other animal in history keeps its three fields as they
// are; every other animal gets the split.
void applyCodeSplitOnSave(ZTC10Record& animal);

// The class a herd animal takes when it leaves the herd (1 -> 1001, 2 -> 1011,
// 3 -> 1012, 4 -> 1000, 5 -> 1010; any other class stays).
std::uint16_t historicalClass(std::uint16_t animalClass);
// The class an animal takes back when recalled from history (1000 -> 4,
// 1001 -> 1, 1010 -> 5, 1011 -> 2; any other class, 1012 included, stays).
std::uint16_t classOnRecall(std::uint16_t animalClass);

// Departure: blanks ANIMALCODETEXT, HISTORYANIMALCODE, BREEDINGGROUP and
// PADDOCKCODE, zeroes ANIMALCODENUMBER, sets status 9 and the historical class.
void departAnimal(ZTC10Record& animal);
// Recall from history: status 1 when an expected calving date is set, else 0;
// the code split redone; the class taken back.
void recallFromHistory(ZTC10Record& animal);
// Recall of a non-herd animal: class 1 and status 0 for a female, class 2 and
// status 0 for a male, class and status kept for any other sex; the code split
// redone in every case.
void recallNonHerdAnimal(ZTC10Record& animal);
// Removing a historical animal keeps its record as a non-herd animal.
void makeNonHerdAnimal(ZTC10Record& animal);

// The states an animal record moves between, read from its status and class.
enum class AnimalState {
    InHerd,      // status 0 or 1
    Historical,  // left the herd: status 9, a historical class, a departure record
    NonHerd,     // status 9, class 101
    Recipient,   // class 100, any status
};
AnimalState animalState(const ZTC10Record& animal);

// The registration number an animal gets when it is saved with none and is of
// registration class 1 or 2: the breed's official code, "F" for a female or
// "M" for any other sex, the herd designation mark, the year part (the last two
// characters of a four-character year letter, else its first two characters
// without trailing blanks) and the sequence number as four digits (blank when 0).
// The animal form keeps the breed code and the mark at their full widths;
// the calf form trims trailing blanks from every part (`trimParts`).
std::string registrationNumber(std::string_view officialBreedCode, std::uint16_t sex,
                               std::string_view herdDesignationMark, std::string_view yearLetter,
                               std::uint16_t sequenceNumber, bool trimParts);

// A parent's name as stored with its offspring: prefix and name joined by one
// blank, the name alone when the prefix is blank.
std::string parentName(std::string_view prefix, std::string_view name);

// The class of a calf added from a calving: under 751 days old a heifer (4)
// for a female and a bull calf (5) otherwise; older, 1, 2 or 3 by sex.
std::uint16_t calfClass(std::uint16_t sex, std::int32_t dateOfBirth, std::int32_t today);

}  // namespace dict
