/*
 * Checks the text functions on single-byte Windows-1252 strings: change of case, comparison,
 * trimming and padding, cutting and searching, tests for numbers and letters, and conversion to
 * and from UTF-8. Accented letters are written as hex escapes, so the bytes under test do not
 * depend on the encoding of the source. Positions count from 1, and a search that finds nothing
 * returns 0.
 */
#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

namespace {

// Windows-1252 bytes of the accented letters used below.
constexpr char kEAcute[] = "\xEA\x20\xEB\x20\xF4";  // "ê ë ô"

TEST(Text, UpperAndLowerFollowTheCodePage) {
    EXPECT_EQ(rt::upper(kEAcute), "\xCA\x20\xCB\x20\xD4");  // "Ê Ë Ô"
    EXPECT_EQ(rt::lower("\xCA\xCB\xD4"), "\xEA\xEB\xF4");
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the e of "er" would become part of \xEA.
    EXPECT_EQ(rt::upper("L\xEA"
                        "er"),
              "L\xCA"
              "ER");                                               // Lêer
    // These pairs do not follow the usual distance of 0x20 between small and capital letters: \x9A
    // to \x8A is 0x10, and \xFF to \x9F is 0x60.
    EXPECT_EQ(rt::upper("\x9A\x9C\x9E\xFF"), "\x8A\x8C\x8E\x9F");  // š œ ž ÿ
    // \xF7 minus 0x20 is \xD7, so a rule that just subtracts would turn the division sign into the
    // multiplication sign.
    EXPECT_EQ(rt::upper("\xF7\xDF\xB5"), "\xF7\xDF\xB5");          // ÷ ß µ have no capital here
    EXPECT_EQ(rt::lower("\xD7"), "\xD7");                          // ×
    EXPECT_EQ(rt::upper("brahman 12"), "BRAHMAN 12");
}

TEST(Text, Comparison) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // The shorter text compares as if filled up with spaces, so "AB" equals "AB   ", and "A" is
    // greater than "A\x01" because a space is above \x01. Digits compare as characters, which puts
    // "10.0" before "3.0".
    const Case cases[] = {
        {"AB", "AB   ", 0}, {"10.0", "3.0", -1}, {"5", "20", 1},    {"ZtB16L", "ZtB16a", -1},
        {" _01", "A", -1},  {"", "   ", 0},      {"A", "A\x01", 1},
    };
    for (const auto& c : cases) {
        const int got = rt::compareText(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since just its sign is checked.
        EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(rt::equalNoCase("Oktober ", "OKTOBER"));
    EXPECT_TRUE(
        rt::equalNoCase("l\xEA"
                        "er",
                        "L\xCA"
                        "ER"));
    EXPECT_LT(rt::compareNoCase("abc", "ABD"), 0);
}

TEST(Text, ShapeFunctions) {
    EXPECT_EQ(rt::clip("  ab  "), "  ab");
    // left and right drop the blanks on the side the text moves to, then pad on the other side up
    // to the length if one is given.
    EXPECT_EQ(rt::left("   ab "), "ab ");
    EXPECT_EQ(rt::left("  ab", 4), "ab  ");
    EXPECT_EQ(rt::right("ab  ", 4), "  ab");
    EXPECT_EQ(rt::all('*', 5), "*****");
    EXPECT_EQ(rt::all("ab", 5), "ababa");
    EXPECT_EQ(rt::len(rt::clip("ZA12345678  ")), 10u);
    EXPECT_EQ(rt::capitalizeWords("bonsmara x brahman"), "Bonsmara X Brahman");
    EXPECT_EQ(rt::capitalizeWords("\xEA"
                                  "rste kalf"),
              "\xCA"
              "rste Kalf");
    // With true, the letters after the first of each word are made small as well.
    EXPECT_EQ(rt::capitalizeWords("MIXED case", true), "Mixed Case");
}

TEST(Text, SubAndInstring) {
    EXPECT_EQ(rt::sub("2009", 3, 2), "09");
    EXPECT_EQ(rt::sub("ABCDEF", 1, 6), "ABCDEF");
    EXPECT_EQ(rt::sub("ABCDEF", 5, 10), "EF");
    EXPECT_EQ(rt::sub("ABCDEF", 9, 2), "");
    // A negative start counts from the end: -2 begins at E. A length past the end stops there, and
    // a start past the end gives empty text.
    EXPECT_EQ(rt::sub("ABCDEF", -2, 2), "EF");
    EXPECT_EQ(rt::sub("ABCDEF", 3), "CDEF");
    EXPECT_EQ(rt::instring("_0", " _01"), 2u);
    EXPECT_EQ(rt::instring("?", "AB?"), 3u);
    EXPECT_EQ(rt::instring("X", "ABC"), 0u);
    // The search starts at 6 and so passes over the blanks at 4 and 5.
    EXPECT_EQ(rt::instring("  ", "Jan  Smit  x", 1, 6), 10u);
    EXPECT_EQ(rt::instring("AB", "xABxAB", 2, 1), 5u);  // steps of 2 from 1 look at 1, 3, 5
    // The match at 2 is stepped over, and at 5 just one character is left.
    EXPECT_EQ(rt::instring("AB", "xABxA", 2, 1), 0u);
    EXPECT_EQ(rt::instring("AB", "xABxAB", 2, 2), 2u);
    EXPECT_EQ(rt::instringNoCase("l\xEA"
                                 "er",
                                 "Oop L\xCA"
                                 "ER"),
              5u);
}

TEST(Text, NumericTest) {
    // Needs at least one digit and allows one point, a sign and outer blanks.
    for (const char* yes : {"12", " 12 ", "-3.5", "+0.25", ".5", "7."})
        EXPECT_TRUE(rt::isNumeric(yes)) << yes;
    for (const char* no : {"", "   ", "1.2.3", "12a", "A12", "-", "."}) EXPECT_FALSE(rt::isNumeric(no)) << no;
}

TEST(Text, LetterTest) {
    EXPECT_TRUE(rt::isLetter('Z'));
    EXPECT_TRUE(rt::isLetter('\xEB'));
    // \xD7 is the multiplication sign, which sits in the middle of the accented capitals.
    EXPECT_FALSE(rt::isLetter('\xD7'));
    EXPECT_FALSE(rt::isAsciiLetter('\xEB'));
    EXPECT_FALSE(rt::isLetter('1'));
}

TEST(Text, Utf8RoundTrip) {
    const std::string cp1252 =
        "L\xEA"
        "er \x80 \x93ok\x94 Tatoe\xEB"
        "er";
    const std::string utf8 = rt::toUtf8(cp1252);
    EXPECT_EQ(utf8,
              "L\xC3\xAA"
              "er \xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D Tatoe\xC3\xAB"
              "er");
    EXPECT_EQ(rt::fromUtf8(utf8), cp1252);
    // One question mark stands for a whole character, not for each of its three or four bytes.
    EXPECT_EQ(rt::fromUtf8("\xE4\xB8\xAD x \xF0\x9F\x90\x84"), "? x ?");  // not in the code page
    EXPECT_EQ(rt::fromUtf8("a\xC3"), "a?");                               // cut short
    EXPECT_EQ(rt::fromUtf8("\xC0\xAF"), "?");                             // overlong
    // Windows-1252 assigns no character to these two bytes, yet they must survive the round trip.
    EXPECT_EQ(rt::fromUtf8(rt::toUtf8("\x81\x8D")), "\x81\x8D");
}

}  // namespace
