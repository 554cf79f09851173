// PrnUserMarks and PrintUserMarkDetail: the animals of a user mark, five across.
#include "herdlists/HerdLists.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Texts;

// Prints the animals carrying a user mark and checks how they are laid out in rows of five,
// grouped and counted. The set-up stores two marks and nine animals, two of which must stay out.
// One test asks for a single mark and rebuilds the rows from the positions on the page; the other
// leaves the mark blank and checks the group of each mark.
constexpr const char* kTitle = "Set Up User Marks Report";

class UserMarksTest : public herdliststest::HerdListsTest {
  protected:
    // The base set-up has to run first, as it prepares the files these records go into. GONE and
    // OUT carry AA like the others, so only the breeding status 9 and the class 101 can keep them
    // off the list.
    void SetUp() override {
        HerdListsTest::SetUp();
        add(dict::file::ZTU10, {{"U10:USERMARK", "AA"}, {"U10:DESCRIPTION", "Sell"}});
        add(dict::file::ZTU10, {{"U10:USERMARK", "BB"}, {"U10:DESCRIPTION", "Keep"}});
        for (int i = 1; i <= 5; ++i)
            beast(static_cast<std::uint32_t>(i), std::to_string(i).insert(0, 1, 'A'), 1, 0, "",
                  {{"C10:USERMARKCODE1", "AA"}});
        beast(6, "TWICE", 1, 0, "", {{"C10:USERMARKCODE1", "AA"}, {"C10:USERMARKCODE2", "AA"}});
        // Its AA stands in the second field, so it belongs to both groups: under BB by the first
        // field and under AA by the second.
        beast(7, "BOTH", 1, 0, "", {{"C10:USERMARKCODE1", "BB"}, {"C10:USERMARKCODE2", "AA"}});
        beast(8, "GONE", 1, 0, "", {{"C10:USERMARKCODE1", "AA"}, {"C10:BREEDINGSTATUS", "9"}});
        beast(9, "OUT", 1, 0, "", {{"C10:USERMARKCODE1", "AA"}, {"C10:ANIMALCLASS", "101"}});
    }
    void print(const char* mark) {
        Window& w = start(vlk3a::PrnUserMarks, kTitle);
        host_.type(w, "?LOC:USERMARKCODE", mark);
        host_.press(w, "?Print");
        waitForReport();
        EXPECT_FALSE(host_.isOpen(kTitle));
    }
    // The body's lines of the last preview's first page, by their height on the page.
    std::vector<Texts> rowsOfCodes() const {
        std::vector<Texts> rows;
        // A start value no item is expected to have, so the first text opens a row before
        // rows.back() is used.
        std::int32_t y = -1;
        for (const report::PageItem& item : pageItems.at(0)) {
            // Skipped items leave y alone, so lines and header or footer texts between two codes
            // do not split their row.
            if (item.kind != report::ItemKind::Text || item.band != report::BandRole::Other) continue;
            if (item.rect.y != y) rows.emplace_back();
            y = item.rect.y;
            rows.back().push_back(rt::trim(item.text));
        }
        return rows;
    }
};

TEST_F(UserMarksTest, OneMarkFiveAcrossAndCountedWithAnAnimalCarryingItTwice) {
    print("aa");
    ASSERT_EQ(previews, std::vector<std::string>{"PrintUserMarkDetail"});
    // The count is of entries, not animals: A1 to A5 make 5, BOTH 1 and TWICE 2, one for each
    // field holding AA, which gives 8. BOTH comes before TWICE although it was stored after it.
    EXPECT_EQ(rowsOfCodes(), (std::vector<Texts>{{"AA", "Sell"},
                                                 {"A1", "A2", "A3", "A4", "A5"},
                                                 {"BOTH", "TWICE", "TWICE"},
                                                 {"End of User Mark", "8", "animals listed"}}));
}

TEST_F(UserMarksTest, ABlankMarkListsEveryMarkInItsOwnGroup) {
    print("");
    const Texts texts = allTexts();
    EXPECT_EQ(between(texts, "AA", "A1"), (Texts{"AA", "Sell"}));
    EXPECT_EQ(between(texts, "BB", "none"), (Texts{"BB", "Keep", "BOTH", "End of User Mark", "1", "animals listed"}));
    for (const char* absent : {"GONE", "OUT"}) EXPECT_FALSE(has(texts, absent)) << absent;
}

}  // namespace
