// The Simmentaler row: one calf's line on the five grids first made for the
// Simmentaler and Simbra society (its purebred, F1 and Simbra forms, the
// Zimbabwe Herd Book's form and the society's newer bilingual form), and the
// one grid the first four share, with what each of them changes kept as data.
#pragma once

#include <cstdint>
#include <string>

#include "official/GridForm.h"
#include "platform/report/Value.h"

namespace vlk3b {

// The row's values of the calf, dam, calving and sire the grid's record step
// left in the thread's buffers.
namespace dq {
report::Value name();
// The year (4), month (2) and day (2) of the calf's date of birth, with leading zeros.
report::Value yearOfBirth();
report::Value monthOfBirth();
report::Value dayOfBirth();
// 1 when the calf is not for registration, or its birth remarks taken as a number exceed 1.
std::int64_t calfDeadNotReg();
// The first two characters of the calf's generation ("F1A" gives "F1").
std::string fGeneration();
bool isF1();
// A parent's clipped prefix, a blank and its name; the name alone without a prefix.
std::string parentName(bool sire);
}  // namespace dq

// How a form shows a parent's tattoo.
enum class TattooShown {
    MarkAndCode,    // the clipped herd mark followed by the clipped tattoo code
    FirstFourOnly,  // the first four characters of the tattoo code
    CodeOnly,       // the tattoo code alone
};

// Which calves a form prints.
enum class CalvesShown { AllButF1, F1Only, All };

// What one of the four older forms changes of the common grid.
struct SimmentalerForm {
    std::string procedure{}, key{}, society{}, societyAfrikaans{}, title{}, documentNo{};
    CalvesShown calves = CalvesShown::AllButF1;
    TattooShown tattoo = TattooShown::MarkAndCode;
    bool parentBreeds = false;  // the breed code in place of the registration number
    bool blankZeros = true;     // the row's numbers blank when 0
    bool herdBook = false;      // the Zimbabwe Herd Book's numbers, columns, page number and footer
    std::string declaration =
        "I declare that I have bred the animal described here and that the breeding details, "
        "pedigree";
};

// The grid of one of the four older forms.
GridFormDesign simmentalerDesign(const SimmentalerForm& form);

}  // namespace vlk3b
