// The yield of one stocking period of a paddock, worked out as its row is
// shown (none of it is stored).
#pragma once

#include <cstdint>

#include "platform/runtime/Decimal.h"

namespace vlk02 {

struct PaddockYield {
    std::int64_t kilograms = 0;  // "Kg/Yield": mass out - mass in, when there is a mass out
    rt::Decimal perUnit;         // "Kg yield/Unit", 3 places
    rt::Decimal perDay;          // "Kg yield/day": the yield per unit per day, 3 places
};

// Per unit and per day need animals out and a mass out (without a mass out
// the difference means nothing); no units or no days give 0.
PaddockYield paddockYield(const rt::Decimal& units, std::int32_t dateIn, std::int32_t dateOut,
                          std::uint32_t massIn, std::uint32_t animalsOut, std::uint32_t massOut);

}  // namespace vlk02
