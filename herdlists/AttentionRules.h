// Which animals the attention list names and why, as plain rules over one
// animal's record: the six breeding reasons (females only, each when its box
// is ticked) and the happening windows. "Days" are today minus the date in
// whole days, signed, so a date in the future is never "days since".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/Records.h"

namespace vlk3a {

// The warning periods of the program settings.
struct AttentionSettings {
    int warnNotCycling = 0, warnNotBred = 0, warnNotInCalf = 0, daysToFirstCic = 0;
};

// The reasons the user ticked, in their order " _01" ... " _06".
struct AttentionChoice {
    bool cycle21 = false, cycle42 = false, notCycling = false, notBred = false, notInCalf = false,
         pregCheck = false;
};

// The reasons that hold for the animal, as 1 ... 6, in order.
std::vector<int> attentionReasons(const dict::ZTC10Record& animal, const AttentionSettings& settings,
                                  const AttentionChoice& choice, std::int32_t today);

// " _01" ... " _06": the row's attention code of reason `n`.
std::string attentionCode(int reason);
// The reason's text in the user's language.
std::string attentionReasonText(int reason);

// Whether a happening of type 1 (from birth), 2 (from the last calving) or 3
// (from the last breeding) applies to the animal today: inside its window
// (days after - 5 < d < maximum days), and for a compulsory one only for its
// sex (3 both) and only while the animal has no treatment of its ailment.
bool happeningApplies(const dict::ZTV13Record& happening, const dict::ZTC10Record& animal, std::int32_t today,
                      bool treatedForIt);

}  // namespace vlk3a
