// The Simdex cow index: the formula on a table of cases, the calculation
// through the headless host (count in both languages, re-run, embryo cycles,
// no formula, a failed write) and the list best first with its totals and
// its jump to a cow.
#include <gtest/gtest.h>

#include "inspections/SimdexIndex.h"
#include "inspections/Vlk07.h"
#include "shared/Globals.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;

// Works upward from the bare formula to the two windows that use its result. simdexIndex is called
// directly first. The calculation tests then store cows, an embryo cycle and the SIMD formula
// record, let Simdex write to ZTC12 and read that file back by column. The list tests put their
// own rows into ZTC12 and read what AnimalSimdex shows, so they do not depend on the calculation.
TEST(SimdexIndexTest, TheFormulaOnItsYardstick) {
    constexpr std::int32_t born = 80000;
    // With L calvings the yardstick is Y = 365 x (L - 1) + 913 days. The days from birth to last
    // calving, less 56 for each embryo cycle, give the index 200 - 100 x days / Y, cut to a whole
    // number. For two calvings Y is 1278: 1917 days give 200 - 150 = 50, and 1278 days with one
    // embryo cycle count as 1222, so 200 - 95.6 = 104.
    struct Case {
        std::uint16_t sex, lactations;
        std::int32_t born, days;  // last calving = born + days (0 days: no last calving)
        std::uint32_t embryos;
        int expected;  // -1: not stored
    } cases[] = {
        {1, 2, born, 1278, 0, 100},  // on the yardstick
        {1, 2, born, 1917, 0, 50},
        {1, 2, born, 2556, 0, -1},   // 0 is not stored
        {1, 2, born, 639, 0, 150},
        {1, 2, born, 1278 + 56, 1, 100},  // an embryo cycle gives back 56 days
        {1, 2, born, 1278, 1, 104},
        {1, 2, born, 372, 0, 170},  // 170.89 cut, not rounded
        {1, 3, born, 1643, 0, 100},  // Y = 2 x 365 + 913
        {1, 1, born, 913, 0, -1},    // one calving only
        {2, 2, born, 1278, 0, -1},   // a bull
        {1, 2, 0, 1278, 0, -1},      // no birth date
        {1, 2, born, -born, 0, -1},  // no last calving date: not indexed
        {1, 2, born, -409000, 0, -1},  // above 31999
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " days, " + std::to_string(c.lactations) + " calvings");
        // The bull and the rows without a date or a second calving would otherwise reach a
        // storable value (the bull 100, a last calving of 0 gives 6459), so their empty result
        // needs checks of its own besides the range.
        const auto index = vlk07::simdexIndex(c.sex, c.lactations, c.born, c.born + c.days, c.embryos);
        if (c.expected < 0)
            EXPECT_FALSE(index.has_value());
        else
            EXPECT_EQ(index.value_or(0), c.expected);
    }
}

class SimdexTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        GLO::CS80 = (folder_ / "ZkS80").string();
    }
    // Kept apart from herd() because Simdex stores nothing without this record, and one test needs
    // that state.
    void formula() { add(file::ZKS80, {{"CS80:INDEXCODE", "SIMD"}, {"CS80:DESCRIPTION", "Simdex"}}); }
    // Birth is fixed on day 80000 and the last calving falls the given days later, so lactations
    // and days alone decide the index: 2 and 639 give 200 - 50 = 150.
    static void calvedCow(std::uint32_t number, const char* code, std::uint16_t lactations, std::int32_t days) {
        animal(number, code, 80000);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.LACTATIONNUMBER = lactations;
            c.LASTCALVINGDATE = 80000 + days;
        });
    }
    void herd() {
        calvedCow(1, "K1", 2, 1278);       // 100
        calvedCow(2, "K2", 2, 639);        // 150
        calvedCow(3, "K3", 1, 913);        // one calving: none
        calvedCow(4, "K4", 2, 1278 + 56);  // 100 with her embryo cycle
        // Of K4's two cycles only the one of type 4 counts: 1334 - 56 = 1278 days, index 100.
        // Counting both would give 104, counting neither 95.
        add(file::ZTA10, {{"A10:ANIMALNUMBER", "4"}, {"A10:LACTNUMBER", "1"}, {"A10:TYPEOFCYCLE", "4"},
                          {"A10:CYCLEDATE", "80500"}});
        add(file::ZTA10, {{"A10:ANIMALNUMBER", "4"}, {"A10:LACTNUMBER", "1"}, {"A10:TYPEOFCYCLE", "3"},
                          {"A10:CYCLEDATE", "80400"}});
    }
    // The window closes by itself after the calculation, so a test can call this repeatedly; the
    // outcome is read from the last message box and from ZTC12.
    void calculate() {
        Window& w = start(vlk07::Simdex, "Calculate Simdex for Animals");
        host_.press(w, "?STARTCALC");
    }
    std::vector<std::string> values() const { return column(file::ZTC12, "C12:INDEXCALC"); }
};

TEST_F(SimdexTest, StartIndexesTheQualifyingCowsAndSaysHowMany) {
    formula();
    herd();
    calculate();
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.text, "Number of Animals updated 3");
    EXPECT_EQ(host.shown().back().box.caption, "Updated");
    EXPECT_FALSE(host_.isOpen("Calculate Simdex for Animals"));
    EXPECT_EQ(column(file::ZTC12, "C12:ANIMALNUMBER"), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(values(), (std::vector<std::string>{"100", "150", "100"}));
    EXPECT_EQ(column(file::ZTC12, "C12:INDEXCODE"), (std::vector<std::string>{"SIMD", "SIMD", "SIMD"}));

    // Again, in Afrikaans: the same values rewritten, the same count.
    shared::GLO().LANGUAGENO = 2;
    calculate();
    EXPECT_EQ(host.shown().back().box.text, "Getal diere bereken 3");
    EXPECT_EQ(host.shown().back().box.caption, "Bereken");
    EXPECT_EQ(values(), (std::vector<std::string>{"100", "150", "100"}));
}

TEST_F(SimdexTest, WithoutTheFormulaOrWithAFailedWriteNothingIsStored) {
    herd();
    calculate();
    EXPECT_NE(host.shown().back().box.text.find("\"SIMD\") is missing"), std::string::npos);
    EXPECT_TRUE(values().empty());

    formula();
    // The hold makes the write to ZTC12 fail although the formula is now present, so the message
    // differs from the one above.
    holdInTransaction(Access::ZTC12());
    calculate();
    EXPECT_EQ(host.shown().back().box.text.rfind("Transaction Error - ", 0), 0u);
    releaseHold();
    EXPECT_TRUE(values().empty());

    // Formula and cows are there and the hold is gone, so only Cancel keeps the file empty here.
    Window& cancelled = start(vlk07::Simdex, "Calculate Simdex for Animals");
    host_.press(cancelled, "?CANCEL");
    EXPECT_TRUE(values().empty());
}

TEST_F(SimdexTest, TheListShowsTheBestFirstWithCountAverageAndFind) {
    formula();
    for (auto [number, code, value] : {std::tuple{1u, "K1", "80"}, std::tuple{2u, "K2", "120"},
                                       std::tuple{3u, "K3", "101"}}) {
        animal(number, code);
        add(file::ZTC12, {{"C12:ANIMALNUMBER", std::to_string(number)}, {"C12:INDEXCODE", "SIMD"},
                          {"C12:INDEXCALC", value}});
    }
    // A row of another index code for the same cow must stay out: with it the count would be 4,
    // the average 325 and K1 would come first.
    add(file::ZTC12, {{"C12:ANIMALNUMBER", "1"}, {"C12:INDEXCODE", "OWN"}, {"C12:INDEXCALC", "999"}});
    Window& w = start(vlk07::AnimalSimdex, "Animal Simdex");
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"K2", "K3", "K1"}));
    EXPECT_EQ(shown(w, 1, "?LIST"), (std::vector<std::string>{"120", "101", "80"}));
    EXPECT_EQ(host_.screen(w, "?LOC:COUNT"), "3");
    EXPECT_EQ(host_.screen(w, "?LOC:AVERAGEINDEX"), "100");  // 301 / 3, cut
    // Lower case finds the cow too, and K1 with the lowest index stands in row 3.
    host_.type(w, "?LOC:ANIMALCODE", "k1");
    EXPECT_EQ(host_.selection(w, "?LIST"), 3);
    host_.type(w, "?LOC:ANIMALCODE", "NOBODY");  // not found: only the focus moves
    EXPECT_EQ(host_.selection(w, "?LIST"), 3);
    host_.press(w, "?CLOSE");
}

TEST_F(SimdexTest, AnEmptyListAveragesZero) {
    Window& w = start(vlk07::AnimalSimdex, "Animal Simdex");
    EXPECT_TRUE(host_.rows(w, "?LIST").empty());
    EXPECT_EQ(host_.screen(w, "?LOC:COUNT"), "0");
    // With no rows there is nothing to divide by, and the average must still show 0.
    EXPECT_EQ(host_.screen(w, "?LOC:AVERAGEINDEX"), "0");
    host_.press(w, "?CLOSE");
}

}  // namespace
