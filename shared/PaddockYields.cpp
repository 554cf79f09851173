// The yields of a stocking period, in decimal arithmetic, rounded half away
// from zero (see PaddockYields.h).
#include "shared/PaddockYields.h"

namespace shared {

// Works out the mass gained over a stocking period and divides it by units and days, leaving at
// zero what cannot be worked out. Masses are widened to signed 64 bits before subtracting, so a
// loss comes out negative instead of wrapping.
PaddockYield paddockYield(const rt::Decimal& units, std::int32_t dateIn, std::int32_t dateOut,
                          std::uint32_t massIn, std::uint32_t animalsOut, std::uint32_t massOut) {
    PaddockYield yield;
    if (massOut == 0) return yield;
    const std::int64_t gained = static_cast<std::int64_t>(massOut) - static_cast<std::int64_t>(massIn);
    yield.kilograms = gained;
    if (animalsOut == 0 || units.isZero()) return yield;
    yield.perUnit = (rt::Decimal(gained) / units).rounded(3);
    const std::int64_t days = static_cast<std::int64_t>(dateOut) - dateIn;
    // Divides the yield already rounded: 120 kg on 7 units is 17.143, and over 10 days 1.714.
    if (days != 0) yield.perDay = (yield.perUnit / rt::Decimal(days)).rounded(3);
    return yield;
}

PeriodYield periodYield(const rt::Decimal& units, std::int32_t dateIn, std::int32_t dateOut, std::uint32_t massIn,
                        std::uint32_t massOut) {
    PeriodYield yield;
    if (massOut == 0) return yield;
    const rt::Decimal gained(static_cast<std::int64_t>(massOut) - static_cast<std::int64_t>(massIn));
    yield.total = gained;
    yield.perUnit = (gained / units).rounded(3);
    // Divides the whole gain, not the yield per unit: 120 kg over 10 days gives 12.
    yield.perDay = (gained / rt::Decimal(static_cast<std::int64_t>(dateOut) - dateIn)).rounded(2);
    return yield;
}

}  // namespace shared
