// The cow card: the calves' left-herd codes, the retained share over the
// calves whose fate is known, one line per left-herd reason, the dam
// percentage over the calves with both masses, and the national-scheme
// breeding values only when asked for and only for a cow with calves.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "platform/classlib/WindowRequests.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Texts;

class PrintCowCardsTest : public cardstest::CardsTest {
  protected:
    int print(std::initializer_list<std::pair<std::uint32_t, const char*>> cows, std::uint8_t withValues) {
        int answer = -1;
        host_.start([&] {
            cardRows(cows);
            vlk3a::PrintCowCards(withValues);
            answer = classlib::GlobalResponse();
        });
        waitForReport();
        return answer;
    }
    static void values(std::uint32_t animal) {
        add(dict::file::ZTB90, {{"B90:ANIMALNUMBER", std::to_string(animal)},
                                {"B90:DATE", std::to_string(day(2024, 3, 1))},
                                {"B90:BIRTHDIRECT", "1.5"},
                                {"B90:BIRTHDIRECTACC", "72"},
                                {"B90:BODYLENGTH", "-0.25"}});
    }
};

TEST_F(PrintCowCardsTest, DepartedCalvesRetainedShareAndDamPercentage) {
    herd();
    EXPECT_EQ(print({{10, "C1"}}, 0), 1);
    ASSERT_EQ(previews, Texts{"PrintCowCards"});
    ASSERT_EQ(pageTexts.size(), 1u);
    const Texts& page = pageTexts[0];
    for (const char* text : {"Cow Card", "Cow Code .:", "LeftH", "Retained", "Left Herd Descriptions", "Sold"})
        EXPECT_TRUE(has(page, text)) << text;
    const Texts k2a = between(page, "K2A", "K2B");
    EXPECT_TRUE(has(k2a, "SOLD"));
    // K1 30 of 400, K3 35 of 500: 7.5 and 7.0 each, 65 of 900 together; the
    // twins' birth masses have no cow mass and stay out of the quotient.
    EXPECT_TRUE(has(page, "7.5"));
    EXPECT_TRUE(has(page, "7.0"));
    EXPECT_TRUE(has(page, "7.2"));
    // Two retained of the three calves on file; the one reason has them all.
    const Texts totals = between(page, "Averages", "Left Herd Descriptions");
    EXPECT_TRUE(has(totals, "66.7"));
    EXPECT_TRUE(has(between(page, "Left Herd Descriptions", "~"), "100.0"));
    EXPECT_FALSE(has(page, "Breeding values for C1 as on 01/03/2024"));
}

TEST_F(PrintCowCardsTest, BreedingValuesOnlyWhenAskedAndOnlyForACowWithCalves) {
    herd();
    values(10);
    values(30);
    for (int language : {1, 2}) {
        shared::GLO().LANGUAGENO = language;
        EXPECT_EQ(print({{10, "C1"}, {30, "H1"}}, 1), 1);
        ASSERT_EQ(pageTexts.size(), 2u);
        EXPECT_TRUE(has(pageTexts[0], language == 2 ? "Teelwaardes vir C1 soos op 01/03/2024"
                                                    : "Breeding values for C1 as on 01/03/2024"));
        EXPECT_TRUE(has(pageTexts[0], "1.50"));
        EXPECT_TRUE(has(pageTexts[0], "72"));
        EXPECT_TRUE(has(pageTexts[0], "-0.25"));
        EXPECT_TRUE(has(pageTexts[0], language == 2 ? "Koeikaart" : "Cow Card"));
        EXPECT_FALSE(has(pageTexts[1], "1.50"));
        EXPECT_FALSE(has(pageTexts[1], "Brth Dir"));
    }
}

}  // namespace
