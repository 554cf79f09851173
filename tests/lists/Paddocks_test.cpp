// The paddock reports: the paddock list with its periods and their yields,
// the animals now in each paddock of a range, and the range's summary.
#include "lists/Vlk03.h"
#include "platform/runtime/Picture.h"
#include "shared/PaddockYields.h"
#include "tests/lists/ListsTest.h"

namespace {

using classlib::Window;
using liststest::Fields;
using liststest::Texts;

// One period given to shared::periodYield and the yields expected of it, compared as text without
// trailing zeros: 48, not 48.000.
struct YieldCase {
    const char* units;
    std::int32_t dateIn, dateOut;
    std::uint32_t massIn, massOut;
    const char* total;
    const char* perUnit;
    const char* perDay;
};

// The total is mass out less mass in; per unit divides it by the units to three decimals, per day
// by the days between the dates to two. The first case gives 5600 - 5000 = 600, 600 / 12.5 = 48
// and 600 / 30 = 20; the second 1000 / 3 = 333.333 and 1000 / 7 = 142.86.
TEST(PaddockYields, TheGroupsGainInTotalPerUnitAndPerDay) {
    const YieldCase cases[] = {
        {"12.5", 1, 31, 5000, 5600, "600", "48", "20"},
        {"3", 1, 8, 0, 1000, "1000", "333.333", "142.86"},
        {"0", 1, 31, 5000, 5600, "600", "0", "20"},       // no units: 0 per unit
        {"10", 5, 5, 5000, 5600, "600", "60", "0"},       // out on the day in: 0 a day
        {"10", 1, 11, 5600, 5000, "-600", "-60", "-60"},  // a loss is negative
        {"10", 1, 11, 5000, 0, "0", "0", "0"},            // not weighed out
    };
    for (const YieldCase& c : cases) {
        SCOPED_TRACE(c.total);
        const shared::PeriodYield y =
            shared::periodYield(rt::Decimal::fromText(c.units), c.dateIn, c.dateOut, c.massIn, c.massOut);
        EXPECT_EQ(y.total.toString(), c.total);
        EXPECT_EQ(y.perUnit.toString(), c.perUnit);
        EXPECT_EQ(y.perDay.toString(), c.perDay);
    }
}

class PaddocksTest : public liststest::ListsTest {
  protected:
    static void paddock(const std::string& code, const std::string& units) {
        add(dict::file::ZTP60, {{"P60:PADDOCKCODE", code}, {"P60:DESCRIPTION", "Camp " + code},
                                {"P60:PADDOCKUNITS", units}, {"P60:UNITDESCRIPTION", "ha"}});
    }
    // Twenty animals come in, and 20 go out only when massOut is not 0. A period whose animals and
    // mass out disagree must be added by hand, as the summary test does.
    static void period(const std::string& code, std::int32_t in, std::int32_t out, int massIn, int massOut) {
        add(dict::file::ZTP61, {{"P61:PADDOCKCODE", code}, {"P61:DATEIN", std::to_string(in)},
                                {"P61:DATEOUT", std::to_string(out)}, {"P61:NUMBEROFANIMALS", "20"},
                                {"P61:ANIMALSOUT", massOut ? "20" : "0"}, {"P61:MASSIN", std::to_string(massIn)},
                                {"P61:MASSOUT", std::to_string(massOut)}});
    }
};

// The paddocks are added as P2, P1, KAMP1 but print by code, so the look-ups can run from P1 to P2
// and from P2's first period to the end of the report.
TEST_F(PaddocksTest, EachPaddockOnceWithItsPeriodsAndAPaddockWithoutPeriodsAlone) {
    paddock("P2", "12.5");
    paddock("P1", "0");
    paddock("KAMP1", "3");  // a code of five capitals has the room up to the description
    const std::int32_t d = day(2024, 1, 1);
    period("P2", d + 30, d + 60, 5000, 0);
    period("P2", d, d + 30, 5000, 5600);
    period("P2", d + 60, d + 90, 5600, 5500);
    print(vlk03::PrintPaddocks);
    ASSERT_EQ(previews, std::vector<std::string>{"PrintPaddocks"});
    const Texts texts = allTexts();
    const std::string in1 = rt::format(std::int64_t{d}, "@d17");
    // P1 has no periods: its header, then straight on to P2's.
    EXPECT_EQ(between(texts, "P1", "P2").size(), 13u) << "four header fields and nine period headings only";
    const Texts p2 = between(texts, in1, "End of Report");
    // Nine texts make one period's row: date, animals and mass in, the same for out, then 5600 -
    // 5000 = 600, 600 / 12.5 = 48 and 600 / 30 days = 20.
    EXPECT_EQ(Texts(p2.begin(), p2.begin() + 9),
              (Texts{in1, "20", "5000", rt::format(std::int64_t{d + 30}, "@d17"), "20", "5600", "600.000",
                     "48.000", "20.00"}));
    // The period not weighed out: mass out and yields blank.
    EXPECT_TRUE(has(texts, "-100.000"));
    // The last period loses 100 in 30 days on 12.5 units: -100 / 12.5 = -8 and -100 / 30 = -3.33.
    EXPECT_TRUE(has(texts, "-8.000"));
    EXPECT_TRUE(has(texts, "-3.33"));
    // No text reads "none", so the slice runs to the last text. Paddocks without periods count
    // too.
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "3", "paddocks listed"}));
    EXPECT_EQ(clippedTexts(), Texts{});
}

TEST_F(PaddocksTest, AnEmptyPaddockFileSaysNoRecords) {
    print(vlk03::PrintPaddocks);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions().back(), "No Records");
}

// Three paddocks, animals in the first and the third: two groups whose
// footers add up to the grand totals; departed and class-101 animals left out.
TEST_F(PaddocksTest, TheAnimalsInEachPaddockWithItsCountAndMass) {
    paddock("A1", "10");
    paddock("A2", "10");
    paddock("A3", "10");
    paddock("B1", "10");
    const auto in = [](std::uint32_t number, const char* code, const char* paddockCode, int mass, Fields more = {}) {
        more.push_back({"C10:PADDOCKCODE", paddockCode});
        more.push_back({"C10:HISTORYANIMALCODE", code});
        more.push_back({"C10:LASTMASS", std::to_string(mass)});
        beast(number, code, 1, 0, "", more);
    };
    in(1, "K1", "A1", 300, {{"C10:LASTCONDITIONSCORE", "3.5"}});
    in(2, "K2", "A1", 250);
    in(3, "K3", "A3", 0);
    // The paddock code is stored in lower case, yet K4 must join K3 under A3.
    in(4, "K4", "a3", 410);
    // A2 holds only K5 and K6, both left out, so it prints no header and is not among the paddocks
    // counted.
    in(5, "K5", "A2", 500, {{"C10:BREEDINGSTATUS", "9"}});
    in(6, "K6", "A2", 500, {{"C10:ANIMALCLASS", "101"}});
    in(7, "K7", "B1", 380);
    Window& w = start(vlk03::PrnPaddockAnimals, "Print Paddock Animals");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMPADDOCK"), "A1");
    EXPECT_EQ(host_.screen(w, "?LOC:TOPADDOCK"), "B1");
    // Narrowing the range from the proposed A1 to B1 drops B1 and its animal K7.
    host_.type(w, "?LOC:TOPADDOCK", "a3");
    EXPECT_EQ(host_.screen(w, "?LOC:TODESC"), "Camp A3");
    host_.press(w, "?PRINT");
    waitForReport();
    EXPECT_FALSE(host_.isOpen("Print Paddock Animals"));
    ASSERT_EQ(previews, std::vector<std::string>{"PrintPaddockAnimals"});
    const Texts texts = allTexts();
    EXPECT_FALSE(has(texts, "K5"));
    EXPECT_FALSE(has(texts, "K6"));
    EXPECT_FALSE(has(texts, "K7"));
    EXPECT_FALSE(has(texts, "Camp A2"));
    // The footer adds 300 + 250 = 550; K2, given no condition score, prints 0.0.
    EXPECT_EQ(between(texts, "K1", "A3"),
              (Texts{"K1", "300", "3.5", "____________________", "K2", "250", "0.0", "____________________",
                     "End of Paddock", "2", "animals listed", "Total mass for paddock .:", "550"}));
    // K3 counts as an animal although its mass is 0. The grand totals add the two footers: 2 + 2 =
    // 4 animals and 550 + 410 = 960.
    EXPECT_EQ(between(texts, "K3", "none"),
              (Texts{"K3", "0", "0.0", "____________________", "K4", "410", "0.0", "____________________",
                     "End of Paddock", "2", "animals listed", "Total mass for paddock .:", "410", "End of Report",
                     "2", "paddocks listed", "4", "animals listed", "Total mass .:", "960"}));
    EXPECT_EQ(dict::Access::ZTW50().Records(), 0);
}

// Summarized: every period of the range, also of a paddock without animals;
// the work file untouched.
TEST_F(PaddocksTest, TheSummaryGivesKilogramsAndYieldsPerUnitAndPerUnitADay) {
    paddock("A1", "10");
    paddock("A2", "0");
    paddock("B1", "10");
    period("A1", 100, 120, 4000, 4400);  // 20 animals out
    // A mass out with no animals out, which period() cannot make.
    add(dict::file::ZTP61, {{"P61:PADDOCKCODE", "A1"}, {"P61:DATEIN", "130"}, {"P61:DATEOUT", "140"},
                            {"P61:ANIMALSOUT", "0"}, {"P61:MASSIN", "4000"}, {"P61:MASSOUT", "4400"}});
    // The reverse: 20 animals out, but no mass out.
    add(dict::file::ZTP61, {{"P61:PADDOCKCODE", "A1"}, {"P61:DATEIN", "150"}, {"P61:DATEOUT", "160"},
                            {"P61:ANIMALSOUT", "20"}, {"P61:MASSIN", "4000"}, {"P61:MASSOUT", "0"}});
    period("A2", 100, 120, 4000, 4400);
    period("B1", 100, 120, 4000, 4400);
    Window& w = start(vlk03::PrnPaddockAnimals, "Print Paddock Animals");
    host_.type(w, "?LOC:TOPADDOCK", "A2");
    host_.press(w, "?LOC:SUMMARY");
    host_.press(w, "?PRINT");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintPaddockSummary"});
    const Texts texts = allTexts();
    EXPECT_FALSE(has(texts, "Camp B1"));
    const std::string day100 = rt::format(std::int64_t{100}, "@d17");
    const Texts a1 = between(texts, "Camp A1", "Camp A2");
    // Three header texts precede the periods' nine each, so rows start at 3, 12 and 21 and end
    // with their yields. Here 400 / 10 units = 40 and 40 / 20 days = 2; this last figure is per
    // unit as well as per day, unlike the paddock list's.
    EXPECT_EQ(Texts(a1.begin() + 3, a1.begin() + 12),
              (Texts{day100, "20", "4000", rt::format(std::int64_t{120}, "@d17"), "20", "4400", "400", "40.000",
                     "2.000"}));
    // Animals out 0: the kilograms alone; mass out 0: no yield at all.
    EXPECT_EQ(Texts(a1.begin() + 18, a1.begin() + 21), (Texts{"400", "0.000", "0.000"}));
    EXPECT_EQ(Texts(a1.begin() + 27, a1.begin() + 30), (Texts{"0", "0.000", "0.000"}));
    // No units: 0 per unit and per day.
    const Texts a2 = between(texts, "Camp A2", "End of Report");
    // The masses and dates are those of A1's first period, so the zeros come from the units alone.
    EXPECT_EQ(Texts(a2.end() - 3, a2.end()), (Texts{"400", "0.000", "0.000"}));
    EXPECT_EQ(dict::Access::ZTW50().Records(), 0);
}

}  // namespace
