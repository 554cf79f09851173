// The yields of one stocking period of a paddock, worked out as its row is
// shown or printed (none of it is stored). Two readings of "per day" live
// side by side, as their windows and reports head them: the stocking list
// and the paddock summary give kg per unit per day, the paddock list gives
// kg a day for the whole group.
#pragma once

#include <cstdint>

#include "platform/runtime/Decimal.h"

namespace shared {

struct PaddockYield {
    std::int64_t kilograms = 0;  // "Kg/Yield": mass out - mass in, when there is a mass out
    rt::Decimal perUnit;         // "Kg yield/Unit", 3 places
    rt::Decimal perDay;          // "Kg yield/day": the yield per unit per day, 3 places
};

// Per unit and per day need animals out and a mass out (without a mass out
// the difference means nothing); no units or no days give 0.
PaddockYield paddockYield(const rt::Decimal& units, std::int32_t dateIn, std::int32_t dateOut,
                          std::uint32_t massIn, std::uint32_t animalsOut, std::uint32_t massOut);

// The paddock list's yields: only once the animals were weighed out (mass
// out not 0), the total gained (kg, signed), that total per paddock unit
// (3 places) and per day in the paddock (kg a day for the whole group,
// 2 places); a zero divisor gives 0, quotients rounded half away from zero.
struct PeriodYield {
    rt::Decimal total;
    rt::Decimal perUnit;
    rt::Decimal perDay;
};

PeriodYield periodYield(const rt::Decimal& units, std::int32_t dateIn, std::int32_t dateOut, std::uint32_t massIn,
                        std::uint32_t massOut);

}  // namespace shared
