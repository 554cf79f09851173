// The raw cycle-record list and its form: the list with the cow's and bull's
// codes, the code entry that positions it, deletes after two questions; the
// form's field opening by type, the bull list, inserts refused, and a save
// that recalculates nothing.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"

#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;

// Drives the raw cycle list and its edit form over a small herd of two cows and one bull. The
// tests write cycle records, open a window on them, work its controls, and compare both the screen
// and the stored columns. The form works on the record in the file's buffer, so that record is
// loaded before the window starts. Its fields open and close by the cycle type, under one set of
// rules on opening and another when the user picks a type.
class CycleRecordsTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        cow(1, "KOE1");
        cow(2, "KOE2");
        bull(10, "BUL10");
        // Class 2 makes the animal a live bull, which the form's bull list requires.
        changeAnimal(10, [](ZTC10Record& c) { c.ANIMALCLASS = 2; });
    }
    // The lambda loads the cycle of that cow and date before the form starts; tests that open
    // several records therefore give each its own date.
    Window& form(std::uint32_t cow, std::int32_t date, int request = classlib::ChangeRecord) {
        return start(vlk06::EditCycleRecords, "Edit Raw Cycle Data", request,
                     [=] { loadCycle(cow, 0, date); });
    }
};

TEST_F(CycleRecordsTest, TheListShowsEveryRecordLocatesByCodeAndDeletesAfterTwoYes) {
    cycle(2, 0, 80000, 3, 10);
    cycle(1, 0, 80010, 0);
    cycle(1, 0, 80030, 1, 10);
    Window& w = start(vlk06::CycleRecords, "View Cycle Records");
    // KOE2's record was added first but is listed last: the rows follow the cow and not the order
    // of adding.
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"KOE1", "KOE1", "KOE2"}));
    EXPECT_EQ(shown(w, 7, "?LIST"), (std::vector<std::string>{"", "BUL10", "BUL10"}));

    host_.type(w, "?LOC:ANIMALCODE", "koe2");
    // selection() counts from 1, hence the minus one. With no row selected the index wraps to a
    // huge value and at() throws, so a failed search cannot pass unnoticed.
    EXPECT_EQ(shown(w, 0, "?LIST").at(static_cast<std::size_t>(host_.selection(w, "?LIST") - 1)), "KOE2");
    host_.type(w, "?LOC:ANIMALCODE", "NOBODY");  // unknown: nothing happens, no message
    EXPECT_TRUE(host.shown().empty());

    // The first pass answers Yes then No and must delete nothing; the second answers Yes twice and
    // removes row 1, KOE1's cycle of 80010. The answers are queued before the press because the
    // questions come up during it.
    for (const char* second : {"No", "Yes"}) {
        host_.pick(w, "?LIST", 1);
        host.answer("Yes");
        host.answer(second);
        host_.press(w, "?DELETE");
    }
    EXPECT_EQ(column(file::ZTA10, "A10:CYCLEDATE"), (std::vector<std::string>{"80000", "80030"}));
    // A No to the first question ends the matter, so one queued answer is enough.
    host.answer("No");
    host_.pick(w, "?LIST", 1);
    host_.press(w, "?DELETE");
    EXPECT_EQ(column(file::ZTA10, "A10:CYCLEDATE").size(), 2u);
    host_.press(w, "?CLOSE");
}

TEST_F(CycleRecordsTest, FieldsOpenByTheStoredTypeAndByTheChosenType) {
    const char* const all[] = {"?A10:INSEMINATIONDATE", "?A10:BREEDINGOUTDATE", "?A10:BREEDINGNUMBER",
                               "?LOC:SIRENAME",         "?LOC:OBSERVER",        "?LOC:INSEMINATOR",
                               "?A10:NUMBEROFSTRAWS",   "?A10:BATCHNUMBER",     "?A10:CERTIFIEDBYWHOM",
                               "?A10:NUMBEROFEMBRYO",   "?LOC:TYPEOFCYCLE",     "?A10:COWMASS",
                               "?A10:CONDITIONSCORE",   "?A10:VETERINARY",      "?A10:CICRESULT",
                               "?A10:LACTNUMBER",       "?A10:CYCLEDATE"};
    // The fields closed when the form opens, by stored type (the first ten of `all`, ...).
    struct Case {
        std::uint16_t type;
        // The letter's position is the field's index in `all`. For type 99, places 8 and 13 to 16
        // are dots: the certifier, the veterinary remark, the result, the lactation number and the
        // cycle date stay open.
        std::string closed;  // one letter per field of `all`: x closed
    } cases[] = {
        {0, "xxxxxxxxxx......."},  {1, "....xxxxxx......."}, {2, "....xxxxxx......."},
        {3, "........xx......."},  {4, "................."}, {5, "................."},
        {99, "xxxxxxxx.xxxx...."},
    };
    std::int32_t date = 80000;
    // Each type gets its own date, 80001 to 80007; the loop below counts through the same dates to
    // open the matching record.
    for (const Case& c : cases) cycle(1, 0, ++date, c.type);
    date = 80000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Window& w = form(1, ++date);
        for (std::size_t i = 0; i < std::size(all); ++i)
            EXPECT_EQ(!host_.enabled(w, all[i]), c.closed[i] == 'x') << all[i];
        host_.press(w, "?CANCEL");
    }

    // A heat changed to an insemination opens the service and staff fields;
    // back to a heat closes them again, keeping what was typed.
    Window& w = form(1, 80001);
    // Finds the entry by its stored code, since its place in the list is not the code. Picks count
    // from 1, and a code that is not offered picks nothing.
    auto chooseType = [&](int code) {
        const auto& items = w[w.find("?LOC:TYPEOFCYCLE")].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].second == std::to_string(code)) host_.pick(w, "?LOC:TYPEOFCYCLE", static_cast<int>(i) + 1);
    };
    chooseType(3);
    for (const char* field : {"?A10:INSEMINATIONDATE", "?LOC:SIRENAME", "?LOC:OBSERVER", "?A10:NUMBEROFSTRAWS",
                              "?A10:BATCHNUMBER", "?A10:VETERINARY"})
        EXPECT_TRUE(host_.enabled(w, field)) << field;
    // A choice follows other rules than opening: a record stored as type 3 opens with this field
    // enabled, but choosing 3 closes it.
    EXPECT_FALSE(host_.enabled(w, "?A10:CICRESULT"));
    host_.type(w, "?A10:BATCHNUMBER", "B77");
    chooseType(0);
    EXPECT_FALSE(host_.enabled(w, "?A10:BATCHNUMBER"));
    EXPECT_FALSE(host_.enabled(w, "?LOC:SIRENAME"));
    // Closing a field does not blank it, so a type chosen by mistake costs no typed data.
    EXPECT_EQ(host_.screen(w, "?A10:BATCHNUMBER"), "B77");
    chooseType(99);
    EXPECT_TRUE(host_.enabled(w, "?A10:CICRESULT"));
    // Here too the two differ: a stored 99 opens with the veterinary field enabled, a chosen 99
    // closes it.
    EXPECT_FALSE(host_.enabled(w, "?A10:VETERINARY"));
    host_.press(w, "?CANCEL");
}

TEST_F(CycleRecordsTest, TheBullListOffersLiveBullsAndKeepsAStoredBullThatIsNotOne) {
    bull(11, "ABUL11");
    changeAnimal(11, [](ZTC10Record& c) { c.ANIMALCLASS = 1011; });  // departed
    cycle(1, 0, 80000, 1, 11);
    cycle(1, 0, 80020, 1, 99);  // a number no animal has
    cycle(1, 0, 80040, 1, 10);
    struct Case {
        std::int32_t date;
        std::vector<std::string> shown;
    } cases[] = {
        {80000, {"ABUL11", "BUL10"}},
        {80020, {"99", "BUL10"}},
        {80040, {"BUL10"}},
    };
    for (const Case& c : cases) {
        Window& w = form(1, c.date);
        std::vector<std::string> items;
        for (const auto& item : w[w.find("?LOC:SIRENAME")].items) items.push_back(item.first);
        EXPECT_EQ(items, c.shown);
        host_.press(w, "?OK");
    }
    // Saving untouched forms keeps all three numbers, even 99; without the added entries a save
    // could lose the stored bull.
    EXPECT_EQ(column(file::ZTA10, "A10:SIRENUMBER"), (std::vector<std::string>{"11", "99", "10"}));
}

TEST_F(CycleRecordsTest, ASaveChangesOnlyTheRecordAndAnInsertIsRefused) {
    cycle(1, 0, 80000, 3, 10);
    changeAnimal(1, [](ZTC10Record& c) { c.LASTBREDDATE = 80000; });
    Window& w = form(1, 80000);
    host_.type(w, "?A10:CYCLEDATE", rt::format(80005, "@d17"));
    host_.type(w, "?A10:VETERINARY", "Checked");
    host_.press(w, "?OK");
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(column(file::ZTA10, "A10:CYCLEDATE"), std::vector<std::string>{"80005"});
    // The date moved by five days, yet the cycle days stay at 21 and the cow's last bred date at
    // 80000: the form leaves derived values to others.
    EXPECT_EQ(column(file::ZTA10, "A10:CYCLEDAYS"), std::vector<std::string>{"21"});
    EXPECT_EQ(column(file::ZTA10, "A10:VETERINARY"), std::vector<std::string>{"Checked"});
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 80000);

    // Started by hand because a refused insert leaves no form window for start() to return. The
    // response is read as soon as the procedure gives back control.
    host_.start([this] {
        Access::ZTA10().ClearBuffer();
        classlib::GlobalRequest() = classlib::InsertRecord;
        vlk06::EditCycleRecords();
        response = classlib::GlobalResponse();
    });
    EXPECT_EQ(captions(), std::vector<std::string>{"Invalid Request"});
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(column(file::ZTA10, "A10:CYCLEDATE").size(), 1u);
}

}  // namespace
