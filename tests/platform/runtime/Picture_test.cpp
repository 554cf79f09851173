/*
 * Checks the conversion between values and text that a picture string controls: rt::format writes
 * numbers, strings, dates and times, and rt::deformat reads such text back. The larger tests run a
 * table of picture and expected text through one loop and stream the picture into the message, so
 * a failing row can be found. Two tests change settings that outlive a single call, the date
 * locale and the fixed current day, and set them back before they end, because later calls without
 * a locale or year depend on them.
 */
#include "platform/runtime/Picture.h"

#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Number.h"

namespace {

using rt::Decimal;

// Goes through text so that a value such as 1.2345 reaches format as that decimal and not as the
// nearest double, which the rounding rows depend on.
Decimal dec(const char* text) {
    return Decimal::fromText(text);
}

struct NumberCase {
    const char* value;
    const char* picture;
    const char* text;
};

TEST(Picture, Numbers) {
    // The number before the point is the width of the whole field, with sign, separators and
    // decimals included: -12.5 under @n-8.2 gives eight characters, "  -12.50". A value that does
    // not fit fills the field with #, as 12.345 does under @n5.3 because it needs six characters.
    // A trailing b blanks a zero but keeps the width, and -0.001 loses its minus once it has
    // rounded to 0.00.
    const NumberCase cases[] = {
        {"7", "@n04", "0007"},
        {"7", "@n4", "   7"},
        {"7", "@n_4", "   7"},
        {"7", "@N4", "   7"},
        {"7", "n4", "   7"},
        {"12", "@n_2", "12"},
        {"0", "@n04b", "    "},
        {"0", "@n1b", " "},
        {"0", "@n4", "   0"},
        {"0", "@n02", "00"},
        {"9", "@n02", "09"},
        {"1234567", "@n010", "0001234567"},
        {"80000", "@n4", "####"},  // a day number where an age should be
        {"-5", "@n4", "  -5"},
        {"-12.5", "@n-8.2", "  -12.50"},
        {"12.5", "@n-8.2", "   12.50"},
        {"-0.001", "@n-8.2", "    0.00"},
        {"1.2345", "@n5.3", "1.235"},  // rounds half away from zero
        {"-1.2345", "@n-7.3", " -1.235"},
        {"12.345", "@n5.3", "#####"},
        {"3.25", "@n3.1", "3.3"},
        {"0", "@n3.1b", "   "},
        {"0.5", "@n5.2", " 0.50"},
        {"1234567.891", "@n13.2", "   1234567.89"},
        {"1234567.891", "@n13,.2", " 1,234,567.89"},
        {"-1234", "@n-8", "   -1234"},
        {"-1234", "@n8-", "   1234-"},
        {"-1234", "@n(8)", "  (1234)"},
        {"42", "@n*6", "****42"},
        {"42", "@n$6", "   $42"},
        {"1234.5", "@n8`2", " 1234,50"},
        {"-3", "@n-04", "-003"},
        {"5", "@n-15.2b", "           5.00"},
        {"3.5", "@n", "3.5"},
        {"123", "@n-17.4", "         123.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::format(dec(c.value), c.picture), c.text) << c.value << " " << c.picture;
    EXPECT_EQ(rt::format(7, "@n04"), "0007");
    EXPECT_EQ(rt::format(3.5, "@n5.1"), "  3.5");
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67.
    EXPECT_EQ(rt::format(2.675, "@n4.2"), "2.68");  // the decimal value of the double, not its binary one
    EXPECT_EQ(rt::format("  123", "@n08"), "00000123");  // text taken as a number
    // Text that holds no number counts as zero under a number picture; it is neither passed
    // through nor shown as #.
    EXPECT_EQ(rt::format("XYZ", "@n3"), "  0");
}

// @s pads with spaces on the right or cuts, so the result has exactly the stated width. Numbers
// are written out as text first and also start at the left: 12 under @s4 is "12  ".
TEST(Picture, Text) {
    EXPECT_EQ(rt::format("Bonsmara", "@s5"), "Bonsm");
    EXPECT_EQ(rt::format("AB", "@s4"), "AB  ");
    EXPECT_EQ(rt::format("AB", "@S2B"), "AB");
    EXPECT_EQ(rt::format("AB", "s3"), "AB ");
    EXPECT_EQ(rt::format(std::string(300, 'x'), "@s255").size(), 255u);
    EXPECT_EQ(rt::format(12, "@s4"), "12  ");
    EXPECT_EQ(rt::format(3.5, "@s4"), "3.5 ");
}

TEST(Picture, Dates) {
    // Day 4 and month 10 differ, so a picture that swaps them is caught, and the one-digit day
    // tells the zero-padded pictures from @d3, @d4 and @d18, which print a plain 4.
    const rt::DayNumber day = rt::dayNumber(2022, 10, 4);
    const rt::DateLocale english = rt::DateLocale::english();
    struct Case {
        const char* picture;
        const char* text;
    };
    // A character after the picture number replaces the separator, so @d6. gives 04.10.2022. A
    // leading zero in the number, a capital D, a trailing b or a missing @ changes nothing for a
    // real date.
    const Case cases[] = {
        {"@d1", "10/04/22"},        {"@d2", "10/04/2022"}, {"@d3", "Oct 4, 2022"}, {"@D4", "October 4, 2022"},
        {"@d5", "04/10/22"},        {"@d6", "04/10/2022"}, {"@d06", "04/10/2022"}, {"@d7", "04 Oct 22"},
        {"@d8", "04 Oct 2022"},     {"@d9", "22/10/04"},   {"@d10", "2022/10/04"}, {"@d10b", "2022/10/04"},
        {"@d11", "221004"},         {"@d12", "20221004"},  {"@d13", "10/22"},      {"@d14", "10/2022"},
        {"@d15", "22/10"},          {"@d16", "2022/10"},   {"@d17", "04/10/2022"}, {"@D17B", "04/10/2022"},
        {"@d18", "4 October 2022"}, {"d6", "04/10/2022"},  {"@d6.", "04.10.2022"}, {"@d6-", "04-10-2022"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::format(day, c.picture, english), c.text) << c.picture;
    // Unlike numbers, days of zero or less give empty text with or without the b, and the result
    // is not padded to the width of a date.
    for (const char* picture : {"@d6", "@d17", "@d12", "@d17b", "@d4"}) {
        EXPECT_EQ(rt::format(0, picture, english), "") << picture;  // no date prints blank
        EXPECT_EQ(rt::format(-5, picture, english), "") << picture;
    }
    EXPECT_EQ(rt::format(rt::dayNumber(2099, 12, 31), "@d17", english), "31/12/2099");
    // The locale supplies the month names, long and short, while the picture keeps the order: @d4
    // stays month first in Afrikaans.
    EXPECT_EQ(rt::format(day, "@d4", rt::DateLocale::afrikaans()), "Oktober 4, 2022");
    EXPECT_EQ(rt::format(day, "@d18", rt::DateLocale::afrikaans()), "4 Oktober 2022");
    EXPECT_EQ(rt::format(day, "@d3", rt::DateLocale::afrikaans()), "Okt 4, 2022");
}

// Calls without a locale argument use the one last set, and @d17 takes its layout from shortDate.
// With m/d/yyyy, 4 March prints as 3/4/2022 without leading zeros, and deformat must use the same
// order or it would read 3 April.
TEST(Picture, ProgramLocaleDrivesShortDate) {
    rt::DateLocale american = rt::DateLocale::english();
    american.shortDate = "m/d/yyyy";
    rt::setDateLocale(american);
    EXPECT_EQ(rt::format(rt::dayNumber(2022, 3, 4), "@d17"), "3/4/2022");
    EXPECT_EQ(rt::deformat("3/4/2022", "@d17"), std::to_string(rt::dayNumber(2022, 3, 4)));
    // The setting outlasts this test, so English has to be put back for the tests that use @d17
    // without a locale.
    rt::setDateLocale(rt::DateLocale::english());
    EXPECT_EQ(rt::format(rt::dayNumber(2022, 3, 4), "@d17"), "04/03/2022");
}

TEST(Picture, Times) {
    // A time counts hundredths of a second: 6120000 for 17 hours, 180000 for 30 minutes and 500
    // for 5 seconds make 6300500, the number the Deformat test expects for the same text.
    const rt::TimeOfDay t = 360000 * 17 + 6000 * 30 + 100 * 5;  // 17:30:05
    struct Case {
        const char* picture;
        const char* text;
    };
    const Case cases[] = {{"@t1", "17:30"},     {"@T1b", "17:30"},   {"@t2", "1730"},   {"@T3", "5:30PM"},
                          {"@t04", "17:30:05"}, {"@t4", "17:30:05"}, {"@t5", "173005"}, {"@t6", "5:30:05PM"},
                          {"@T7", "17:30"},     {"@t8", "17:30:05"}, {"@t1.", "17.30"}};
    for (const auto& c : cases) EXPECT_EQ(rt::format(t, c.picture), c.text) << c.picture;
    // Zero is midnight and prints as such unless the picture has the b. The blank here is empty
    // text, not spaces as with @n04b.
    EXPECT_EQ(rt::format(0, "@T1b"), "");
    EXPECT_EQ(rt::format(0, "@t1"), "00:00");
    EXPECT_EQ(rt::format(360000 * 26 + 6000, "@t04"), "26:01:00");  // elapsed time past a day
    EXPECT_EQ(rt::format(360000 * 23 + 6000 * 59 + 5900, "@t04"), "23:59:59");
}

// Each < or # is one digit place: < shows a leading zero as a blank, # shows it as a digit, and
// other characters are copied. <<<# has four places, so 12 becomes "  12", while 12345 turns just
// those four places into # and keeps "Page ".
TEST(Picture, Patterns) {
    EXPECT_EQ(rt::format(12, "@pPage <<<#p"), "Page   12");
    EXPECT_EQ(rt::format(0, "@pPage <<<#p"), "Page    0");
    EXPECT_EQ(rt::format(1234, "@pPage <<<#p"), "Page 1234");
    EXPECT_EQ(rt::format(12345, "@pPage <<<#p"), "Page ####");
    EXPECT_EQ(rt::format(7, "@pBls. <<#p"), "Bls.   7");
    EXPECT_EQ(rt::format(5, "@P<<#P"), "  5");
    EXPECT_EQ(rt::format(2022, "@P<<<#P"), "2022");
    EXPECT_EQ(rt::format(305, "@p#<#p"), "305");  // a fixed digit ends the blank run
    // The pattern has no digit place, so the value disappears and just the blank is left.
    EXPECT_EQ(rt::format(42, "@p p"), " ");
    EXPECT_EQ(rt::format(7, "pPage <<<#p"), "Page    7");
    EXPECT_EQ(rt::deformat("Page   12", "@pPage <<<#p"), "12");
}

// In a key-in picture ^ takes a letter and makes it a capital, and # takes a digit. The dash
// belongs to the picture: format inserts it and deformat leaves it out again.
TEST(Picture, KeyInAndScientific) {
    EXPECT_EQ(rt::format("ab1234", "@K^^-####K"), "AB-1234");
    EXPECT_EQ(rt::deformat("AB-1234", "@K^^-####K"), "AB1234");
    EXPECT_EQ(rt::format(1234.5, "@e10.2"), "  1.23e+03");
    EXPECT_EQ(rt::format(1234.5, "@e4.2"), "####");
}

TEST(Picture, AnyTextFailsSoft) {
    // Empty, cut-off, unknown and oversized pictures: none may throw, whether the value is a
    // number or text and in either direction.
    for (const char* picture :
         {"", "@", "@x12", "@n", "@d", "@d99", "@t", "@t42", "@p", "@k", "@n99999999999", "#"}) {
        EXPECT_NO_THROW(rt::format(12, picture)) << picture;
        EXPECT_NO_THROW(rt::format("12", picture)) << picture;
        EXPECT_NO_THROW(rt::deformat("12/12/2012", picture)) << picture;
    }
    // A picture of unknown kind falls back to the plain text of the value, but @d99 is still a
    // date picture and gives empty text instead of a bare day number.
    EXPECT_EQ(rt::format(12.5, "@x12"), "12.5");
    EXPECT_EQ(rt::format("abc", "garbage"), "abc");
    EXPECT_EQ(rt::format(rt::dayNumber(2022, 1, 1), "@d99"), "");
}

TEST(Picture, ElapsedTimeBeyondWhatATimeHoldsReadsAsNone) {
    // 99999 hours come to about 36 thousand million hundredths, more than 32 bits can count, and
    // read as 0. Thirty hours are past a day but fit: 30 * 360000 = 10800000.
    EXPECT_EQ(rt::deformat("99999:1:1", "@t4"), "0");
    EXPECT_EQ(rt::deformat("30:00:00", "@t4"), "10800000");
}

TEST(Picture, Deformat) {
    const rt::DateLocale english = rt::DateLocale::english();
    // Pins the current day, so that "4/10" without a year gives 2026 whenever the test runs.
    rt::fixNow(rt::dayNumber(2026, 6, 1));
    struct Case {
        const char* text;
        const char* picture;
        std::string value;
    };
    // Reading is looser than writing: @d6 also takes 4/10/22 and 04102022 without separators, and
    // @d8 takes the Afrikaans "okt" under the English locale. Impossible dates are not rolled
    // over, so 31/02/2022 gives 0, as do empty text and words. 12:15AM is 15 minutes after
    // midnight, 15 * 6000 = 90000.
    const Case cases[] = {
        {"  -12.50", "@n-8.2", "-12.5"},
        {"1,234,567.89", "@n13,.2", "1234567.89"},
        {"(1234)", "@n(8)", "-1234"},
        {"1234,50", "@n8`2", "1234.5"},
        {"####", "@n4", "0"},
        {"", "@n4", "0"},
        {"0007", "@n04", "7"},
        {"04/10/2022", "@d17", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"4/10/22", "@d6", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"04102022", "@d6", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"041022", "@d17", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"2022/10/04", "@d10", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"20221004", "@d12", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"October 4, 2022", "@d4", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"4 okt 2022", "@d8", std::to_string(rt::dayNumber(2022, 10, 4))},
        {"4/10", "@d6", std::to_string(rt::dayNumber(2026, 10, 4))},  // no year: this year
        {"31/02/2022", "@d6", "0"},
        {"", "@d17", "0"},
        {"hello", "@d17", "0"},
        {"17:30:05", "@t04", "6300500"},
        {"5:30PM", "@T3", "6300000"},
        {"12:15AM", "@T3", "90000"},
        {"1730", "@t2", "6300000"},
        {"Bonsmara ", "@s20", "Bonsmara "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::deformat(c.text, c.picture, english), c.value) << c.text << " " << c.picture;
    // Removes the pinned day so that it does not reach later tests.
    rt::fixNow(std::nullopt);
    EXPECT_EQ(rt::deformatNumber("  -12.50", "@n-8.2"), dec("-12.5"));
    // FORMAT then DEFORMAT gives the value back.
    for (const char* picture : {"@d6", "@d17", "@d10", "@d12", "@d2", "@D4"}) {
        // Each picture in the list writes a four-digit year, so no century has to be guessed on
        // the way back, and day 31 cannot pass as a month if the order is mixed up.
        const rt::DayNumber day = rt::dayNumber(1999, 12, 31);
        EXPECT_EQ(rt::deformatNumber(rt::format(day, picture), picture), Decimal(day)) << picture;
    }
}

TEST(Picture, FieldsFormatDirectly) {
    const rt::FixedString<8> code = "AB12";
    const rt::CString<6> name = "Ox";
    const rt::PackedDecimal<7, 2> mass = Decimal::fromText("12.5");
    // Above 32767 on purpose: read as a signed 16-bit number it would print as -6000. Its five
    // digits fill @n5 exactly and overflow @n4.
    const std::uint16_t days = 59536;
    EXPECT_EQ(rt::format(code, "@s6"), "AB12  ");
    EXPECT_EQ(rt::format(name, "@s3"), "Ox ");
    EXPECT_EQ(rt::format(mass, "@n7.2"), "  12.50");
    EXPECT_EQ(rt::numberText(mass), "12.5");
    EXPECT_EQ(rt::format(days, "@n5"), "59536");
    EXPECT_EQ(rt::format(days, "@n4"), "####");
}

// The kind of picture decides the side, whatever its width or letter case: numbers right, dates
// and times centred, text and digit patterns left.
TEST(Picture, Alignment) {
    EXPECT_EQ(rt::pictureAlignment("@n-8.2"), rt::PictureAlignment::Right);
    EXPECT_EQ(rt::pictureAlignment("@D17"), rt::PictureAlignment::Center);
    EXPECT_EQ(rt::pictureAlignment("@t4"), rt::PictureAlignment::Center);
    EXPECT_EQ(rt::pictureAlignment("@s20"), rt::PictureAlignment::Left);
    EXPECT_EQ(rt::pictureAlignment("@p p"), rt::PictureAlignment::Left);
}

}  // namespace
