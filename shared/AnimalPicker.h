// The one design behind the animal pickers: the animal file (or its alias
// ZTC10A) in name, number and history-code orders, with a filter per picker.
#pragma once

#include <functional>
#include <string>

#include "platform/classlib/ViewSource.h"

namespace shared {

// Row fields, in view order; the first six are the list's columns.
namespace animal_row {
inline constexpr int code = 0, name = 1, herd = 2, breed = 3, birth = 4, sex = 5, number = 6, status = 7,
                     animalClass = 8, paddock = 9, lastMass = 10, sire = 11, dam = 12, codeText = 13,
                     codeNumber = 14, historyCode = 15;
}

struct AnimalPickerDesign {
    std::string procedure{};
    int file = 0;                                          // ZTC10 or ZTC10A
    std::string prefix{};                                  // "C10" or "C10A"
    std::function<bool(const classlib::ViewRow&)> keep{};  // the picker's filter (every order)
    bool historyOrder = true;  // the third order: history code, else the animal code (females)
    std::string closeIcon = "Cancel.ico";
};

void runAnimalPicker(const AnimalPickerDesign& design);

}  // namespace shared
