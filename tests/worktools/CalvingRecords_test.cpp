// The calving-record list and its form: one row per calf, the tabs limited
// to the located dam or sire; a save that carries the row into the calf's
// animal (cow fields emptied for a bull calf, departed above class 100), a
// renamed calf, the dam's periods worked out again, all in one transaction.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"

#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;

// Every test starts from two cows, two bulls and three calvings, with twins in calving 6, so four
// calf rows stand over three calving records. The calves have no animal records here; a test that
// needs one adds it under the calf's code.
class CalvingRecordsTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        cow(1, "KOE1");
        cow(2, "KOE2");
        bull(10, "BUL10");
        bull(11, "BUL11");
        // Arguments are the calving number, dam, her calving sequence, date and sire. Cow 1 calves
        // twice, 400 days apart, which gives her a calving interval to work out again.
        calving(5, 1, 1, 80000, 10);
        calving(6, 1, 2, 80400, 11);
        calving(7, 2, 1, 80100, 10);
        calf(5, "K5", 1);
        calf(6, "K6A", 2);
        calf(6, "K6B", 1);  // twins
        calf(7, "K7", 2);
    }
    // The list on its own thread, the calving form opened from its row `row`.
    Window& list() { return start(vlk06::CalvingRecords, "View Calving Records"); }
};

// Locators are typed on the first tab; the second tab then shows the located dam's calves and the
// third the located sire's. Columns 0, 3 and 4 hold the calf, dam and sire codes.
TEST_F(CalvingRecordsTest, OneRowPerCalfAndTheTabsFollowTheLocatedDamAndSire) {
    Window& w = list();
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"K5", "K6A", "K6B", "K7"}));
    EXPECT_EQ(shown(w, 3, "?LIST"), (std::vector<std::string>{"KOE1", "KOE1", "KOE1", "KOE2"}));
    EXPECT_EQ(shown(w, 4, "?LIST"), (std::vector<std::string>{"BUL10", "BUL11", "BUL11", "BUL10"}));
    host_.tab(w, "?CURRENTTAB", 2);
    EXPECT_TRUE(host_.rows(w, "?LIST").empty());  // no dam located yet

    host_.tab(w, "?CURRENTTAB", 1);
    host_.type(w, "?LOC:COWCODE", "KOE2");
    EXPECT_EQ(host_.row(w, "?LIST", host_.selection(w, "?LIST")).at(0), "K7");
    host_.tab(w, "?CURRENTTAB", 2);
    EXPECT_EQ(shown(w, 0, "?LIST"), std::vector<std::string>{"K7"});
    host_.tab(w, "?CURRENTTAB", 1);
    host_.type(w, "?LOC:SIRECODE", "BUL11");
    // Locating a sire leaves the dam locator alone, whereas locating a calf, further down, empties
    // it.
    EXPECT_EQ(host_.screen(w, "?LOC:COWCODE"), "KOE2");
    host_.tab(w, "?CURRENTTAB", 3);
    // BUL11 sired only calving 6, so its twins are the whole tab.
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"K6A", "K6B"}));
    host_.tab(w, "?CURRENTTAB", 1);
    host_.type(w, "?LOC:ANIMALCODE", "K6B");
    EXPECT_EQ(host_.screen(w, "?LOC:COWCODE"), "");
    EXPECT_EQ(host_.row(w, "?LIST", host_.selection(w, "?LIST")).at(0), "K6B");

    // A delete takes the calf row only.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), (std::vector<std::string>{"K5", "K6A", "K7"}));
    // Calving 6 stays, because K6A still belongs to it.
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER").size(), 3u);
    host_.press(w, "?CLOSE");
}

TEST_F(CalvingRecordsTest, ASaveCarriesTheRowIntoTheCalfsAnimalAndTheDam) {
    // Stored as female with cow fields filled, while its calf row says sex 2: the save has to
    // correct the sex and empty those fields.
    animal(20, "K6A", 0, 1);
    changeAnimal(20, [](ZTC10Record& c) {
        c.LASTBREDDATE = 79000;
        c.AVEICP = 400;
        c.LACTATIONNUMBER = 1;
    });
    animal(21, "K6B", 0, 1);
    changeAnimal(21, [](ZTC10Record& c) {
        c.LASTBREDDATE = 79000;
        // One above the limit of 100, so saving this calf's row must mark the animal departed.
        c.ANIMALCLASS = 101;
    });
    // A birth remark since removed from its table is kept by a save.
    Access::ZTC15().Open();
    Access::ZTC15().ClearBuffer();
    // The key is set after the buffer is cleared and before the fetch, which looks the record up
    // by it.
    C15().CALVINGNUMBER = 6;
    ASSERT_EQ(Access::ZTC15().Fetch(0), 0);
    C15().BIRTHREMARKS = "ZZ";
    ASSERT_EQ(Access::ZTC15().Update(), 0);
    Access::ZTC15().Close();
    Window& w = list();
    host_.pick(w, "?LIST", 2);  // K6A
    host_.press(w, "?CHANGE");
    Window& form = host_.window("Edit Calving Records");
    // Moves calving 6 from 80400 to 80500. The date belongs to the calving, so both twins share
    // it.
    host_.type(form, "?C15:CALVINGDATE", rt::format(80500, "@d17"));
    host_.type(form, "?C16:BIRTHMASS", "38");
    host_.press(form, "?OK");
    EXPECT_TRUE(texts().empty());
    const ZTC10Record bullCalf = animalOnDisk(20);
    EXPECT_EQ(bullCalf.DATEOFBIRTH, 80500);
    EXPECT_EQ(bullCalf.SEX, 2);
    EXPECT_EQ(bullCalf.BIRTHMASS, 38);
    EXPECT_EQ(bullCalf.LASTBREDDATE, 0);
    EXPECT_EQ(bullCalf.AVEICP, 0);
    EXPECT_EQ(bullCalf.LACTATIONNUMBER, 1);  // left
    // The twin's animal keeps its date until its own row is saved.
    EXPECT_EQ(animalOnDisk(21).DATEOFBIRTH, 0);
    // 80500 - 80000 gives 500 days for calving 6. Calvings 5 and 7 are the first of their dams and
    // have no interval.
    EXPECT_EQ(column(file::ZTC15, "C15:INTERCALVINGPERIOD"), (std::vector<std::string>{"0", "500", "0"}));
    EXPECT_EQ(animalOnDisk(1).LASTCALVINGDATE, 80500);
    EXPECT_EQ(column(file::ZTC15, "C15:BIRTHREMARKS").at(1), "ZZ");

    host_.pick(w, "?LIST", 3);  // K6B: a heifer of class 101
    host_.press(w, "?CHANGE");
    // Nothing is edited, yet OK still carries the row over: this animal now gets the date changed
    // through its twin.
    host_.press(host_.window("Edit Calving Records"), "?OK");
    EXPECT_EQ(animalOnDisk(21).DATEOFBIRTH, 80500);
    // The row says female, so the cow fields are kept.
    EXPECT_EQ(animalOnDisk(21).LASTBREDDATE, 79000);
    EXPECT_EQ(animalOnDisk(21).BREEDINGSTATUS, 9);
    host_.press(w, "?CLOSE");
}

// The calf's animal is found by the code it had before the edit. A new code held by another animal
// is refused with the form left open, so the same form can then be given a free one.
TEST_F(CalvingRecordsTest, AChangedCalfCodeRenamesItsOwnAnimalNeverAnother) {
    animal(20, "K5", 0, 1);
    animal(22, "TAKEN", 0, 1);
    Window& w = list();
    host_.pick(w, "?LIST", 1);
    host_.press(w, "?CHANGE");
    Window& form = host_.window("Edit Calving Records");
    host_.type(form, "?C16:CALFCODE", "TAKEN");
    host_.press(form, "?OK");
    EXPECT_EQ(texts(), std::vector<std::string>{"That Calf Code is already in use (Active) ..."});
    EXPECT_TRUE(host_.isOpen("Edit Calving Records"));
    EXPECT_EQ(animalOnDisk(22).ANIMALCODE.clipped(), "TAKEN");
    host_.type(form, "?C16:CALFCODE", "AB123");
    host_.press(form, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Calving Records"));
    const ZTC10Record renamed = animalOnDisk(20);
    EXPECT_EQ(renamed.ANIMALCODE.clipped(), "AB123");
    // The new code is also split into its letters and its number, AB and 123, and the history code
    // follows it.
    EXPECT_EQ(renamed.ANIMALCODETEXT.clipped(), "AB");
    EXPECT_EQ(renamed.ANIMALCODENUMBER, 123u);
    EXPECT_EQ(renamed.HISTORYANIMALCODE.clipped(), "AB123");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE").at(0), "AB123");
    host_.press(w, "?CLOSE");
}

TEST_F(CalvingRecordsTest, AFailedTransactionWritesNothingAndAnInsertIsRefused) {
    animal(20, "K5", 0, 2);
    changeAnimal(20, [](ZTC10Record& c) { c.LASTBREDDATE = 79000; });
    Window& w = list();
    host_.pick(w, "?LIST", 1);
    host_.press(w, "?CHANGE");
    Window& form = host_.window("Edit Calving Records");
    host_.type(form, "?C15:CALVINGDATE", rt::format(80007, "@d17"));
    // Only the animal file is blocked, so the calving's own write has to be undone when the
    // animal's fails.
    holdInTransaction(Access::ZTC10());
    host_.press(form, "?OK");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_TRUE(texts()[0].starts_with("Transaction Error - ")) << texts()[0];
    EXPECT_TRUE(host_.isOpen("Edit Calving Records"));
    // The old date, not the 80007 typed, shows that the calving was not changed on its own.
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGDATE").at(0), "80000");
    EXPECT_EQ(animalOnDisk(20).LASTBREDDATE, 79000);
    releaseHold();
    host_.press(form, "?CANCEL");
    host_.press(w, "?CLOSE");

    // Drops the earlier transaction error, so that captions() holds only what the insert request
    // shows.
    host.clear();
    host_.start([] {
        // The request is set on the thread that runs the form, just before the call, because the
        // form reads from it what it is asked to do.
        classlib::GlobalRequest() = classlib::InsertRecord;
        vlk06::EditCalvingRecords();
    });
    EXPECT_EQ(captions(), std::vector<std::string>{"Invalid Request"});
    // The four calf rows of the setup, so the refused insert added none.
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE").size(), 4u);
}

}  // namespace
