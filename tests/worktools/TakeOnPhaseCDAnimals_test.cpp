// Taking bulls on into a growth-test group: who is offered, a bull of the
// group ticked with its take-on mass, selecting opens the mass edit, the
// closing writes (take-on weighings, membership, a released bull keeping its
// weighings, the day's count), a new take-on day, and the take-on that
// follows a completed insert of a group only; a weigh day of the group on its
// start date taken as the take-on day.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "tests/records/RecordsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

// The start date of both groups. Birth dates are set around it, because a bull has to be born
// before the start date to be offered.
constexpr std::int32_t kStart = 80000;

class TakeOnTest : public recordstest::RecordsTest {
  protected:
    // Each animal but B1 and B5 fails one condition for group 1: ONSTART is born on the start date
    // itself, COW is female, SOLD has status 9 and OTHER belongs to group 2.
    void SetUp() override {
        RecordsTest::SetUp();
        for (const char* group : {"1", "2"})
            add(file::ZTP50, {{"P50:TGNUMB", group}, {"P50:TESTGROUP", group}, {"P50:TESTPHASE", "D1"},
                              {"P50:STRDATE", std::to_string(kStart)}});
        bull(1, "B1", kStart - 1, 0, 280);
        bull(2, "ONSTART", kStart, 0, 0);
        animal(3, "COW", kStart - 1, 1);
        bull(4, "SOLD", kStart - 1, 0, 0);
        changeAnimal(4, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
        bull(5, "B5", kStart - 1, 1, 300);
        bull(6, "OTHER", kStart - 1, 2, 0);
        // Group 1 already has its take-on day, number 7 with sequence -1, and one weighing on it.
        // Group 2 has none.
        add(file::ZTP51, {{"P51:TGNUMB", "1"}, {"P51:TDNUMB", "7"}, {"P51:WEIGHSEQ", "-1"},
                          {"P51:WEIGHDATE", std::to_string(kStart)}, {"P51:NOWEIGHED", "1"}});
        // B5's 310 differs from the last mass of 300 on its record, so the list shows which of the
        // two is used.
        add(file::ZTP52, {{"P52:TDNUMB", "7"}, {"P52:TGNUMB", "1"}, {"P52:ANIMALNUMBER", "5"},
                          {"P52:WEIGHDATE", std::to_string(kStart)}, {"P52:WEIGHT", "310"}});
    }
    // Adds the animal first and then changes the stored record; group 0 means that the bull is in
    // no test group.
    static void bull(std::uint32_t number, const char* code, std::int32_t born, std::uint32_t group, int mass) {
        animal(number, code, born, 2);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.TGNUMB = group;
            c.LASTMASS = static_cast<std::uint16_t>(mass);
        });
    }
    // The take-on window for a group, as the group list opens it.
    Window& takeOn(std::uint32_t group) {
        // The window works on the group in the P50 buffer. The function given to start() fetches
        // that record by number before the window opens, and the buffer keeps it after the file is
        // closed.
        return start(vlk06::TakeOnPhaseCDAnimals, "Take on Animals for Group", 0, [group] {
            Access::ZTP50().Open();
            Access::ZTP50().ClearBuffer();
            P50().TGNUMB = group;
            Access::ZTP50().TryFetch(shared::keyIndex("P50:TGNUMBKEY"));
            Access::ZTP50().Close();
        });
    }
    static std::string groupOf(std::uint32_t bull) { return std::to_string(animalOnDisk(bull).TGNUMB); }
};

TEST_F(TakeOnTest, SelectedBullsAreTakenOnAndAnUnselectedOneReleasedWhenTheWindowCloses) {
    Window& w = takeOn(1);
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"B1", "B5"}));
    // B1 has no take-on weighing and is offered its last mass; B5 shows the 310 weighed on the
    // take-on day.
    EXPECT_EQ(shown(w, 3, "?List"), (Values{"280", "310"}));
    host_.pick(w, "?List", 1);
    host_.press(w, "?SelectUnselect");
    // The mass edit is now open on B1's row. Enter accepts what was typed and completes the edit.
    ASSERT_TRUE(host_.rows(w, "?List").size() == 2u);
    host_.type(w, "?EditInPlace", "290");
    host_.key(w, classlib::Key::Enter);
    EXPECT_EQ(shown(w, 3, "?List"), (Values{"290", "310"}));
    // B5 was ticked from the start as a bull of the group, so the same button unselects it.
    host_.pick(w, "?List", 2);
    host_.press(w, "?SelectUnselect");
    host_.press(w, "?Close");
    EXPECT_FALSE(host_.isOpen("Take on Animals for Group"));

    EXPECT_EQ(groupOf(1), "1");
    // Released bulls go back to group 0, and OTHER, in another group, is untouched.
    EXPECT_EQ(groupOf(5), "0");
    EXPECT_EQ(groupOf(6), "2");
    EXPECT_EQ(column(file::ZTP52, "P52:ANIMALNUMBER"), (Values{"5", "1"}));  // B5's weighing stays
    EXPECT_EQ(column(file::ZTP52, "P52:WEIGHT"), (Values{"310", "290"}));
    EXPECT_EQ(column(file::ZTP52, "P52:TDNUMB"), (Values{"7", "7"}));
    // The day counts B5's weighing, which was kept, and the new one of B1.
    EXPECT_EQ(column(file::ZTP51, "P51:NOWEIGHED"), (Values{"2"}));
    // No rows are left in this file once the window has closed.
    EXPECT_EQ(column(file::ZTW50, "W50:ANIMALNUMBER").size(), 0u);
}

TEST_F(TakeOnTest, AGroupWithoutATakeOnDayGetsOneOnItsStartDate) {
    Window& w = takeOn(2);
    // B5 is missing because it belongs to group 1, while OTHER is listed as a bull of this group.
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"B1", "OTHER"}));
    host_.pick(w, "?List", 1);
    host_.press(w, "?SelectUnselect");
    // Enter without typing takes the offered mass as it stands.
    host_.key(w, classlib::Key::Enter);
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTP51, "P51:TGNUMB"), (Values{"1", "2"}));
    EXPECT_EQ(column(file::ZTP51, "P51:WEIGHSEQ"), (Values{"-1", "-1"}));
    // The new day gets the number after the highest on file: 7, so 8.
    EXPECT_EQ(column(file::ZTP51, "P51:TDNUMB"), (Values{"7", "8"}));
    EXPECT_EQ(column(file::ZTP51, "P51:WEIGHDATE")[1], std::to_string(kStart));
    EXPECT_EQ(column(file::ZTP51, "P51:NOWEIGHED")[1], "2");  // OTHER, of the group, too
    EXPECT_EQ(groupOf(1), "2");
    EXPECT_EQ(groupOf(6), "2");
}

TEST_F(TakeOnTest, OnlyACompletedInsertOfAGroupGoesOnToTheTakeOn) {
    Window& list = start(vlk06::BrowsePhaseCD, "Phase D Tests");
    host_.press(list, "?Insert");
    // Cancelling the form must not lead on to the take-on window.
    host_.press(host_.window("Update the Phase Test Groups"), "?Cancel");
    EXPECT_FALSE(host_.isOpen("Take on Animals for Group"));

    host_.press(list, "?Insert");
    Window& form = host_.window("Update the Phase Test Groups");
    host_.type(form, "?P50:TESTGROUP", "NEW");
    // Ten days later than the other groups, so ONSTART is now born before the start date and is
    // offered. B5 and OTHER are left out as bulls of other groups.
    host_.type(form, "?P50:STRDATE", rt::format(kStart + 10, "@d17"));
    host_.press(form, "?P50:TESTPHASE:D1");
    host_.press(form, "?OK");
    Window& w = host_.window("Take on Animals for Group");
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"B1", "ONSTART"}));
    host_.press(w, "?Close");
    host_.press(list, "?Close");
}

TEST_F(TakeOnTest, AWeighDayOfTheGroupOnItsStartDateBecomesTheTakeOnDay) {
    // This day has sequence 0, not the -1 of a take-on day, so only its group and date can
    // identify it.
    add(file::ZTP51, {{"P51:TGNUMB", "2"}, {"P51:TDNUMB", "9"}, {"P51:WEIGHSEQ", "0"},
                      {"P51:WEIGHDATE", std::to_string(kStart)}});
    Window& w = takeOn(2);
    host_.pick(w, "?List", 1);
    host_.press(w, "?SelectUnselect");
    host_.key(w, classlib::Key::Enter);
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTP51, "P51:TDNUMB"), (Values{"7", "9"}));  // no new day
    // Both new weighings hang on the existing day 9: that of B1, selected here, and that of OTHER,
    // which was already in the group and had none.
    EXPECT_EQ(column(file::ZTP52, "P52:TDNUMB"), (Values{"7", "9", "9"}));
    EXPECT_EQ(column(file::ZTP52, "P52:ANIMALNUMBER"), (Values{"5", "1", "6"}));
}

}  // namespace
