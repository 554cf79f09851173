// PrnBlupReport and the breeding-value lists of the tagged animals.
#include "herdlists/HerdLists.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Exercises the window that tags animals for the breeding-value reports and the choice of report
// made by its boxes. Tags live in the animals' own records as mark 1, so the tests read them back
// from the file after each button. Printing takes the tagged animals and the values of the chosen
// system: ZTB90 rows for the Intergis report, ZTB91 rows for the BreedPlan one. An animal must
// therefore be tagged before Print is pressed.
constexpr const char* kTitle = "Print Breeding values";

class BreedingValuesTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        beast(1, "A1", 1, 0, "");
        beast(2, "A2", 1, 0, "", {{"C10:MARKRECORD", "2"}});  // another list's mark, not a tag
        beast(3, "GONE", 1, 0, "", {{"C10:BREEDINGSTATUS", "9"}});
        // GONE gets the same values as A1, so her absence from the print cannot be put down to
        // missing data.
        for (std::uint32_t animal : {1u, 3u})
            add(dict::file::ZTB90, {{"B90:ANIMALNUMBER", std::to_string(animal)},
                                    {"B90:DATE", std::to_string(day(2024, 1, 1))},
                                    {"B90:BIRTHDIRECT", "-1.25"},
                                    {"B90:BIRTHDIRECTACC", "55"},
                                    {"B90:BODYLENGTH", "3.5"}});
        add(dict::file::ZTB91, {{"B91:ANIMALNUMBER", "1"}, {"B91:ANALYSISDATE", std::to_string(day(2024, 2, 1))},
                                {"B91:BIRTHWEIGHTEBV", "+2.1"}, {"B91:BIRTHWEIGHTACC", "61"}});
    }
    // Reads all three animals, the departed one included, though the window does not list her; no
    // mark reads as an empty text.
    static std::vector<std::string> marks() { return column(dict::file::ZTC10, "C10:MARKRECORD"); }
};

TEST_F(BreedingValuesTest, SelectAllTagsTheListedAnimalsAndClearAllOnlyTags) {
    Window& w = start(vlk3a::PrnBlupReport, kTitle);
    EXPECT_EQ(shown(w, 1, "?List"), (std::vector<std::string>{"A1", "A2"}));
    host_.press(w, "?SELECTALL");
    // A2's mark 2 is overwritten by the tag.
    EXPECT_EQ(marks(), (std::vector<std::string>{"1", "1", ""}));  // the departed animal not tagged
    host_.press(w, "?CLEARALL");
    EXPECT_EQ(marks(), (std::vector<std::string>{"", "", ""}));
    // Acts on the selected row, which is the first, A1, when nothing else was picked.
    host_.press(w, "?TOGGLEONE");
    EXPECT_EQ(marks(), (std::vector<std::string>{"1", "", ""}));
    host_.press(w, "?CANCEL");
}

TEST_F(BreedingValuesTest, TheBoxesExcludeEachOtherAndPrintWithoutOneGivesIntergis) {
    Window& w = start(vlk3a::PrnBlupReport, kTitle);
    host_.press(w, "?LOC:INTERGIS");
    EXPECT_FALSE(host_.enabled(w, "?LOC:BREEDPLAN"));
    EXPECT_FALSE(host_.enabled(w, "?LOC:GROUP"));
    // A second press unticks the box; while it is ticked, the group box is disabled.
    host_.press(w, "?LOC:INTERGIS");
    host_.press(w, "?LOC:GROUP");
    EXPECT_FALSE(host_.enabled(w, "?LOC:INTERIM"));
    // The exclusion is not mutual here: Intergis disables the group box, but the group box leaves
    // Intergis enabled.
    EXPECT_TRUE(host_.enabled(w, "?LOC:INTERGIS"));
    // Unticked again, so that Print runs with no box at all.
    host_.press(w, "?LOC:GROUP");
    host_.press(w, "?TOGGLEONE");  // A1
    host_.press(w, "?PRINT");
    waitForReport();
    EXPECT_FALSE(host_.isOpen(kTitle));
    ASSERT_EQ(previews, std::vector<std::string>{"PrintBlupReport"});
    const Texts texts = allTexts();
    EXPECT_FALSE(has(texts, "GONE"));  // has values, but is not tagged
    EXPECT_TRUE(has(texts, "-1.25"));
    // Stored as 3.5 and printed with two decimals.
    EXPECT_TRUE(has(texts, "3.50"));
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "1", "animals listed"}));
}

TEST_F(BreedingValuesTest, TheBreedPlanGroupRunOfTheTaggedAnimals) {
    Window& w = start(vlk3a::PrnBlupReport, kTitle);
    host_.press(w, "?LOC:BREEDPLAN");
    // BreedPlan, unlike Intergis, goes together with the group box, and the pair selects the group
    // report.
    host_.press(w, "?LOC:GROUP");
    host_.press(w, "?TOGGLEONE");
    host_.press(w, "?PRINT");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintBreedPlanGroupReport"});
    // These two values exist only in A1's ZTB91 row; the ZTB90 row has an accuracy of 55.
    EXPECT_TRUE(has(allTexts(), "+2.1"));
    EXPECT_TRUE(has(allTexts(), "61"));
}

}  // namespace
