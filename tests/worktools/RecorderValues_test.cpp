// The handheld recorder's value encodings, both ways, as tables of cases.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Date.h"
#include "worktools/RecorderValues.h"

namespace {

namespace recorder = vlk06::recorder;

// Shortens the tables below; the unsigned month and day are converted to the int arguments that
// dayNumber takes.
std::int32_t day(int y, unsigned m, unsigned d) {
    return rt::dayNumber(y, static_cast<int>(m), static_cast<int>(d));
}

TEST(RecorderValues, WrittenTexts) {
    // The width given is one more than the characters kept: 8 gives 7 here, and 16 gives 15 for
    // the tag. Trailing blanks are dropped.
    EXPECT_EQ(recorder::text("ABCDEFGHIJ    ", 8), "ABCDEFG");  // IdNr: the first 7
    EXPECT_EQ(recorder::text("Bella  ", 26), "Bella");
    EXPECT_EQ(recorder::text(std::string(18, '7'), 16), std::string(15, '7'));  // Tag
    // Day 0 means no date and is written as an empty text, whereas the number 0 is written as "0".
    EXPECT_EQ(recorder::date(0), "");
    EXPECT_EQ(recorder::date(day(2009, 3, 2)), "2009-03-02");
    EXPECT_EQ(recorder::number(0), "0");
    EXPECT_EQ(recorder::number(412), "412");
    // Trailing zeros go, and the decimal point with them when nothing follows: 2.000 becomes 2.
    struct Fraction {
        const char* value;
        const char* written;
    } fractions[] = {{"3.50", "3.5"}, {"2.000", "2"}, {"0.25", "0.25"}, {"0", "0"}, {"7.5", "7.5"}};
    for (const Fraction& f : fractions)
        EXPECT_EQ(recorder::fraction(rt::Decimal::fromText(f.value)), f.written) << f.value;
    EXPECT_EQ(recorder::sex(1), "F");
    EXPECT_EQ(recorder::sex(2), "M");
    // A sex that is not filled in is written like a male.
    EXPECT_EQ(recorder::sex(0), "M");
    EXPECT_EQ(recorder::checkResult("J"), "Y");
    EXPECT_EQ(recorder::checkResult("N"), "N");
}

// The characters are taken by position, so whatever follows the tenth is ignored. Texts that are
// not a real day, such as month 13 or 30 February, give 0, the same as an empty one.
TEST(RecorderValues, DatesReadBackByTheirCharacters) {
    struct Case {
        const char* text;
        std::int32_t day;
    } cases[] = {
        {"2009-03-02", day(2009, 3, 2)},
        {"2009-03-05 00:00:00", day(2009, 3, 5)},  // no layout check
        {"1999-12-31", day(1999, 12, 31)},
        {"", 0},
        {"  ", 0},
        {"abc", 0},
        {"2009-13-02", 0},
        {"2009-02-30", 0},
        {"20x9-03-02", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(recorder::dayNumber(c.text), c.day) << '"' << c.text << '"';
    // A written date reads back as itself.
    EXPECT_EQ(recorder::dayNumber(recorder::date(day(2024, 7, 14))), day(2024, 7, 14));
}

TEST(RecorderValues, NumbersMarksAndResultsReadBack) {
    EXPECT_EQ(recorder::value("  12"), rt::Decimal(12));
    EXPECT_EQ(recorder::value("3.5"), rt::Decimal::fromText("3.5"));
    EXPECT_EQ(recorder::value("abc"), rt::Decimal(0));
    EXPECT_EQ(recorder::value(""), rt::Decimal(0));
    // The fraction is dropped, not rounded, and the result is held between 0 and the given limit:
    // -5 gives 0 and 99999999 gives 65535.
    EXPECT_EQ(recorder::whole("  412.9", 65535), 412u);
    EXPECT_EQ(recorder::whole("-5", 65535), 0u);
    EXPECT_EQ(recorder::whole("99999999", 65535), 65535u);
    // Unlike text(), this keeps the full width: 3 gives three characters.
    EXPECT_EQ(recorder::fieldText("ABCD  ", 3), "ABC");
    EXPECT_EQ(recorder::fieldText("A ", 4), "A");

    // Trailing blanks after the 0 don't matter, but a leading one does: " 0" counts as a
    // recording.
    struct Mark {
        const char* marked;
        bool taken;
    } marks[] = {{"0", false}, {"0   ", false}, {"", true}, {"1", true}, {"X", true}, {" 0", true}};
    for (const Mark& m : marks) EXPECT_EQ(recorder::isRecording(m.marked), m.taken) << '"' << m.marked << '"';

    // Only type 99 has a result. Y and J both count as confirmed and come back in the letter of
    // the language; an empty confirmation gives N.
    struct Result {
        std::int64_t type;
        const char* confirmed;
        bool afrikaans;
        const char* result;
    } results[] = {{99, "Y", false, "Y"}, {99, "Y", true, "J"},  {99, "J", false, "Y"},
                   {99, "N", true, "N"},  {99, "", false, "N"},   {2, "Y", false, ""}};
    for (const Result& r : results)
        EXPECT_EQ(recorder::checkResult(r.type, r.confirmed, r.afrikaans), r.result)
            << r.type << " " << r.confirmed << " " << r.afrikaans;
}

}  // namespace
