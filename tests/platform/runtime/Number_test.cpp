/*
 * Checks the conversions between text and numbers: reading a number from the front of loose text,
 * gathering scattered digits, writing a number without exponent or trailing zeros, and padding to
 * a width. It also checks the range of random.
 */
#include "platform/runtime/Number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Number, TakenAsNumber) {
    struct Case {
        const char* text;
        const char* value;
    };
    // Reading skips leading blanks and ends at the first character that cannot continue the
    // number: 204A gives 204 and 1.2.3 gives 1.2, while a letter in front gives 0.
    const Case cases[] = {
        {"123", "123"},        {"  42", "42"},         {"-7.5x", "-7.5"}, {"XY123", "0"},
        {"KR204A", "0"},       {"204A", "204"},        {"", "0"},         {"   ", "0"},
        {"0123456", "123456"}, {"123456.0", "123456"}, {"1.2.3", "1.2"},  {"+5", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::takenAsNumber(c.text).toString(), c.value) << c.text;
    // Access codes typed in different ways compare equal as numbers.
    EXPECT_EQ(rt::takenAsNumber("0123456"), rt::takenAsNumber(" 123456"));
}

TEST(Number, TakenAsNumberIntoFields) {
    EXPECT_EQ(rt::takenAsNumber<std::uint32_t>("123456789012"), 4294967295u);  // saturates
    EXPECT_EQ(rt::takenAsNumber<std::uint16_t>("70000"), 65535);
    EXPECT_EQ(rt::takenAsNumber<std::uint16_t>("-1"), 65535);  // then narrowed
    EXPECT_EQ(rt::takenAsNumber<std::int32_t>("12.9"), 12);
    EXPECT_EQ(rt::takenAsNumber<std::uint32_t>("not a number"), 0u);
    EXPECT_DOUBLE_EQ(rt::takenAsNumber<double>("3.25"), 3.25);
}

TEST(Number, DigitsOnly) {
    EXPECT_EQ(rt::digitsOnly("AB 12/7"), "127");
    // The second argument is the result for a text without digits, as ABC shows.
    EXPECT_EQ(rt::joinedDigits("AB 12/7", 1), 127u);
    EXPECT_EQ(rt::joinedDigits("ABC", 1), 1u);
    // Too many digits for 64 bits give the largest value instead of wrapping round.
    EXPECT_EQ(rt::joinedDigits("99999999999999999999999"), UINT64_MAX);
}

TEST(Number, NumberText) {
    EXPECT_EQ(rt::numberText(3.5), "3.5");
    EXPECT_EQ(rt::numberText(4.0), "4");
    EXPECT_EQ(rt::numberText(0.0), "0");
    EXPECT_EQ(rt::numberText(-0.0), "0");
    // The float is written with the digits a float needs; widened to double first, it would read
    // 3.0999999046325684.
    EXPECT_EQ(rt::numberText(3.1f), "3.1");
    EXPECT_EQ(rt::numberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(rt::numberText(1e21), "1000000000000000000000");
    EXPECT_EQ(rt::numberText(1.5e-7), "0.00000015");
    EXPECT_EQ(rt::numberText(std::uint16_t{59536}), "59536");
    EXPECT_EQ(rt::numberText(-12), "-12");
    EXPECT_EQ(rt::numberText(rt::Decimal::fromText("12.500")), "12.5");
}

TEST(Number, RandomIncludesBothEnds) {
    bool low = false, high = false;
    // The bounds are given high end first. Missing one of three values in 2000 even draws is
    // practically impossible, so the test does not fail by chance.
    for (int i = 0; i < 2000 && !(low && high); ++i) {
        const auto r = rt::random(3, 1);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        low = low || r == 1;
        high = high || r == 3;
    }
    EXPECT_TRUE(low && high);
}

TEST(Number, ZeroPadded) {
    EXPECT_EQ(rt::zeroPadded(7, 4), "0007");
    EXPECT_EQ(rt::zeroPadded(3, 3), "003");
    EXPECT_EQ(rt::zeroPadded(1234567, 10), "0001234567");
    // The flag turns a zero into blanks of the full width.
    EXPECT_EQ(rt::zeroPadded(0, 4, true), "    ");
    // A number too wide for its field shows hash marks, so no digit is dropped unseen.
    EXPECT_EQ(rt::zeroPadded(12345, 4), "####");
}

}  // namespace
