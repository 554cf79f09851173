// The birth-group utilities: each animal with a code put into the group of
// its birth date (boundaries, gaps, overlapping groups, no birth date, the
// counts), and the animals of one group moved to another (the proposed
// groups, the question before a blank group clears them, look-ups, a
// transaction that cannot start, a commit that cannot end).
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

constexpr const char* kAuto = "Auto Update Birth Groups";
constexpr const char* kChange = "Change Birth Groups / Calving Seasons";

class BirthGroupsTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        group("A", "Autumn", 100, 200);
        group("B", "Spring", 300, 400);
        group("C", "Whole year", 50, 450);  // overlaps both
    }
    static void group(const char* code, const char* name, std::int32_t start, std::int32_t end) {
        add(file::ZTG10, {{"G10:GROUPCODE", code},
                          {"G10:GROUPDESCRIPTION", name},
                          {"G10:STARTINGDATE", std::to_string(start)},
                          {"G10:ENDINGDATE", std::to_string(end)}});
    }
    static void member(std::uint32_t number, const char* code, std::int32_t born, const char* group) {
        animal(number, code, born);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.GROUPCODE = group;
            c.HISTORYANIMALCODE = code;
        });
    }
    static std::string groupOf(std::uint32_t number) { return animalOnDisk(number).GROUPCODE.clipped(); }
};

TEST_F(BirthGroupsTest, EachAnimalGoesIntoTheGroupOfItsBirthDate) {
    struct Case {
        std::uint32_t number;
        const char* code;
        std::int32_t born;
        const char* group;
    } cases[] = {
        {1, "K1", 100, "A"},  // born on the start
        {2, "K2", 200, "A"},  // born on the end
        {3, "K3", 250, "X"},  // between A and B: B ends first and starts later; C is not looked at
        {4, "K4", 600, "X"},  // after every group: counted nowhere
        {5, "K5", 0, "X"},    // no birth date
        {6, "", 150, "X"},    // no code: not read
        {7, "K7", 350, "B"},  // already there
    };
    for (const Case& c : cases) member(c.number, c.code, c.born, "X");
    changeAnimal(7, [](ZTC10Record& c) { c.GROUPCODE = "B"; });

    Window& w = start(vlk05::AutoUpdateGroups, kAuto);
    EXPECT_TRUE(w.control("?LOC:PERCENT").hidden);
    host_.press(w, "?Go");
    EXPECT_EQ(texts(), std::vector<std::string>{"Read 6 records ...|Do update on 3|No update on 2"});
    EXPECT_FALSE(host_.isOpen(kAuto));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(groupOf(c.number), c.group);
    }
}

TEST_F(BirthGroupsTest, AnUpdateThatCannotStartChangesNothingAndCanBeTriedAgain) {
    member(1, "K1", 150, "X");
    Window& w = start(vlk05::AutoUpdateGroups, kAuto);
    holdInTransaction(Access::ZTC10());
    host_.press(w, "?Go");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen(kAuto));
    EXPECT_EQ(groupOf(1), "X");
    releaseHold();
    host_.press(w, "?Go");
    EXPECT_EQ(texts().back(), "Read 1 records ...|Do update on 1|No update on 0");
    EXPECT_EQ(groupOf(1), "A");
}

// Another program reading the animals keeps a commit from ending: the
// changes are undone and shown, the window stays, and a second try works.
TEST_F(BirthGroupsTest, ACommitThatCannotEndChangesNoAnimalAndIsShown) {
    member(1, "K1", 150, "X");
    Window& update = start(vlk05::AutoUpdateGroups, kAuto);
    {
        const auto reader = readerOf("ZtC10");
        host_.press(update, "?Go");
    }
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen(kAuto));
    EXPECT_EQ(groupOf(1), "X");
    host_.press(update, "?Go");
    EXPECT_EQ(groupOf(1), "A");

    Window& change = start(vlk05::ChangeBirthGroups, kChange);  // from A to C
    {
        const auto reader = readerOf("ZtC10");
        host_.press(change, "?OK");
    }
    EXPECT_EQ(texts().back().rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen(kChange));
    EXPECT_EQ(groupOf(1), "A");
    host_.press(change, "?OK");
    EXPECT_FALSE(host_.isOpen(kChange));
    EXPECT_EQ(groupOf(1), "C");
}

TEST_F(BirthGroupsTest, CancelChangesNothing) {
    member(1, "K1", 150, "X");
    Window& w = start(vlk05::AutoUpdateGroups, kAuto);
    host_.press(w, "?Cancel");
    EXPECT_FALSE(host_.isOpen(kAuto));
    EXPECT_EQ(groupOf(1), "X");
}

TEST_F(BirthGroupsTest, EveryAnimalOfTheFromGroupMovesToTheToGroup) {
    member(1, "K1", 100, "A");
    member(2, "K2", 110, "a");
    member(3, "K3", 120, "B");
    member(4, "K4", 130, "");
    Window& w = start(vlk05::ChangeBirthGroups, kChange);
    EXPECT_EQ(host_.screen(w, "?LOC:FROMGROUP"), "A");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMDESC"), "Autumn");
    EXPECT_EQ(host_.screen(w, "?LOC:TOGROUP"), "C");
    EXPECT_EQ(host_.screen(w, "?LOC:TODESC"), "Whole year");
    host_.type(w, "?LOC:TOGROUP", "b");
    EXPECT_EQ(host_.screen(w, "?LOC:TOGROUP"), "B");
    EXPECT_EQ(host_.screen(w, "?LOC:TODESC"), "Spring");
    host_.press(w, "?OK");
    EXPECT_FALSE(host_.isOpen(kChange));
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(groupOf(1), "B");
    EXPECT_EQ(groupOf(2), "B");
    EXPECT_EQ(groupOf(3), "B");
    EXPECT_EQ(groupOf(4), "");
}

TEST_F(BirthGroupsTest, ABlankToGroupClearsTheGroupOnlyWhenTheUserSaysYes) {
    member(1, "K1", 100, "A");
    Window& w = start(vlk05::ChangeBirthGroups, kChange);
    host_.type(w, "?LOC:TOGROUP", "");
    host_.press(w, "?OK");  // No, the default
    EXPECT_EQ(texts(), std::vector<std::string>{"Remove every animal of birth group A from its birth group?"});
    EXPECT_TRUE(host_.isOpen(kChange));
    EXPECT_EQ(groupOf(1), "A");
    host.answer("Yes");
    host_.press(w, "?OK");
    EXPECT_FALSE(host_.isOpen(kChange));
    EXPECT_EQ(groupOf(1), "");
}

TEST_F(BirthGroupsTest, AnUnknownCodeOpensThePickerWhenThereIsOne) {
    Window& w = start(vlk05::ChangeBirthGroups, kChange);
    EXPECT_FALSE(host_.enabled(w, "?LookupFROM"));
    host_.type(w, "?LOC:FROMGROUP", "ZZ");  // no picker: taken as cancelled, the code stays
    EXPECT_EQ(host_.screen(w, "?LOC:FROMGROUP"), "ZZ");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMDESC"), "Autumn");

    registerPicker("SelectGroups", [] {
        G10().GROUPCODE = "B";
        G10().GROUPDESCRIPTION = "Spring";
        return true;
    });
    host_.type(w, "?LOC:FROMGROUP", "ZZ");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMGROUP"), "B");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMDESC"), "Spring");
    host_.press(w, "?Cancel");
}

TEST_F(BirthGroupsTest, AFailedTransactionChangesNoAnimalAndIsShown) {
    member(1, "K1", 100, "A");
    Window& w = start(vlk05::ChangeBirthGroups, kChange);
    holdInTransaction(Access::ZTC10());
    host_.press(w, "?OK");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen(kChange));
    releaseHold();
    host_.press(w, "?Cancel");
    EXPECT_EQ(groupOf(1), "A");
}

}  // namespace
