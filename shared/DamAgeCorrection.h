// The age-of-dam mass correction: the band of the dam's breed and the calf's
// sex that holds the dam's age in months at the calf's birth, and its factor
// (kilograms added to a calf's corrected mass). One rule for every user: the
// re-posting of weighings, the performance-phase form and the weighing
// records.
//
// - The dam's age is counted in whole months of 30.4375 days, the fraction
//   dropped; without either birth date it is unknown and no band applies.
// - Bands are searched in the order of "B12:KeyBreedSexMonthAge" (the order
//   they were added in); the first whose minimum and maximum hold the age wins.
// - No dam, no birth dates or no band: band 0 and factor 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Decimal.h"

namespace shared {

struct DamAgeCorrection {
    std::uint16_t band = 0;  // B12:MONTHAGE of the band, 0 for none
    rt::Decimal factor;      // B12:CORRECTIONFACTOR, 0 for none
    bool operator==(const DamAgeCorrection&) const = default;
};

// The dam's age in whole months on the calf's birth date; none when either
// date is unknown (0).
std::optional<std::int64_t> damAgeInMonths(std::int32_t calfBirth, std::int32_t damBirth);

// The first band of `damBreed` and `calfSex` holding `damMonths`.
DamAgeCorrection damAgeBand(std::string_view damBreed, std::uint16_t calfSex, std::int64_t damMonths);

// While one lives on the logical thread, the bands of each breed and sex and
// each dam's birth date and breed are read once and then answered from
// memory: a save that posts thousands of calves reads them once, not once per
// calf. Only for work that changes no band and no animal's birth date, breed
// or code; nested scopes share the outermost.
class DamAgeBandsHeld {
  public:
    DamAgeBandsHeld();
    ~DamAgeBandsHeld();
    DamAgeBandsHeld(const DamAgeBandsHeld&) = delete;
    DamAgeBandsHeld& operator=(const DamAgeBandsHeld&) = delete;
};

// While a DamAgeBandsHeld lives on the thread: the dam of `damCode` as its
// caller has just read her (found or not, her birth date and breed), so that
// a correction asked for in the same scope does not read her again.
void holdDam(std::string_view damCode, bool found, std::int32_t birth, std::string_view breed);

// The correction of `animal` (its dam found by "C10:AnimalCodeKey" from its
// dam code). The dam's birth date and breed are read in one statement of
// their own: the thread's ZTC10 file keeps its buffer, order and position,
// so a caller may still write the animal it read last; ZTB12 is left as the
// caller had it too.
DamAgeCorrection damAgeCorrection(const dict::ZTC10Record& animal);

}  // namespace shared
