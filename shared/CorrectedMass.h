// The age-corrected mass of a weighing: the mass the animal would have had
// at the standard age of its performance phase, corrected for its dam's age,
// and its average daily accumulation since birth. The single and group
// weighings, the herd's index calculation and the calving-season results all
// use this one formula.
#pragma once

#include <cstdint>

#include "platform/runtime/Decimal.h"

namespace shared {

// The whole part of (mass - birth mass) / age in days x measure days + birth
// mass + dam-age factor. A quotient by 0 days is 0 (the result is then birth
// mass + factor). The result is kept within the stored field: below 0 gives
// 0 and above 65535 gives 65535, never a wrapped value.
std::uint16_t correctedMass(const rt::Decimal& mass, const rt::Decimal& birthMass, std::int64_t ageDays,
                            std::uint16_t measureDays, const rt::Decimal& factor);

// The corrected mass of a performance-phase record as its form stores it and
// the history windows show it: 0 without days of age (there is no growth to
// correct, and birth mass + factor would pass for a weighing), else the above.
std::uint16_t phaseCorrectedMass(const rt::Decimal& mass, const rt::Decimal& birthMass, std::int64_t ageDays,
                                 std::uint16_t measureDays, const rt::Decimal& factor);

// The corrected mass per day of age, rounded half away from zero to three
// places; 0 when there are no days; at most 99.999, the largest stored value.
rt::Decimal correctedAda(std::uint16_t correctedMass, std::int64_t ageDays);

}  // namespace shared
