// The sectioned cow card: the sections its switches ask for, in their order,
// each under its heading (also for the second cow), a calf's performance
// records with the percentage of its dam's mass, the current lactation's
// breeding records only, and the traits block.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Texts;

// Runs vlk3a::PrintCowCardsNew on the fixture's host and checks the texts its pages hold.
// sections() goes first: it adds records with recognisable texts to the standard herd, so a text
// on a page tells which record was read. print() then fills the work rows and runs the card with
// five on/off switches, after which the tests read previews and pageTexts.
class PrintCowCardsNewTest : public cardstest::CardsTest {
  protected:
    void sections() {
        herd();
        add(dict::file::ZKS40, {{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Weaning"}});
        phase(22, 2, 200, "0.850", 96, 0, 0);  // K3's second weaning record: dam mass 0
        // Makes lactation 3 the current one for cow 10, so of the two breeding records below only
        // the one for lactation 3 belongs on her card.
        changeAnimal(10, [](dict::ZTC10Record& c) { c.LACTATIONNUMBER = 3; });
        changeAnimal(30, [](dict::ZTC10Record& c) { c.LACTATIONNUMBER = 0; });
        for (const auto& [lactation, date] : {std::pair{2, 80100}, std::pair{3, 80500}})
            add(dict::file::ZTA10, {{"A10:ANIMALNUMBER", "10"},
                                    {"A10:LACTNUMBER", std::to_string(lactation)},
                                    {"A10:CYCLEDATE", std::to_string(date)},
                                    {"A10:SIRENUMBER", "1"},
                                    {"A10:TYPEOFCYCLE", "5"},
                                    {"A10:CERTIFIEDBYWHOM", lactation == 2 ? "Earlier Vet" : "Current Vet"}});
        add(dict::file::ZTC40, {{"C40:CLASSIFICATIONNUMBER", "1"}, {"C40:ANIMALNUMBER", "10"},
                                {"C40:CLASSIFIEDBY", "Inspector Ann"}});
        // The traits block is joined from four files: classification 1 leads to trait LEG with
        // score 3, LEG gives "Legs", and LEG with score 3 gives "Good". A changed code in one row
        // breaks the chain.
        add(dict::file::ZTT10, {{"T10:TRAITCODE", "LEG"}, {"T10:DESCRIPTION", "Legs"}});
        add(dict::file::ZTT11, {{"T11:TRAITCODE", "LEG"}, {"T11:SCORECODE", "3"}, {"T11:DESCRIPTON", "Good"}});
        add(dict::file::ZTC41, {{"C41:CLASSIFICATIONNUMBER", "1"}, {"C41:TRAITCODE", "LEG"}, {"C41:SCORECODE", "3"}});
        add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", "102"}, {"C16:CALFCODE", "K3B"}, {"C16:COLOURCODE", "BLK"}});
    }
    void print(std::initializer_list<std::pair<std::uint32_t, const char*>> cows, std::array<int, 5> on) {
        // The closure holds cows and on by reference, so both must outlive its run; waiting for
        // the report before returning sees to that.
        host_.start([&] {
            cardRows(cows);
            vlk3a::PrintCowCardsNew(on[0], on[1], on[2], on[3], on[4]);
        });
        waitForReport();
    }
    // Joins the pages in order, so a check on the whole card does not depend on where a page
    // breaks.
    Texts all() const {
        Texts out;
        for (const Texts& page : pageTexts) out.insert(out.end(), page.begin(), page.end());
        return out;
    }
};

TEST_F(PrintCowCardsNewTest, TheSwitchesChooseTheSections) {
    sections();
    struct Case {
        std::array<int, 5> on;
        Texts shown, hidden;
    };
    // Switch 0 asks for the calving records, 3 for breeding and 4 for the traits; with all off the
    // cow's own particulars still print. In the calving case 378 is the mean of the intervals 381
    // and 375, and 0.0 is what a weaning record with dam mass 0 must give in place of a quotient.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {"Cow Code .:", "Birth mass .:"}, {"Calving records", "Traits", "Breeding / Flushing records"}},
        {{0, 0, 0, 0, 1}, {"Traits", "Inspector Ann", "Legs", "Good"}, {"Calving records"}},
        {{1, 0, 0, 0, 0}, {"Calving records", "K1", "K3B", "BLK", "Weaning", "50.0", "0.0", "378"}, {"Traits"}},
        {{0, 0, 0, 1, 0}, {"Breeding / Flushing records", "Current Vet", "Y", "B1"}, {"Earlier Vet"}},
    };
    for (const Case& c : cases) {
        previews.clear();
        print({{10, "C1"}}, c.on);
        ASSERT_EQ(previews, Texts{"PrintCowCardsNew"});
        const Texts texts = all();
        for (const std::string& t : c.shown) EXPECT_TRUE(has(texts, t)) << t;
        for (const std::string& t : c.hidden) EXPECT_FALSE(has(texts, t)) << t;
    }
}

TEST_F(PrintCowCardsNewTest, EachCowsFirstSectionHasItsHeading) {
    sections();
    beast(31, "H2", 1, 0, "");
    calving(110, 31, 1, day(2024, 1, 5), 1, 0, 380);
    calf(110, "K7", 2, 31);
    print({{10, "C1"}, {31, "H2"}}, {1, 0, 0, 0, 0});
    // At least two, not exactly two, since a cow's sections may run over several pages. K7 is a
    // calf of H2 alone, so finding it on the last page proves that page is hers before the heading
    // is looked for there.
    ASSERT_GE(pageTexts.size(), 2u);
    EXPECT_TRUE(has(pageTexts.front(), "Calving records"));
    EXPECT_TRUE(has(pageTexts.back(), "K7"));
    EXPECT_TRUE(has(pageTexts.back(), "Calving records"));
}

}  // namespace
