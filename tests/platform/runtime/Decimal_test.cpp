/*
 * Checks decimal numbers that calculate without binary rounding, the packed fields that store them
 * in records, and the narrowing of numbers to small integer types. A Decimal keeps a full
 * quotient, while a packed field rounds at every store to its own number of places and holds a
 * value that is too large at its limit. Most expected values are compared as text, so a wrong last
 * digit or a stray zero shows.
 */
#include "platform/runtime/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "platform/runtime/Narrow.h"

namespace {

using rt::Decimal;

// Text that does not parse is recorded as a failure here, but the test goes on with whatever d
// holds.
Decimal dec(std::string_view text) {
    Decimal d;
    EXPECT_TRUE(Decimal::parse(text, d)) << text;
    return d;
}

TEST(Decimal, ExactArithmetic) {
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), "0.3");
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ((dec("1.25") - dec("3")).toString(), "-1.75");
    EXPECT_EQ((dec("12.5") * dec("-0.04")).toString(), "-0.5");
    EXPECT_EQ((Decimal(10) / Decimal(4)).toString(), "2.5");
    // A quotient keeps 34 significant digits, and the last one is rounded, which is why 200 / 3
    // below ends in 7.
    EXPECT_EQ((Decimal(1) / Decimal(3)).toString(), "0." + std::string(34, '3'));
    EXPECT_EQ((Decimal(200) / Decimal(3)).toString(), "66.66666666666666666666666666666667");
    EXPECT_EQ((Decimal(2) / Decimal(3)).toString(4), "0.6667");
    EXPECT_EQ((Decimal(-2) / Decimal(3)).toString(4), "-0.6667");
    // Many repeated additions of a fraction land exactly on the whole number.
    Decimal sum;
    for (int i = 0; i < 1000; ++i) sum += dec("0.001");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ((Decimal(7) / Decimal(7) * Decimal(31)).toInt64(), 31);
}

TEST(Decimal, ThirtyOneSignificantDigits) {
    // This value is too long for a 64-bit integer or a double, so a detour through either would
    // change its last digits.
    const Decimal big = dec("1234567890123456789012345678901");
    EXPECT_EQ(big.toString(), "1234567890123456789012345678901");
    EXPECT_EQ((big + Decimal(1)).toString(), "1234567890123456789012345678902");
    EXPECT_EQ((dec("123456789012345.678") * dec("1000")).toString(), "123456789012345678");
    EXPECT_EQ((big / Decimal(1)).toString(), big.toString());
}

TEST(Decimal, DivisionByZeroGivesZero) {
    EXPECT_EQ(Decimal(5) / Decimal(0), Decimal(0));
    EXPECT_EQ(dec("-0.5") / Decimal(), Decimal());
}

TEST(Decimal, Comparisons) {
    EXPECT_TRUE(dec("1.50") == dec("1.5"));
    EXPECT_TRUE(dec("-2") < dec("-1.999"));
    EXPECT_TRUE(dec("0.001") > Decimal(0));
    EXPECT_TRUE(Decimal(3) > 2);
}

TEST(Decimal, TextAndDouble) {
    EXPECT_EQ(Decimal(3.5).toString(), "3.5");
    EXPECT_EQ(Decimal(4.0).toString(), "4");
    // The nearest double to 0.1 is slightly larger than 0.1. The conversion must give the short
    // decimal form and not that binary remainder.
    EXPECT_EQ(Decimal(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal(1e20).toString(), "100000000000000000000");
    EXPECT_EQ(Decimal(-1.5e-7).toString(), "-0.00000015");
    EXPECT_DOUBLE_EQ(dec("2.675").toDouble(), 2.675);
    // fromText takes the number at the start and ignores what follows, and gives 0 when there is
    // none. parse below refuses "12a" as a whole and allows only blanks around the number.
    EXPECT_EQ(Decimal::fromText("  -12.5kg").toString(), "-12.5");
    EXPECT_EQ(Decimal::fromText("abc"), Decimal(0));
    Decimal d;
    EXPECT_FALSE(Decimal::parse("12a", d));
    EXPECT_TRUE(Decimal::parse(" 123456.0 ", d));
    EXPECT_EQ(d, Decimal(123456));
}

TEST(Decimal, RoundingHalfAwayFromZero) {
    struct Case {
        const char* value;
        int places;
        const char* rounded;
        const char* truncated;
    };
    // Truncating -0.5 to no places gives plain "0" without a sign, and 99.9995 carries all the way
    // up to 100, shown without its zeros.
    const Case cases[] = {
        {"2.345", 2, "2.35", "2.34"}, {"-2.345", 2, "-2.35", "-2.34"}, {"2.3449", 2, "2.34", "2.34"},
        {"0.5", 0, "1", "0"},         {"-0.5", 0, "-1", "0"},          {"99.9995", 3, "100", "99.999"},
        {"1.2", 3, "1.2", "1.2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dec(c.value).rounded(c.places).toString(), c.rounded) << c.value;
        EXPECT_EQ(dec(c.value).truncated(c.places).toString(), c.truncated) << c.value;
    }
}

TEST(PackedDecimal, LayoutIsByteExact) {
    // Each digit takes half a byte and the sign one more half, so the size is digits / 2 + 1: 5
    // digits need 3 bytes and 13 need 7.
    static_assert(sizeof(rt::PackedDecimal<5, 3>) == 3);
    static_assert(sizeof(rt::PackedDecimal<7, 2>) == 4);
    static_assert(sizeof(rt::PackedDecimal<13, 4>) == 7);
    static_assert(std::is_trivially_copyable_v<rt::PackedDecimal<9, 2>>);
    rt::PackedDecimal<5, 3> mass = dec("12.345");
    // The digits 12345 are followed by the sign half C for plus. The decimal point is not stored,
    // as the type knows its 3 places.
    const unsigned char positive[] = {0x12, 0x34, 0x5C};
    EXPECT_EQ(0, std::memcmp(mass.bytes, positive, 3));
    mass = dec("-0.5");
    // With 3 places -0.5 is stored as 00500, and D is the minus sign.
    const unsigned char negative[] = {0x00, 0x50, 0x0D};
    EXPECT_EQ(0, std::memcmp(mass.bytes, negative, 3));
    EXPECT_EQ(mass.value().toString(), "-0.5");
    // Bytes that were only cleared have no valid sign half, yet must read as zero.
    unsigned char zeros[3] = {0, 0, 0};
    std::memcpy(mass.bytes, zeros, 3);
    EXPECT_EQ(mass.value(), Decimal(0));
}

TEST(PackedDecimal, RunTimeFieldsMatchTheTemplate) {
    // The fifth decimal is a 5, so storing rounds away from zero to -123456.7892 in both forms.
    rt::PackedDecimal<13, 4> typed = dec("-123456.78915");
    unsigned char image[7];
    rt::packDecimal(image, sizeof image, 13, 4, dec("-123456.78915"));
    EXPECT_EQ(0, std::memcmp(image, typed.bytes, sizeof image));
    EXPECT_EQ(rt::unpackDecimal(image, sizeof image, 4).toString(), "-123456.7892");
    // Seven bytes have room for 13 digits, whatever count the caller asks for.
    rt::packDecimal(image, sizeof image, 99, 4, dec("1"));  // digits held to what the bytes hold
    EXPECT_EQ(rt::unpackDecimal(image, sizeof image, 4), Decimal(1));
}

TEST(PackedDecimal, StoringRoundsToItsPlaces) {
    struct Case {
        const char* value;
        const char* stored;  // DECIMAL(7,2)
    };
    const Case cases[] = {
        {"1.005", "1.01"},
        {"-1.005", "-1.01"},
        {"1.004999", "1"},
        {"12345.678", "12345.68"},
        {"99999.995", "99999.99"},  // beyond the field: held at its largest
                                    // value
        {"-123456789", "-99999.99"},
        {"-0.001", "0"},
    };
    for (const auto& c : cases) {
        rt::PackedDecimal<7, 2> field = dec(c.value);
        EXPECT_EQ(field.toString(), c.stored) << c.value;
    }
    rt::PackedDecimal<13, 3> total;
    for (int i = 0; i < 3; ++i) total += dec("0.3335");
    EXPECT_EQ(total.toString(), "1.002");  // each store rounds: 0.334, 0.668, 1.002
    // The ratio is already 0.7 when it is copied, so the wider field gets 0.7 and not 0.667.
    rt::PackedDecimal<5, 1> ratio = Decimal(2) / Decimal(3);
    rt::PackedDecimal<7, 3> wider = ratio;
    EXPECT_EQ(wider.toString(), "0.7");
    EXPECT_EQ(ratio.toString(), "0.7");
    EXPECT_TRUE(ratio < 1);
    EXPECT_EQ((ratio * 3).toString(), "2.1");
}

// The fraction is dropped first, then the whole number wraps at the width of the type: -6000 +
// 65536 is 59536, 70000 - 65536 is 4464 and 300 - 256 is 44.
TEST(Narrow, TruncatesThenWraps) {
    EXPECT_EQ(rt::narrow<std::uint16_t>(-6000), 59536);
    EXPECT_EQ(rt::narrow<std::uint16_t>(65536), 0);
    EXPECT_EQ(rt::narrow<std::uint16_t>(0 - 1), 65535);
    EXPECT_EQ(rt::narrow<std::uint16_t>(70000L), 4464);
    EXPECT_EQ(rt::narrow<std::int16_t>(40000), -25536);
    EXPECT_EQ(rt::narrow<std::uint8_t>(300), 44);
    EXPECT_EQ(rt::narrow<std::uint32_t>(4294967296LL + 5), 5u);
    EXPECT_EQ(rt::narrow<std::int32_t>(2.9), 2);
    EXPECT_EQ(rt::narrow<std::int32_t>(-2.9), -2);
    // Dropping the fraction leaves 0, so there is nothing negative left to wrap to 65535.
    EXPECT_EQ(rt::narrow<std::uint16_t>(-0.875), 0);
    EXPECT_EQ(rt::narrow<std::uint16_t>(-6000.7), 59536);
    // 1e19 is beyond a signed 64-bit integer, so the value must pass through an unsigned one.
    EXPECT_EQ(rt::narrow<std::uint32_t>(1e19), static_cast<std::uint32_t>(10000000000000000000ULL));
    EXPECT_EQ(rt::narrow<std::uint16_t>(dec("-6000.9")), 59536);
    EXPECT_EQ(rt::narrow<std::int32_t>(dec("-2.5")), -2);
    rt::PackedDecimal<7, 3> corrected = dec("-0.875");
    EXPECT_EQ(rt::narrow<std::uint16_t>(corrected), 0);
    // A floating point target keeps the fraction.
    EXPECT_FLOAT_EQ(rt::narrow<float>(dec("3.25")), 3.25f);
}

}  // namespace
