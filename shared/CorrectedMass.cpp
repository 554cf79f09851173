#include "shared/CorrectedMass.h"

namespace shared {

std::uint16_t correctedMass(const rt::Decimal& mass, const rt::Decimal& birthMass, std::int64_t ageDays,
                            std::uint16_t measureDays, const rt::Decimal& factor) {
    // Multiplied before dividing: the same value, but a weighing at the
    // standard age gives exactly its mass instead of a quotient rounded at its
    // last digit landing just below the whole number.
    rt::Decimal growth;
    if (ageDays != 0) growth = (mass - birthMass) * rt::Decimal(measureDays) / rt::Decimal(ageDays);
    const std::int64_t whole = (growth + birthMass + factor).toInt64();
    if (whole < 0) return 0;
    if (whole > 65535) return 65535;
    return static_cast<std::uint16_t>(whole);
}

std::uint16_t phaseCorrectedMass(const rt::Decimal& mass, const rt::Decimal& birthMass, std::int64_t ageDays,
                                 std::uint16_t measureDays, const rt::Decimal& factor) {
    return ageDays == 0 ? 0 : correctedMass(mass, birthMass, ageDays, measureDays, factor);
}

rt::Decimal correctedAda(std::uint16_t correctedMass, std::int64_t ageDays) {
    if (ageDays == 0) return rt::Decimal();
    rt::Decimal ada = (rt::Decimal(correctedMass) / rt::Decimal(ageDays)).rounded(3);
    static const rt::Decimal largest = rt::Decimal::fromParts(99999, 3);
    if (ada > largest) return largest;
    if (ada < -largest) return -largest;
    return ada;
}

}  // namespace shared
