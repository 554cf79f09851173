// The cow cards with the calves' breeding values (national scheme and
// BreedPlan) and the cow card with BreedPlan values: every calf row with its
// calving's data, values only where the calf has them, the cow's own values
// last, and nothing of the previous cow.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "platform/classlib/WindowRequests.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Texts;

// A test stores its records first and prints afterwards. print() returns only when the report is
// done, so previews and pageTexts can be read straight after it.
class ProgenyValuesCardsTest : public cardstest::CardsTest {
  protected:
    template <class Print>
    void print(std::initializer_list<std::pair<std::uint32_t, const char*>> cows, Print report) {
        // The lambda borrows cows and report by reference, so print() has to stay in
        // waitForReport() until the report has ended; returning earlier would leave both dangling.
        host_.start([&] {
            cardRows(cows);
            report();
        });
        waitForReport();
    }
    static void national(std::uint32_t animal, const char* birthDirect) {
        add(dict::file::ZTB90, {{"B90:ANIMALNUMBER", std::to_string(animal)},
                                {"B90:DATE", std::to_string(day(2024, 3, 1))},
                                {"B90:BIRTHDIRECT", birthDirect},
                                {"B90:BIRTHDIRECTACC", "55"}});
    }
    // The days-to-calving value is the same for every animal, so a test tells animals apart by the
    // birth weight it passes in.
    static void groupRun(std::uint32_t animal, const char* birthWeight) {
        add(dict::file::ZTB91, {{"B91:ANIMALNUMBER", std::to_string(animal)},
                                {"B91:ANALYSISDATE", std::to_string(day(2024, 2, 1))},
                                {"B91:BIRTHWEIGHTEBV", birthWeight},
                                {"B91:DAYSTOCALVINGEBV", "-1.2"}});
    }
};

TEST_F(ProgenyValuesCardsTest, NationalValuesOfEachCalfThenTheCows) {
    herd();
    // Only K1 and the cow get values. The other calves and H1 stay without, which is what the
    // blank-row checks below rely on.
    national(20, "1.25");  // K1
    national(10, "0.75");  // the cow
    // H1 is printed second on purpose: whatever the report fails to clear after C1 would turn up
    // on her page.
    print({{10, "C1"}, {30, "H1"}}, [] { vlk3a::PrintIntergisCowCards(); });
    ASSERT_EQ(previews, Texts{"PrintIntergisCowCards"});
    ASSERT_EQ(pageTexts.size(), 2u);
    const Texts& cow = pageTexts[0];
    // Twins: both rows carry the calving's date, period and sire.
    const Texts twins = between(cow, "K2A", "K3");
    EXPECT_EQ(std::count(twins.begin(), twins.end(), "01/05/2021"), 2);
    EXPECT_EQ(std::count(twins.begin(), twins.end(), "381"), 2);
    EXPECT_EQ(std::count(twins.begin(), twins.end(), "B1"), 2);
    EXPECT_FALSE(has(twins, "01/03/2024"));  // no values, no test date
    const Texts k1 = between(cow, "K1", "K2A");
    EXPECT_TRUE(has(k1, "1.25"));
    EXPECT_TRUE(has(k1, "01/03/2024"));
    EXPECT_TRUE(has(cow, "Breeding values for C1 as on 01/03/2024"));
    EXPECT_TRUE(has(cow, "0.75"));
    // H1 has no stored values of her own, so besides C1's calf and figures, the heading for own
    // values and the averages must be missing too.
    for (const char* text : {"K1", "1.25", "Breeding values for H1 as on 01/03/2024", "Averages"})
        EXPECT_FALSE(has(pageTexts[1], text)) << text;
}

TEST_F(ProgenyValuesCardsTest, BreedPlanValuesOfTheRunOnly) {
    herd();
    groupRun(22, "3.1");  // K3
    groupRun(10, "2.9");  // the cow
    // Each flag is compared with has() through EXPECT_EQ, so one loop checks presence as well as
    // absence.
    struct Case {
        int run;
        bool calfRows;
        bool values;
    };
    // Run 1 prints the calf rows with values, run 2 the same rows without them, and run 0 no calf
    // rows at all. The column heading DayToClf stays in all three.
    for (const Case& c : {Case{1, true, true}, Case{2, true, false}, Case{0, false, false}}) {
        print({{10, "C1"}}, [&c] { vlk3a::PrintBreedPlanCowCards(static_cast<std::uint8_t>(c.run)); });
        ASSERT_EQ(pageTexts.size(), 1u) << c.run;
        const Texts& page = pageTexts[0];
        EXPECT_EQ(has(page, "K3"), c.calfRows) << c.run;
        EXPECT_EQ(has(page, "3.1"), c.values) << c.run;
        EXPECT_EQ(has(page, "-1.2"), c.values) << c.run;
        EXPECT_EQ(has(page, "Breeding values for C1 as on 01/02/2024"), c.values) << c.run;
        EXPECT_TRUE(has(page, "DayToClf")) << c.run;
    }
}

TEST_F(ProgenyValuesCardsTest, TheBreedPlanCowCardEndsWithHerValuesAfterOneLinePerReason) {
    herd();
    groupRun(10, "2.9");
    // K4 is the second sold calf of C1. A card that wrote a line for each calf instead of each
    // reason would show "Sold" twice.
    beast(23, "K4", 1, 1, "C1", {{"C10:BREEDINGSTATUS", "9"}});
    add(dict::file::ZTC90, {{"C90:ANIMALNUMBER", "23"}, {"C90:ANIMALCODE", "K4"}, {"C90:LEFTHERDCODE", "SOLD"}});
    // Number 103 ties the two calls together: it makes K4 a calf of this calving of animal 10.
    calving(103, 10, 4, day(2023, 5, 1), 1, 355, 0);
    calf(103, "K4", 1, 0);
    for (int run : {1, 0}) {
        print({{10, "C1"}}, [run] { vlk3a::PrintBpKoeiCowCards(static_cast<std::uint8_t>(run)); });
        ASSERT_EQ(previews.back(), "PrintBpKoeiCowCards");
        const Texts& page = pageTexts.at(0);
        EXPECT_EQ(std::count(page.begin(), page.end(), "Sold"), 1);  // two calves, one reason
        EXPECT_FALSE(has(page, "100.0"));                            // no shares
        EXPECT_FALSE(has(page, "% of Dam mass (440) .:"));           // no second line
        EXPECT_EQ(has(page, "2.9"), run == 1);
        if (run == 1) {
            // The positions follow the order of the texts on the page. find() returns end() for a
            // text that is absent, so the comparison means something only for run 1, where the
            // heading is printed.
            const auto sold = std::find(page.begin(), page.end(), "Sold");
            const auto values = std::find(page.begin(), page.end(), "Breeding values for C1 as on 01/02/2024");
            EXPECT_LT(sold - page.begin(), values - page.begin());
        }
    }
}

}  // namespace
