// ListG11, PrintG11 and SelectBreedingGroups: the breeding groups with their animals.
#include "herdlists/HerdLists.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Prints a range of breeding groups through the set-up window and compares the texts of the
// preview, then tries the picker that opens for an unknown group. The fixture stores two groups,
// one whose bull is on file and one whose bull is not, and ties cows to them by group code. Both
// tests start from the same window, which proposes the first and last group as its range.
constexpr const char* kTitle = "Print Breeding Groups";

class BreedingGroupsTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        beast(9, "BULL9", 2, 0, "", {{"C10:PREFIX", "Stud"}, {"C10:NAME", "Nine"}});
        beast(8, "SIRE8", 2, 0, "");
        add(dict::file::ZTG11, {{"G11:BREEDINGGROUP", "BG1"}, {"G11:DESCRIPTION", "Early"}, {"G11:SIRENUMBER", "9"}});
        // No animal has number 77, so this group must still be listed, with its bull left blank.
        add(dict::file::ZTG11, {{"G11:BREEDINGGROUP", "BG2"}, {"G11:DESCRIPTION", "Late"}, {"G11:SIRENUMBER", "77"}});
        member(1, "COW1", "BG1", 8);
        // Sire number 0 means none: her line goes straight from her code to her dam.
        member(2, "COW2", "BG1", 0, {{"C10:BREEDINGSTATUS", "9"}});  // departed, still listed
        member(3, "COW3", "BG2", 8);
    }
    static void member(std::uint32_t number, const char* code, const char* group, std::uint32_t sire, Fields more = {}) {
        Fields fields = {{"C10:BREEDINGGROUP", group}, {"C10:HISTORYANIMALCODE", code}};
        fields.insert(fields.end(), more.begin(), more.end());
        beast(number, code, 1, sire, "DAM", fields);
    }
};

TEST_F(BreedingGroupsTest, EachGroupWithItsBullItsAnimalsAndItsOwnCount) {
    Window& w = start(vlk3a::ListG11, kTitle);
    EXPECT_EQ(host_.screen(w, "?LOC:FROMGROUP"), "BG1");
    EXPECT_EQ(host_.screen(w, "?LOC:TOGROUP"), "BG2");
    host_.press(w, "?PRINT");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintG11"});
    const Texts texts = allTexts();
    EXPECT_EQ(between(texts, "BG1", "COW1"), (Texts{"BG1", "Early", "BULL9", "Stud Nine"}));
    // The count of 2 includes the departed COW2.
    EXPECT_EQ(between(texts, "COW1", "BG2"),
              (Texts{"COW1", "SIRE8", "DAM", "COW2", "DAM", "End of Group", "2", "animals listed"}));
    // The description is followed at once by COW3, as there is no bull to print, and the count
    // starts again at 1 instead of running on to 3.
    EXPECT_EQ(between(texts, "BG2", "none"),
              (Texts{"BG2", "Late", "COW3", "SIRE8", "DAM", "End of Group", "1", "animals listed"}));
}

TEST_F(BreedingGroupsTest, AGroupNotOnFileOpensThePickerWithItsBull) {
    Window& w = start(vlk3a::ListG11, kTitle);
    // No group has this code, so leaving the field opens the picker instead of accepting the
    // entry.
    host_.type(w, "?LOC:FROMGROUP", "zz");
    Window& picker = host_.window("Select a Breeding Group");
    // The third column holds each bull's code, blank for BG2 because its bull is not on file.
    EXPECT_EQ(shown(picker, 2), (std::vector<std::string>{"BULL9", ""}));
    // Rows count from 1, so this is BG2; Select must bring back both its code and its description.
    host_.pick(picker, "?Browse:1", 2);
    host_.press(picker, "?Select");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMGROUP"), "BG2");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMDESC"), "Late");
    host_.press(w, "?CANCEL");
    EXPECT_TRUE(previews.empty());
}

}  // namespace
