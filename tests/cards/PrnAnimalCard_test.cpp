// The animal-card tag list: every animal listed, a tag flipped by Toggle One
// or a double click and written at once, Select All and Clear All, Print
// printing the tagged animals only, and the work file empty however the
// window closes.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Texts;
using classlib::Window;

class PrnAnimalCardTest : public cardstest::CardsTest {
  protected:
    Window& open() {
        return start(vlk3a::PrnAnimalCard, "Print Animal Cards", 0, {},
                     [this] { rowsLeft = dict::Access::ZTW50().Records(); });
    }
    long rowsLeft = -1;
};

TEST_F(PrnAnimalCardTest, PrintPrintsTheTaggedAnimalsOnly) {
    herd();
    Window& w = open();
    EXPECT_EQ(shown(w, 1, "?LIST"),
              (Texts{"B1", "C1", "D1", "DD", "DDS", "DS", "DSS", "H1", "K1", "K2A", "K3", "S1"}));
    host_.doubleClick(w, "?LIST", 1);   // B1
    host_.pick(w, "?LIST", 10);         // K2A, departed
    host_.press(w, "?TOGGLEONE");
    host_.doubleClick(w, "?LIST", 2);   // C1 on
    host_.doubleClick(w, "?LIST", 2);   // and off again
    host_.press(w, "?PRINT");
    waitForReport();
    ASSERT_EQ(previews, Texts{"PrintAnimalCards"});
    ASSERT_EQ(pageTexts.size(), 2u);
    EXPECT_TRUE(has(pageTexts[0], "B1"));
    EXPECT_TRUE(has(pageTexts[1], "K2A"));
    EXPECT_TRUE(has(pageTexts[1], "Sold"));
    EXPECT_FALSE(host_.isOpen("Print Animal Cards"));
    EXPECT_EQ(rowsLeft, 0);
}

TEST_F(PrnAnimalCardTest, NothingTaggedOrCancelledPrintsNothingAndLeavesTheWorkFileEmpty) {
    herd();
    for (const char* way : {"?PRINT", "?CANCEL"}) {
        Window& w = open();
        host_.press(w, "?SELECTALL");
        host_.press(w, "?CLEARALL");
        if (std::string(way) == "?CANCEL") host_.press(w, "?SELECTALL");
        host_.press(w, way);
        waitForReport();
        EXPECT_TRUE(previews.empty()) << way;
        EXPECT_FALSE(host_.isOpen("Print Animal Cards")) << way;
        EXPECT_EQ(rowsLeft, 0) << way;
    }
}

}  // namespace
