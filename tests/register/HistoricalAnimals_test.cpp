// Departed animals: the list with its joins and its reason tab, Recall back
// into the live classes, Delete into a non-herd animal, and the departure form
// taking a reason's official code only where none is given.
#include <gtest/gtest.h>

#include "register/Vlk04.h"
#include "tests/register/RegisterListTest.h"

namespace {

using namespace dict;
using classlib::Window;
using registertest::RegisterListTest;
using Values = std::vector<std::string>;

// Four animals that left the herd, a departure whose animal record is missing, and the sire,
// reason and client they refer to. Both records of an animal share a number and code, and the
// three tests check the list, the stored fields after each button, and the form against them.
class HistoricalAnimalsTest : public RegisterListTest {
  protected:
    void SetUp() override {
        RegisterListTest::SetUp();
        departed(1, "HC1", "1001", "90000", "SOLD");
        departed(2, "BC2", "1010", "0", "DIED");
        departed(3, "NH3", "101", "0", "SOLD");
        departed(4, "HF4", "1000", "0", "");
        add(file::ZTC90, {{"C90:ANIMALNUMBER", "5"}, {"C90:ANIMALCODE", "X5"}});  // its animal is gone
        // Animal 9 has no departure of its own, so it stays out of the list; it exists to be found
        // through the others' sire number.
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "9"}, {"C10:ANIMALCODE", "SIRE9"}, {"C10:SEX", "2"}});
        add(file::ZTL10, {{"L10:LEFTHERDCODE", "SOLD"}, {"L10:OFFICIALCODE", "S"}});
        add(file::ZTC30, {{"C30:CLIENTCODE", "AB"}, {"C30:NAME", "Abe"}});
    }
    static void departed(int number, const char* code, const char* cls, const char* expected,
                         const char* reason) {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                          {"C10:ANIMALCODE", code},
                          {"C10:ANIMALCLASS", cls},
                          {"C10:BREEDINGSTATUS", "9"},
                          {"C10:SIRENUMBER", "9"},
                          {"C10:EXPECTEDCALVINGDATE", expected}});
        // A higher number means an earlier departure: animal 3 left on 79997, animal 1 on 79999.
        // The reason tab's order rests on this.
        add(file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)},
                          {"C90:ANIMALCODE", code},
                          {"C90:LEFTHERDCODE", reason},
                          {"C90:LEFTHERDDATE", std::to_string(80000 - number)},
                          {"C90:CLIENTCODE", "AB"}});
    }
};

TEST_F(HistoricalAnimalsTest, RecallAndDeleteKeepTheAnimal) {
    Window& w = start(vlk04::HistoricalAnimals, "Historical Animals");
    // Sorted by code, not by the order added; X5 shows although it has no animal to join.
    EXPECT_EQ(shown(w, 0), (Values{"BC2", "HC1", "HF4", "NH3", "X5"}));
    // Row 0 is BC2. Its sire is reached through the animal record, its client through the
    // departure record.
    EXPECT_EQ(host_.rows(w, "?Browse:1").at(0).at(4), "SIRE9");  // the sire's code
    EXPECT_EQ(rt::clip(host_.rows(w, "?Browse:1").at(0).at(11)), "Abe");
    // HC1 goes from class 1001 to 1 and, with an expected calving date of 90000, gets status 1;
    // BC2 goes from 1010 to 5 and has no such date, so it gets 0. All three start from status 9.
    struct Case {
        const char *code, *cls, *status, *text, *number;
    } recalls[] = {
        {"HC1", "1", "1", "HC", "1"},    // a historical cow expecting a calf
        {"BC2", "5", "0", "BC", "2"},    // a historical bull calf
        {"NH3", "101", "0", "NH", "3"},  // another class keeps its class
    };
    for (const Case& c : recalls) {
        act(w, c.code, "?Recall");
        EXPECT_EQ(animalField(c.code, "C10:ANIMALCLASS"), c.cls) << c.code;
        EXPECT_EQ(animalField(c.code, "C10:BREEDINGSTATUS"), c.status) << c.code;
        // Recall also splits the code: HC1 gives the text HC and the number 1.
        EXPECT_EQ(animalField(c.code, "C10:ANIMALCODETEXT"), c.text) << c.code;
        EXPECT_EQ(animalField(c.code, "C10:ANIMALCODENUMBER"), c.number) << c.code;
        EXPECT_EQ(animalField(c.code, "C10:HISTORYANIMALCODE"), c.code) << c.code;
    }
    // A recalled animal's departure leaves the list, so only the two not yet recalled remain.
    EXPECT_EQ(shown(w, 0), (Values{"HF4", "X5"}));
    act(w, "X5", "?Recall");  // no animal: nothing happens
    EXPECT_EQ(shown(w, 0), (Values{"HF4", "X5"}));

    // The answer must be queued before the press, because the question comes up while the button
    // is handled.
    host.answer("No");
    act(w, "HF4", "?Delete");
    EXPECT_EQ(shown(w, 0), (Values{"HF4", "X5"}));
    host.answer("Yes");
    act(w, "HF4", "?Delete");
    // Delete removes the departure but keeps the animal, moved from class 1000 to 101 with its
    // status still 9.
    EXPECT_EQ(animalField("HF4", "C10:ANIMALCLASS"), "101");
    EXPECT_EQ(animalField("HF4", "C10:BREEDINGSTATUS"), "9");
    host.answer("Yes");
    act(w, "X5", "?Delete");  // the departure goes without its animal
    EXPECT_TRUE(shown(w, 0).empty());
    EXPECT_FALSE(host_.enabled(w, "?Recall"));
    host_.press(w, "?Close");
    // Three recalls and two deletes have used up all five departures.
    EXPECT_TRUE(column(file::ZTC90, "C90:ANIMALNUMBER").empty());
}

TEST_F(HistoricalAnimalsTest, TheReasonTabListsTheChosenReason) {
    Window& w = start(vlk04::HistoricalAnimals, "Historical Animals");
    host_.tab(w, "?CurrentTab", 2);
    // No reason chosen: the blank ones, by date left (X5's is 0) in the tab's own order.
    EXPECT_EQ(shown(w, 0), (Values{"X5", "HF4"}));
    host_.press(w, "?SelectReason");
    Window& reasons = host_.window("Left Herd Reasons");
    // SOLD is the only reason on file, so Select takes it without picking a row first.
    host_.press(reasons, "?Select");
    // BC2 left as DIED and drops out; the two SOLD ones come by date left, 79997 before 79999.
    EXPECT_EQ(shown(w, 0), (Values{"NH3", "HC1"}));
    host_.press(w, "?Close");
}

TEST_F(HistoricalAnimalsTest, TheFormFillsOnlyABlankOfficialCode) {
    // Both passes edit the same departure, so the second finds the S stored by the first and types
    // Q over it.
    for (const char* official : {"", "Q"}) {
        Window& w = start(vlk04::HistoricalAnimals, "Historical Animals");
        act(w, "BC2", "?Change");
        Window& form = host_.window("Edit Historical Animal");
        host_.type(form, "?C90:OFFICIALCODE", official);
        // Typed after the official code, since entering the reason is what triggers the fill.
        // Lower case is deliberate: the stored reason must come out as SOLD.
        host_.type(form, "?C90:LEFTHERDCODE", "sold");
        EXPECT_EQ(host_.screen(form, "?C90:OFFICIALCODE"), *official ? official : "S");
        host_.type(form, "?C90:CLIENTCODE", "ZZ");  // unknown: the client picker
        host_.press(host_.window("Edit Clients"), "?Close");
        EXPECT_EQ(host_.screen(form, "?C30:NAME"), "");
        host_.type(form, "?C90:CLIENTCODE", "AB");
        EXPECT_EQ(host_.screen(form, "?C30:NAME"), "Abe");
        host_.press(form, "?OK");
        host_.press(w, "?Close");
        // Index 1 is BC2, the second departure added.
        EXPECT_EQ(column(file::ZTC90, "C90:OFFICIALCODE").at(1), *official ? official : "S");
        EXPECT_EQ(column(file::ZTC90, "C90:LEFTHERDCODE").at(1), "SOLD");
    }
}

}  // namespace
