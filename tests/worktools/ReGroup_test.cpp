// Breeding groups: the group statistics (services over cows in calf, 0.0
// without one); a cow's group changed twice keeps the group before her first
// change as her previous group when ReGroup closes; the inbreeding question
// for the bull as sire, maternal and paternal grandsire answered NO and YES,
// never for a bull not on file; Remove and Zap; a group cows carry is kept.
#include <gtest/gtest.h>

#include "dictionary/AnimalRules.h"
#include "tests/records/RecordsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

// Every test starts from the same small herd: three groups, three cows related to bull 10 in
// different ways, and group G2 with two present cows and a departed one. Rows are picked by
// position, so adding a cow or a group here shifts the row numbers used in the tests.
class ReGroupTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        bull(10, "BULL", 0);
        bull(12, "SON", 10);
        group("G1", 10);
        group("G2", 11);
        group("G3", 99);  // a bull not on file
        cow(1, "COWA", 10);              // the bull is her sire
        cow(2, "COWB", 0, "BULL");       // her maternal grandsire
        cow(3, "COWC", 12);              // her paternal grandsire
        // COWD has status 1 and two services, COWE status 0 and three. G2 therefore counts one cow
        // in calf and five services.
        member(4, "COWD", "G2", 1, 2);
        member(5, "COWE", "G2", 0, 3);
        member(6, "GONE", "G2", 9, 5);
        // The group is written after departAnimal, so that the record ends up departed and still
        // carrying G2. That is the combination the list and the statistics have to leave out.
        changeAnimal(6, [](ZTC10Record& c) { departAnimal(c); c.BREEDINGGROUP = "G2"; });
        // Cows 1 to 3 come from cow() alone and get their applyCodeSplit here; member() does the
        // same for cows 4 to 6.
        for (std::uint32_t n : {1u, 2u, 3u}) changeAnimal(n, [](ZTC10Record& c) { applyCodeSplit(c); });
    }
    static void group(const char* code, std::uint32_t bull) {
        add(file::ZTG11, {{"G11:BREEDINGGROUP", code}, {"G11:DESCRIPTION", std::string("Group ") + code},
                          {"G11:SIRENUMBER", std::to_string(bull)}});
    }
    // The cow has to be added first, because changeAnimal then edits her stored record.
    static void member(std::uint32_t number, const char* code, const char* group, int status, int services) {
        cow(number, code);
        changeAnimal(number, [&](ZTC10Record& c) {
            applyCodeSplit(c);
            c.BREEDINGGROUP = group;
            c.GROUPCODE = "B26";
            c.BREEDINGSTATUS = static_cast<std::uint16_t>(status);
            c.LASTBREDNUMBER = static_cast<std::uint16_t>(services);
        });
    }
    Window& open() { return start(vlk06::ReGroup, "Re-Group Animal Breeding Groups"); }
    void pickGroup(Window& w, int row) { host_.pick(w, "?List", row); }
    // Reads the stored record, not the window, so a check proves that the change was written.
    // Clipping lets an empty field compare equal to "".
    static std::string groupOf(std::uint32_t cow) { return animalOnDisk(cow).BREEDINGGROUP.clipped(); }
};

TEST_F(ReGroupTest, StatisticsAndTheGroupBeforeTheFirstChangeWrittenOnClosing) {
    Window& w = open();
    pickGroup(w, 2);
    EXPECT_EQ(shown(w, 0, "?List:2"), (Values{"COWD", "COWE"}));  // not the departed cow
    EXPECT_EQ(host_.screen(w, "?LOC:COUNT"), "2");
    EXPECT_EQ(host_.screen(w, "?LOC:CIC"), "1");
    // Services of both cows over those in calf: (2 + 3) / 1 = 5.0. The five services of the
    // departed cow would have made it 10.0.
    EXPECT_EQ(host_.screen(w, "?LOC:AVECONCEPTION"), "5.0");
    pickGroup(w, 1);
    EXPECT_EQ(host_.screen(w, "?LOC:AVECONCEPTION"), "0.0");

    pickGroup(w, 2);
    host_.pick(w, "?List:2", 1);
    host_.press(w, "?ChangeGroup");
    Window& form = host_.window("Edit Breeding Group for (COWD)");
    // Typed in lower case and stored as G3.
    host_.type(form, "?C10:BREEDINGGROUP", "g3");
    host_.press(form, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Breeding Group for"));  // no bull on file: no question
    EXPECT_EQ(groupOf(4), "G3");
    // COWD has moved, so she is now found under G3, the third group, as its first cow.
    pickGroup(w, 3);
    host_.pick(w, "?List:2", 1);
    host_.press(w, "?ChangeGroup");
    Window& again = host_.window("Edit Breeding Group for (COWD)");
    host_.type(again, "?C10:BREEDINGGROUP", "G1");
    host_.press(again, "?OK");
    EXPECT_EQ(groupOf(4), "G1");
    // The second change is already on disk, but the previous group is still empty: it is written
    // when the window closes.
    EXPECT_EQ(animalOnDisk(4).PREVIOUSGROUPCODE.clipped(), "");
    host_.press(w, "?Close");
    // G2 is the group she had when the window opened; G3, which she only passed through, is not
    // kept.
    EXPECT_EQ(animalOnDisk(4).PREVIOUSGROUPCODE.clipped(), "G2");
    EXPECT_EQ(animalOnDisk(5).PREVIOUSGROUPCODE.clipped(), "");
}

TEST_F(ReGroupTest, AddingAskedWhenTheBullIsHerSireOrAGrandsire) {
    Window& w = open();
    pickGroup(w, 1);
    host_.press(w, "?ReGroup");
    Window& all = host_.window("ReGroup ALL Cows (G1) Group G1");
    EXPECT_TRUE(host_.rows(all, "?List").empty());
    EXPECT_EQ(shown(all, 0, "?List:2"), (Values{"COWA", "COWB", "COWC", "COWD", "COWE"}));
    // The second column shows the sire: COWC, the third row, has SON, whose own sire is the
    // group's bull.
    EXPECT_EQ(shown(all, 1, "?List:2")[2], "SON");

    struct Case {
        int row;
        const char* warning;
    };
    // Each NO leaves the cow in the list, so rows 1, 2 and 3 stay COWA, COWB and COWC throughout
    // the loop.
    for (const Case& c : {Case{1, "You are breeding her back to her SIRE ..."}, Case{2, "This is her Paternal Sire ..."},
                          Case{3, "This is her Paternal Sire ..."}}) {
        host_.pick(all, "?List:2", c.row);
        host_.press(all, "?AddCow");
        Window& no = host_.window("Warning");
        EXPECT_EQ(host_.screen(no, "?LOC:MESSAGE"), c.warning);
        host_.press(no, "?NOBUTTON");
        EXPECT_EQ(shown(all, 0, "?List:2").size(), 5u) << c.warning;
    }
    host_.pick(all, "?List:2", 1);
    // The Left key adds the highlighted cow just as the AddCow button does, with the same
    // question.
    host_.key(all, classlib::Key::Left);
    host_.press(host_.window("Warning"), "?YESBUTTON");
    EXPECT_EQ(groupOf(1), "G1");
    // COWA has left this list, which moves COWD up from row 4 to row 3.
    host_.pick(all, "?List:2", 3);  // COWD, unrelated: no question
    host_.press(all, "?AddCow");
    EXPECT_FALSE(host_.isOpen("Warning"));
    EXPECT_EQ(shown(all, 0, "?List"), (Values{"COWA", "COWD"}));
    EXPECT_EQ(shown(all, 1, "?List"), (Values{"BULL", ""}));

    host_.pick(all, "?List", 1);
    host_.press(all, "?DeleteCow");
    EXPECT_EQ(groupOf(1), "");
    EXPECT_EQ(shown(all, 0, "?List"), (Values{"COWD"}));
    // COWD is the only cow left in the group; Zap empties the group and clears the code on her
    // record as well.
    host_.press(all, "?Zap");
    EXPECT_EQ(groupOf(4), "");
    EXPECT_TRUE(host_.rows(all, "?List").empty());
    host_.press(all, "?Close");
    host_.press(w, "?Close");
}

TEST_F(ReGroupTest, AGroupThatCowsCarryIsNotDeleted) {
    Window& w = open();
    pickGroup(w, 2);
    // The answers are queued before the press, since the questions come up while the press is
    // being handled.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    // Both answers were Yes and G2 is still there: agreeing to the deletion does not override the
    // cows that carry the group.
    EXPECT_EQ(column(file::ZTG11, "G11:BREEDINGGROUP"), (Values{"G1", "G2", "G3"}));
    EXPECT_EQ(groupOf(4), "G2");
    host.answer("Yes");
    host.answer("Yes");
    pickGroup(w, 1);  // no cows: it goes
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTG11, "G11:BREEDINGGROUP"), (Values{"G2", "G3"}));
    host_.press(w, "?Close");
}

}  // namespace
