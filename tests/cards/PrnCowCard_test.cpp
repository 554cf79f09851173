// The cow-card set-up: females only, the option boxes' enabling as a table,
// and which card the options print, with which run.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Texts;
using classlib::Window;

// Drives the cow-card set-up window through its controls and checks what it lists, which boxes it
// disables and which report it starts. Each test opens the window with open() after herd() has
// filled the files. The printing test also stores two sets of breeding values, so that a number on
// the page reveals which set the chosen options read.
class PrnCowCardTest : public cardstest::CardsTest {
  protected:
    Window& open() { return start(vlk3a::PrnCowCard, "Print Cow Cards"); }
    // Any file other than ZTB91 gets the B92 prefix. Both rows are for animal 10 with the same
    // date and accuracy, so only the birth weight tells them apart.
    static void breedPlan(int file, const char* birthWeight) {
        const std::string prefix = file == dict::file::ZTB91 ? "B91:" : "B92:";
        add(file, {{prefix + "ANIMALNUMBER", "10"},
                   {prefix + "ANALYSISDATE", std::to_string(day(2024, 2, 1))},
                   {prefix + "BIRTHWEIGHTEBV", birthWeight},
                   {prefix + "BIRTHWEIGHTACC", "61"}});
    }
};

TEST_F(PrnCowCardTest, TheFemalesAreListedAndTheBoxesExcludeEachOther) {
    herd();
    Window& w = open();
    EXPECT_EQ(shown(w, 1, "?LIST"), (Texts{"C1", "D1", "DD", "H1", "K2A", "K3", "SD"}));
    // The clicks build on one another in the same window, so the order of the cases matters: the
    // second ?LOC:BLUP click unticks the box and frees the other three, and the last ?LOC:GROUP
    // click frees ?LOC:INTERIM again.
    struct Case {
        const char* click;
        Texts disabled;
    };
    // Clicks in turn, each followed by the boxes then disabled.
    const Case cases[] = {
        {"?LOC:BLUP", {"?LOC:BLUP:2", "?LOC:GROUP", "?LOC:INTERIM"}},
        {"?LOC:BLUP", {}},
        {"?LOC:BLUP:2", {"?LOC:BLUP"}},
        {"?LOC:GROUP", {"?LOC:BLUP", "?LOC:INTERIM"}},
        {"?LOC:VALUES:2", {"?LOC:BLUP", "?LOC:INTERIM", "?LOC:VALUES"}},
        {"?LOC:GROUP", {"?LOC:BLUP", "?LOC:VALUES"}},
    };
    // The disabled boxes are gathered in this order and compared as a list, so the expected texts
    // above must keep to it.
    const Texts boxes = {"?LOC:BLUP", "?LOC:BLUP:2", "?LOC:GROUP", "?LOC:INTERIM", "?LOC:VALUES", "?LOC:VALUES:2"};
    for (const Case& c : cases) {
        host_.press(w, c.click);
        Texts disabled;
        for (const std::string& b : boxes)
            if (!host_.enabled(w, b)) disabled.push_back(b);
        EXPECT_EQ(disabled, c.disabled) << c.click;
    }
    host_.press(w, "?CANCEL");
}

TEST_F(PrnCowCardTest, TheOptionsChooseTheCardAndTheRun) {
    herd();
    breedPlan(dict::file::ZTB91, "2.5");
    breedPlan(dict::file::ZTB92, "3.7");
    struct Case {
        Texts clicks;
        const char* report;  // nullptr: nothing printed
        const char* shows;
    };
    // GROUP reads the ZTB91 row (2.5) and INTERIM the ZTB92 row (3.7). VALUES:2 changes which card
    // is printed: with BLUP:2 and INTERIM, PrintBpKoeiCowCards becomes PrintBreedPlanCowCards. On
    // its own VALUES:2 prints nothing.
    const Case cases[] = {
        {{}, "PrintCowCards", "LeftH"},
        {{"?LOC:BLUP"}, "PrintCowCards", "LeftH"},
        {{"?LOC:BLUP:2", "?LOC:GROUP"}, "PrintBpKoeiCowCards", "2.5"},
        {{"?LOC:BLUP:2", "?LOC:INTERIM"}, "PrintBpKoeiCowCards", "3.7"},
        {{"?LOC:VALUES:2"}, nullptr, ""},
        {{"?LOC:VALUES:2", "?LOC:BLUP"}, "PrintIntergisCowCards", "Test date"},
        {{"?LOC:VALUES:2", "?LOC:BLUP:2", "?LOC:INTERIM"}, "PrintBreedPlanCowCards", "3.7"},
    };
    for (const Case& c : cases) {
        previews.clear();
        pageTexts.clear();
        // A new window for each case, because a press flips a box: the clicks listed give the
        // intended options only when the boxes start unticked.
        Window& w = open();
        host_.doubleClick(w, "?LIST", 1);  // C1
        for (const std::string& click : c.clicks) host_.press(w, click);
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_FALSE(host_.isOpen("Print Cow Cards"));
        // The window must close even when nothing is printed; there is then no page to look at, so
        // the page checks are skipped.
        if (!c.report) {
            EXPECT_TRUE(previews.empty());
            continue;
        }
        ASSERT_EQ(previews, Texts{c.report}) << c.report;
        ASSERT_EQ(pageTexts.size(), 1u);
        EXPECT_TRUE(has(pageTexts[0], c.shows)) << c.report << " " << c.shows;
    }
}

}  // namespace
