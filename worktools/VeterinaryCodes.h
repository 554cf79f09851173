// What the treatment forms share: the three veterinary code fields (ailment,
// treatment, class) each with its look-up button, its description and its
// picker, checked as the system checks them (a known code takes the table's
// spelling, an unknown one opens the picker, a cancelled pick leaves the
// typed code with a blank description), and a treatment's calving number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/classlib/WindowManager.h"

namespace vlk06 {

enum class VetCode { Ailment, Treatment, Class };

class VeterinaryCodeFields {
  public:
    // Adds the prompt, entry ("?" + prefix + ":AILMENTCODE" ...), look-up
    // button and description of one code; `binding` is the entry's use.
    void addOne(classlib::Window& window, const std::string& prefix, VetCode code, classlib::UseBinding binding);
    int entry(VetCode code) const { return entry_[static_cast<int>(code)]; }
    int lookup(VetCode code) const { return lookup_[static_cast<int>(code)]; }
    // Sets the control the cursor goes to after a code (by its entry).
    void setNext(VetCode code, int control) { next_[static_cast<int>(code)] = control; }

    // Handles an accepted code entry or look-up button; false when `field`
    // is neither. `quiet` (a form checking every field on OK) opens no picker.
    bool accepted(classlib::WindowManager& manager, int field, bool quiet);
    // Reads the descriptions of the codes in the entries again.
    void showDescriptions(classlib::Window& window);
    // Disables look-up buttons whose picker is not registered.
    void enableLookUps(classlib::Window& window, bool viewOnly = false) const;

  private:
    std::string codeText(classlib::Window& window, VetCode code) const;
    void setCode(classlib::Window& window, VetCode code, const std::string& text);
    bool fetch(VetCode code, const std::string& text);
    void lookUp(classlib::Window& window, VetCode code);
    std::array<int, 3> entry_{}, lookup_{}, next_{};
};

// The calving number a treatment of `animal` on `date` falls in: that of the
// last calving on or before the date, 0 before the first.
std::uint16_t lactationOnDate(std::uint32_t animal, std::int32_t date);

// The same for every animal at once, from one read of the calvings: the
// animals without a calving on or before the date are not in it (0).
// 0, or the calvings file's error.
int lactationsOnDate(std::int32_t date, std::unordered_map<std::uint32_t, std::uint16_t>& lactations);

}  // namespace vlk06
