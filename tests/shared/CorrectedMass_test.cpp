// The age-corrected mass and its daily accumulation, as a table of cases.
#include <gtest/gtest.h>

#include "shared/CorrectedMass.h"

namespace {

// A text that does not parse fails the test but still returns a value, so the remaining cases run.
rt::Decimal dec(const char* text) {
    rt::Decimal value;
    EXPECT_TRUE(rt::Decimal::parse(text, value)) << text;
    return value;
}

// The expected values follow (mass - birth) / days * measure + birth + factor, cut to whole units.
// For the first case: 185 / 190 * 205 = 199.605, plus 35 and 15 gives 249.605, stored as 249. With
// 0 days the quotient is left out: 35 + 12.5 = 47.5, stored as 47. The result is held within 0 and
// 65535, so -1480 becomes 0.
TEST(CorrectedMass, Formula) {
    struct Case {
        const char* what;
        int mass, birth;
        std::int64_t days;
        std::uint16_t measure;
        const char* factor;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"worked example: 249.605 keeps its whole part", 220, 35, 190, 205, "15.000", 249},
        {"no factor", 220, 35, 190, 205, "0", 234},
        {"weighed at the standard age", 250, 40, 205, 205, "0", 250},
        {"weighed on the birth date: no quotient", 38, 35, 0, 205, "12.5", 47},
        {"negative factor", 220, 35, 190, 205, "-10.25", 224},
        {"far below the birth mass stores 0", 2, 40, 10, 400, "0", 0},
        {"above the field stores its largest value", 60000, 0, 10, 400, "0", 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shared::correctedMass(rt::Decimal(c.mass), rt::Decimal(c.birth), c.days, c.measure,
                                        dec(c.factor)),
                  c.expected);
    }
}

// Mass divided by days, kept to three decimals. Zero days answers 0 instead of dividing, and 65535
// / 1 is held at 99.999, while a negative number of days gives a negative result.
TEST(CorrectedMass, DailyAccumulation) {
    struct Case {
        std::uint16_t mass;
        std::int64_t days;
        const char* expected;
    };
    const Case cases[] = {
        {249, 190, "1.311"},   // 1.31052... rounded half away from zero
        {1, 8, "0.125"},       // exact
        {1, 16, "0.063"},      // 0.0625 rounds up
        {47, 0, "0"},          // no days
        {65535, 1, "99.999"},  // kept within the field
        {200, -100, "-2"},     // a weighing dated before the birth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shared::correctedAda(c.mass, c.days), dec(c.expected));
    }
}

}  // namespace
