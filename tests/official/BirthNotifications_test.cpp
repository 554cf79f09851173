// PrnBirthNotifications through its window: Fill lists the breed's calves of
// the range that ask for a notification (both days in); tagging; the scheme
// boxes exclude each other; Print numbers only tagged calves without a
// calf-book number, hands the Print-pass rows to the form of the form number
// and writes the two scheme files byte for byte, moving the Intergis
// counters of the herds that had lines.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionary/SystemFiles.h"
#include "official/BirthNotification.h"
#include "official/Vlk3b.h"
#include "platform/runtime/Path.h"
#include "tests/official/OfficialTest.h"
#include "tests/support/OtherHolders.h"

namespace {

using officialtest::Lines;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Gives dates in the day count the date fields of the records hold, so one helper serves both the
// seeded rows and the dates typed into the window.
std::int32_t day(int y, int m, int d) { return static_cast<std::int32_t>(rt::dayNumber(y, m, d)); }

// Binary mode keeps line ends as they are on disk, which a byte-for-byte comparison needs. A file
// that cannot be opened reads as an empty string, not as an error.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A Print-pass row as a form sees it.
struct FormRow {
    // Holds copies, since the record buffer these come from is overwritten by the next row read.
    // code is not the animal code: it is the animal number, or "?" when the row's sire is not
    // SIRE1. The work record's ANIMALCODE goes into sireId.
    std::string code, name, sort, book, forRegistration, gen1, gen2, sireId;
    int twin = 0;
};

// Seeds one breed book, two herds and six calves, of which K1, K2 and K6 qualify for January 2024.
// The two form procedures are registered to formRun, so a test sees what Print handed over without
// any form being laid out.
class BirthNotificationsTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        // The form table has to point into the test folder before the rows for it are added
        // further down.
        dict::GLO::CN01 = (folder_ / "ZkN01").string();
        // Four numbers of book AB are used, so the next one issued is AB 5. The breed plan code SI
        // differs from the SB of the dam's breed, which the BreedPlan test depends on.
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "SM"}, {"B10:BREEDDESCRIPTION", "Simmentaler"},
                                {"B10:OFFICIALBREEDCODE", "SIM"}, {"B10:BREEDABREVCODE", "SIMM"},
                                {"B10:BREEDPLANCODE", "SI"}, {"B10:CURRENTCALFBOOKPREFIX", "AB"},
                                {"B10:CURRENTSTARTINGNUMBER", "1"}, {"B10:CURRENTENDINGNUMBER", "100"},
                                {"B10:LASTUSEDNUMBER", "4"}});
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "SB"}, {"B10:BREEDPLANCODE", "SB"}});
        // The two bundle numbers sit on either side of the wrap: 998 moves to 999, and 999 moves
        // to 1.
        add(dict::file::ZTH10, {{"H10:HERDCODE", "01"}, {"H10:HERDPREFIX", "VAN"}, {"H10:BREEDERNUMBER", "1234567"},
                                {"H10:BREEDERNAME", "J Breeder"}, {"H10:INTERGISBUNDLENR", "998"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "02"}, {"H10:BREEDERNUMBER", "7654321"},
                                {"H10:INTERGISBUNDLENR", "999"}});
        // The picker lists Bonsmara before Standard although it is added second, so row 1 is form
        // 4 and row 2 is form 1.
        add(dict::file::ZKN01, {{"CN01:BNNUMBER", "1"}, {"CN01:DESCRIPTION", "Standard"}});
        add(dict::file::ZKN01, {{"CN01:BNNUMBER", "4"}, {"CN01:DESCRIPTION", "Bonsmara"}});
        add(dict::file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:TESTYEAR", "2024A"}});
        // The parts of these two parents come back composed in the form row: "S R 3" and "BIG
        // BOSS" for the sire, "D P 12  (DAISY)" for the dam.
        animal(50, "SIRE1", "SM", 2, 0, {{"C10:HERDDESIGNATIONMARK", "S"}, {"C10:YEARLETTER", "R"},
                                         {"C10:SEQUENCENUMBER", "3"}, {"C10:TATOOCODE", "R3"},
                                         {"C10:PREFIX", "BIG"}, {"C10:NAME", "BOSS"}, {"C10:MRIDNUMBER", "M50"},
                                         {"C10:SEMENCODE", "SEM1"}, {"C10:REGISTRATIONNUMBER", "REG50"}});
        animal(51, "DAM1", "SB", 1, 0, {{"C10:HERDDESIGNATIONMARK", "D"}, {"C10:YEARLETTER", "P"},
                                        {"C10:SEQUENCENUMBER", "12"}, {"C10:NAME", "DAISY"}, {"C10:REGCLASS", "3"},
                                        {"C10:MRIDNUMBER", "M51"}});
        // Calving 100 counts two calves and 101 counts one; that decides whether a calf gets a
        // twin code. Calving 102, used by K3 to K5, has no record because none of those calves
        // reaches the list.
        add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "100"}, {"C15:NUMBEROFCALVES", "2"}, {"C15:COWMASS", "450"},
                                {"C15:EASEOFCALVING", "3"}, {"C15:BIRTHREMARKS", "A"},
                                {"C15:INSEMINATIONDATE", std::to_string(day(2023, 4, 2))}});
        add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "101"}, {"C15:NUMBEROFCALVES", "1"},
                                {"C15:EASEOFCALVING", "7"}});
        // Twins of calving 100 on the range's two ends, a single calf of the other herd.
        calf(1, "K1", day(2024, 1, 1), 1, 100, "01", {{"C10:NAME", "VAN SPRUIT 12"}, {"C10:SEQUENCENUMBER", "7"}},
             {{"C16:FORREGISTRATION", "1"}});
        calf(2, "K2", day(2024, 1, 31), 2, 100, "01", {{"C10:NAME", "VANDAL"}, {"C10:SEQUENCENUMBER", "8"},
                                                        {"C10:BIRTHMASSDATE", std::to_string(day(2024, 2, 3))}});
        calf(3, "K3", day(2023, 12, 31), 1, 102, "01");  // a day before the range
        // K4 is inside the range but does not ask for a notification; K5 on the next line does
        // ask, but its breeding status 9 keeps it off the list.
        calf(4, "K4", day(2024, 1, 15), 1, 102, "01", {}, {{"C16:PRINTBIRTHNOTIFICATION", "0"}});
        calf(5, "K5", day(2024, 1, 16), 1, 102, "01", {{"C10:BREEDINGSTATUS", "9"}});
        // K6 already has a calf-book number, so a pass must leave AB 99 alone and take nothing
        // from the book for it.
        calf(6, "K6", day(2024, 1, 20), 2, 101, "02", {{"C10:CALFBOOKNUMBER", "AB 99"}, {"C10:SEQUENCENUMBER", "9"},
                                                        {"C10:BLOODTYPINGNUMBER", " 12X"}});
        for (const char* form : {"PrintStandardBN", "PrintBonsmaraBN"})
            classlib::registerProcedure(form, [this, form] { formRun(form); });
    }
    void TearDown() override {
        // The registered lambdas hold a pointer to this fixture, so they have to go before it is
        // destroyed. One test has already unregistered PrintStandardBN by then, so this call also
        // runs for a name no longer registered.
        for (const char* form : {"PrintStandardBN", "PrintBonsmaraBN"}) classlib::unregisterProcedure(form);
        OfficialTest::TearDown();
    }

    // The extra fields are appended after the defaults. A field given twice therefore takes the
    // later value, as K5 does with its breeding status.
    static void animal(int number, const char* code, const char* breed, int sex, int status, Fields more = {}) {
        Fields fields = {{"C10:ANIMALNUMBER", std::to_string(number)}, {"C10:ANIMALCODE", code},
                         {"C10:BREEDCODE", breed}, {"C10:SEX", std::to_string(sex)},
                         {"C10:BREEDINGSTATUS", std::to_string(status)}};
        fields.insert(fields.end(), more.begin(), more.end());
        add(dict::file::ZTC10, fields);
    }
    // Writes a calf as two records joined by its code: the animal in ZTC10 and the calf record in
    // ZTC16. "more" adds to or overrides the first, "record" the second. Every calf has DAM1 and
    // sire 50 as parents.
    static void calf(int number, const char* code, std::int32_t born, int sex, int calving, const char* herd,
                     Fields more = {}, Fields record = {}) {
        Fields fields = {{"C10:DATEOFBIRTH", std::to_string(born)}, {"C10:HERDCODE", herd}, {"C10:DAMCODE", "DAM1"},
                         {"C10:SIRENUMBER", "50"}, {"C10:HERDDESIGNATIONMARK", "K"}, {"C10:YEARLETTER", "X"},
                         {"C10:CONCEIVEDBY", "1"}, {"C10:BIRTHMASS", "35"}};
        fields.insert(fields.end(), more.begin(), more.end());
        animal(number, code, "SM", sex, 1, fields);
        Fields calfFields = {{"C16:CALFCODE", code}, {"C16:CALVINGNUMBER", std::to_string(calving)},
                             {"C16:SEX", std::to_string(sex)}, {"C16:PRINTBIRTHNOTIFICATION", "1"},
                             {"C16:GROUPCODE", "G1"}, {"C16:BIRTHMASS", "36"}};
        calfFields.insert(calfFields.end(), record.begin(), record.end());
        add(dict::file::ZTC16, calfFields);
    }

    // A form run: the rows it was handed, in record order.
    void formRun(const std::string& form) {
        // Noted before any row is read, so a run with an empty work file still counts as a run.
        forms.push_back(form);
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        // The rows have to be copied during the run itself, because the work file is emptied once
        // the pass is over.
        rows.ClearBuffer();
        rows.SetOrder(-1);
        while (rows.TryNext() == 0) {
            const dict::ZTW50Record& w = dict::W50();
            // The sire check is folded into the first field: a row with the wrong sire shows "?"
            // and fails the test that compares the number.
            formRows.push_back({w.SIRECODE.clipped() == "SIRE1" ? std::to_string(w.ANIMALNUMBER) : "?", w.NAME.clipped(),
                                w.SORTFIELD.clipped(), w.REGISTRATIONNUMBER.clipped(),
                                std::string(w.FORREGISTRATION.view()), w.GEN1NAME.clipped(), w.GEN2NAME.clipped(),
                                w.ANIMALCODE.clipped(), w.TWINWITHSEX});
        }
    }

    // Opens the window with breed SM, the form of picker row `formRow` and January 2024.
    classlib::Window& open(int formRow = 2) {
        classlib::Window& w = start(vlk3b::PrnBirthNotifications, "Set up Birth Notifications");
        // Typed in lower case although the breed is on file as SM; the description shown
        // afterwards proves the entry was matched.
        host_.type(w, "?LOC:BREEDCODE", "sm");
        // The form button gets the cursor with no form chosen: its picker opens.
        classlib::Window& picker = host_.window("Select a Birth Notification");
        host_.pick(picker, "?Browse:1", formRow);
        host_.press(picker, "?Select");
        host_.type(w, "?LOC:STARTDATE", rt::format(day(2024, 1, 1), "@d17"));
        host_.type(w, "?LOC:TODATE", rt::format(day(2024, 1, 31), "@d17"));
        return w;
    }
    // The tick of each listed row: its icon number ("1" tagged).
    static std::vector<std::string> tags(classlib::Window& w) {
        std::vector<std::string> out;
        // Field 0 is the animal code and field 1 the icon that goes with it, so the icon is read
        // by position. A change in the list's column format would shift it.
        for (const classlib::ListRow& row : w.control("?LIST").rows) out.push_back(row.fields.at(1));
        return out;
    }
    static std::string bookOf(const char* code) {
        // Walks the code column and uses the same index in the book column, which holds as long as
        // both come back in the same record order. An animal not on file gives "?", to tell it
        // from one without a number, which gives an empty string.
        for (std::size_t i = 0; const std::string& c : column(dict::file::ZTC10, "C10:ANIMALCODE")) {
            if (c == code) return column(dict::file::ZTC10, "C10:CALFBOOKNUMBER").at(i);
            ++i;
        }
        return "?";
    }
    std::string fixture(const char* name) const {
        std::string text = contentOf(std::filesystem::path(OFFICIAL_FIXTURES) / name);
        const std::string today = rt::ddmmyyyy(rt::today());
        // The expected files carry the day they were written as the seven-character mark @TODAY@.
        // Each one is replaced with today's date as ddmmyyyy; the loop ends because the date never
        // contains the mark.
        for (std::size_t at; (at = text.find("@TODAY@")) != std::string::npos;) text.replace(at, 7, today);
        return text;
    }

    Lines forms;
    std::vector<FormRow> formRows;
};

TEST_F(BirthNotificationsTest, FillListsTheRangesCalvesThatAskForANotificationWithoutNumberingThem) {
    classlib::Window& w = open();
    EXPECT_EQ(host_.screen(w, "?B10:BREEDDESCRIPTION"), "Simmentaler");
    EXPECT_EQ(host_.screen(w, "?LOC:BIRTHNOTIFICATION"), "Standard");
    host_.press(w, "?FILLLIST");
    // K1 is born on the first day and K2 on the last, so both ends count. K3 falls out by date, K4
    // by its print flag and K5 by its status.
    EXPECT_EQ(shown(w, 1, "?LIST"), (std::vector<std::string>{"K1", "K2", "K6"}));
    EXPECT_EQ(shown(w, 4, "?LIST"), (std::vector<std::string>{"SIRE1", "SIRE1", "SIRE1"}));
    EXPECT_EQ(shown(w, 5, "?LIST"), (std::vector<std::string>{"DAM1", "DAM1", "DAM1"}));
    // Filling the list must not use up numbers, since the user may still cancel or leave a calf
    // untagged.
    EXPECT_EQ(bookOf("K1"), "");
    // Tagging: Toggle One, a double click, Select All and Clear All.
    host_.pick(w, "?LIST", 2);
    host_.press(w, "?TOGGLEONE");
    EXPECT_EQ(tags(w), (std::vector<std::string>{"0", "1", "0"}));
    // A double click flips the row it hits: row 2 was tagged by Toggle One and goes off, row 3
    // goes on.
    host_.doubleClick(w, "?LIST", 2);
    host_.doubleClick(w, "?LIST", 3);
    EXPECT_EQ(tags(w), (std::vector<std::string>{"0", "0", "1"}));
    host_.press(w, "?SELECTALL");
    EXPECT_EQ(tags(w), (std::vector<std::string>{"1", "1", "1"}));
    host_.press(w, "?CLEARALL");
    EXPECT_EQ(tags(w), (std::vector<std::string>{"0", "0", "0"}));
    // A second Fill starts again, untagged.
    host_.press(w, "?SELECTALL");
    host_.press(w, "?FILLLIST");
    EXPECT_EQ(tags(w), (std::vector<std::string>{"0", "0", "0"}));
    host_.press(w, "?CANCEL");
    EXPECT_TRUE(forms.empty());
}

TEST_F(BirthNotificationsTest, TheSchemeBoxesExcludeEachOther) {
    classlib::Window& w = open();
    host_.press(w, "?LOC:INTERGIS");
    EXPECT_FALSE(host_.enabled(w, "?LOC:BREEDPLAN"));
    // The second press unticks the box, which has to give the other scheme back.
    host_.press(w, "?LOC:INTERGIS");
    EXPECT_TRUE(host_.enabled(w, "?LOC:BREEDPLAN"));
    host_.press(w, "?LOC:BREEDPLAN");
    EXPECT_FALSE(host_.enabled(w, "?LOC:INTERGIS"));
    host_.press(w, "?CANCEL");
}

TEST_F(BirthNotificationsTest, PrintNumbersTaggedCalvesAndHandsTheirRowsToTheForm) {
    classlib::Window& w = open();
    host_.press(w, "?FILLLIST");
    host_.doubleClick(w, "?LIST", 1);  // K1
    host_.doubleClick(w, "?LIST", 2);  // K2
    // K2's calf record stops asking before Print: it is not printed.
    {
        // The change is made behind the open window, so the list still shows K2 as tagged. Print
        // has to read the calf record again to notice it.
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        calves.Open();
        calves.ClearBuffer();
        // The key value goes into the buffer before the fetch, and the update then writes back the
        // record that was fetched, with only the flag changed.
        dict::C16().CALFCODE = "K2";
        ASSERT_EQ(calves.TryFetch(shared::keyIndex("C16:CALFCODEKEY")), 0);
        dict::C16().PRINTBIRTHNOTIFICATION = 0;
        ASSERT_EQ(calves.TryUpdate(), 0);
        calves.Close();
    }
    host_.press(w, "?PRINT");
    EXPECT_FALSE(host_.isOpen("Set up Birth Notifications"));
    ASSERT_EQ(forms, Lines{"PrintStandardBN"});
    ASSERT_EQ(formRows.size(), 1u);
    const FormRow& k1 = formRows[0];
    // Says two things at once: the row is animal 1 and its sire code is SIRE1.
    EXPECT_EQ(k1.code, "1");
    // The herd prefix VAN and the blank after it are taken off VAN SPRUIT 12.
    EXPECT_EQ(k1.name, "SPRUIT 12");
    EXPECT_EQ(k1.book, "AB 5");
    EXPECT_EQ(k1.forRegistration, "1");
    // The twin code is the sex of the other calf of calving 100. It is looked up even though K2
    // itself is not printed in this pass.
    EXPECT_EQ(k1.twin, 2);  // twin of the bull K2
    // The Standard form sorts by herd 01, then year letter X padded to four places, then sequence
    // number 7 as four digits.
    EXPECT_EQ(k1.sort, "01X   0007");
    EXPECT_EQ(k1.gen1, "D P 12  (DAISY)");
    EXPECT_EQ(k1.gen2, "BIG BOSS");
    EXPECT_EQ(k1.sireId, "S R 3");
    // Only the tagged calf still printed got a number; the work file is emptied.
    EXPECT_EQ(bookOf("K1"), "AB 5");
    EXPECT_EQ(bookOf("K2"), "");
    // One number was issued, so the book moves from 4 to 5 and K2 has taken nothing.
    EXPECT_EQ(column(dict::file::ZTB10, "B10:LASTUSEDNUMBER").at(0), "5");
}

TEST_F(BirthNotificationsTest, TheFormNumberChoosesTheFormAndItsSort) {
    classlib::Window& w = open(1);  // Bonsmara, form 4
    host_.press(w, "?FILLLIST");
    host_.press(w, "?SELECTALL");
    host_.press(w, "?PRINT");
    ASSERT_EQ(forms, Lines{"PrintBonsmaraBN"});
    ASSERT_EQ(formRows.size(), 3u);
    // Form 4 sorts by herd and calf-book number instead, so the numbers must be issued before the
    // sort field is built: K1 gets AB 5 first and then sorts as 01AB 5.
    EXPECT_EQ(formRows[0].sort, "01AB 5");
    EXPECT_EQ(formRows[2].sort, "02AB 99");
    EXPECT_EQ(formRows[1].twin, 1);  // K2's partner is the heifer K1
    EXPECT_EQ(formRows[2].twin, 0);  // single
    EXPECT_EQ(formRows[1].name, "VANDAL");  // the prefix only when a blank follows it
}

TEST_F(BirthNotificationsTest, PrintIsDisabledWhileTheChosenFormIsNotThere) {
    // Done before the window opens, so that choosing the form in the picker already finds no
    // procedure under its name.
    classlib::unregisterProcedure("PrintStandardBN");
    classlib::Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?PRINT"));
    // An export runs no form, so ticking a scheme makes Print available again.
    host_.press(w, "?LOC:INTERGIS");
    EXPECT_TRUE(host_.enabled(w, "?PRINT"));
    host_.press(w, "?CANCEL");
}

TEST_F(BirthNotificationsTest, TheIntergisFileHoldsALinePerTaggedCalfAndEachHerdsCounterMovesOn) {
    classlib::Window& w = open();
    host_.press(w, "?FILLLIST");
    host_.press(w, "?SELECTALL");
    host_.press(w, "?LOC:INTERGIS");
    host_.press(w, "?PRINT");
    // Herd 01 at 998 gives bundle 999, herd 02 at 999 gives 1; the file by the herd written last.
    EXPECT_EQ(contentOf(folder_ / "Anim001.dat"), fixture("Anim001.dat"));
    EXPECT_EQ(captions().back(), "Intergis");
    EXPECT_EQ(column(dict::file::ZTH10, "H10:INTERGISBUNDLENR"), (std::vector<std::string>{"999", "1"}));
    EXPECT_TRUE(forms.empty());
    // The file that collects the export lines is gone after the pass, so the next one cannot pick
    // up old lines.
    EXPECT_FALSE(std::filesystem::exists(dict::exportLinesFile()));
}

TEST_F(BirthNotificationsTest, AnExportWithoutTaggedCalvesWritesNoFileAndMovesNoCounter) {
    classlib::Window& w = open();
    host_.press(w, "?FILLLIST");
    host_.press(w, "?LOC:INTERGIS");
    host_.press(w, "?PRINT");
    EXPECT_EQ(host.shown().back().box.text, "There is nothing to write ...");
    // Anim999.dat is the name herd 01 would have given with its next bundle number, had a calf
    // been tagged.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Anim999.dat"));
    EXPECT_EQ(column(dict::file::ZTH10, "H10:INTERGISBUNDLENR"), (std::vector<std::string>{"998", "999"}));
}

// A book used up in the middle of a pass: the calves before keep their
// numbers, the rest print without one, and it is said once.
TEST_F(BirthNotificationsTest, ABookUsedUpInThePassKeepsTheNumbersIssuedAndIsSaidOnce) {
    {
        dict::FileAccessClass& breeds = dict::Access::ZTB10();
        breeds.Open();
        breeds.ClearBuffer();
        dict::B10().BREEDCODE = "SM";
        ASSERT_EQ(breeds.TryFetch(shared::keyIndex("B10:BREEDCODEKEY")), 0);
        // With 4 used and the end at 5, one number is left: K1 takes it and K2 finds the book
        // empty.
        dict::B10().CURRENTENDINGNUMBER = 5;
        ASSERT_EQ(breeds.TryUpdate(), 0);
        breeds.Close();
    }
    classlib::Window& w = open();
    host_.press(w, "?FILLLIST");
    host_.press(w, "?SELECTALL");
    // Clears earlier message boxes, so the count after Print covers the pass alone.
    host.clear();
    host_.press(w, "?PRINT");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.text, "The calf book of breed SM is used up; enter a new book");
    EXPECT_EQ(bookOf("K1"), "AB 5");
    EXPECT_EQ(bookOf("K2"), "");
    EXPECT_EQ(column(dict::file::ZTB10, "B10:LASTUSEDNUMBER").at(0), "5");
    // Running out of numbers does not stop the printing: all three rows still reach the form, K2
    // with an empty book field.
    ASSERT_EQ(formRows.size(), 3u);
    EXPECT_EQ(formRows[0].book, "AB 5");
    EXPECT_EQ(formRows[1].book, "");
}

// The numbers of a pass go in together: when they cannot be written (another
// program reads the animal file) no calf keeps one, the book counts none,
// and the pass writes no file and moves no counter.
TEST_F(BirthNotificationsTest, NumbersThatCannotBeWrittenLeaveNoneBehindAndThePassWritesNothing) {
    classlib::Window& w = open();
    host_.press(w, "?FILLLIST");
    host_.press(w, "?SELECTALL");
    host_.press(w, "?LOC:INTERGIS");
    host.clear();
    {
        // Holds the animal file open only while Print runs. The inner block releases it before the
        // checks below read that file.
        testsupport::OtherReader reader(folder_ / "ZtC10.tps");
        host_.press(w, "?PRINT");
    }
    ASSERT_EQ(host.shown().size(), 1u);
    // A search that may match only at position 0 tests the start of the text; the rest of the
    // message is left open.
    EXPECT_EQ(host.shown()[0].box.text.rfind("Transaction Error - ", 0), 0u) << host.shown()[0].box.text;
    EXPECT_EQ(bookOf("K1"), "");
    EXPECT_EQ(bookOf("K2"), "");
    // The breed's counter is undone with the animals' numbers. If it stayed at 5, AB 5 would be
    // lost without any calf having it.
    EXPECT_EQ(column(dict::file::ZTB10, "B10:LASTUSEDNUMBER").at(0), "4");
    // Both names a bundle could give are checked: 999 for herd 01 and 001 for herd 02.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Anim999.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Anim001.dat"));
    EXPECT_EQ(column(dict::file::ZTH10, "H10:INTERGISBUNDLENR"), (std::vector<std::string>{"998", "999"}));
}

TEST_F(BirthNotificationsTest, TheBreedPlanFileHoldsAnAAndABLinePerTaggedCalf) {
    classlib::Window& w = open();
    host_.press(w, "?FILLLIST");
    host_.press(w, "?SELECTALL");
    host_.press(w, "?LOC:BREEDPLAN");
    host_.press(w, "?PRINT");
    // Sire SI, dam SB: the sire's identity is starred.
    EXPECT_EQ(contentOf(folder_ / "BP7654321"), fixture("BP7654321"));
    EXPECT_EQ(captions().back(), "BreedPlan");
}

// The cases mark the limits: an empty prefix, a prefix that is only part of a word, one further on
// in the name, and a name equal to its prefix all leave the name whole.
TEST(BirthNotificationTexts, TheNameLosesOnlyALeadingPrefixFollowedByABlank) {
    struct Case {
        const char *name, *prefix, *expected;
    } cases[] = {{"VAN SPRUIT 12", "VAN", "SPRUIT 12"}, {"VAN SPRUIT 12", "", "VAN SPRUIT 12"},
                 {"VANDAL", "VAN", "VANDAL"},           {"OOM VAN SPRUIT", "VAN", "OOM VAN SPRUIT"},
                 {"VAN", "VAN", "VAN"}};
    for (const Case& c : cases) EXPECT_EQ(vlk3b::nameWithoutPrefix(c.name, c.prefix), c.expected) << c.name;
    EXPECT_EQ(vlk3b::nextBirthBundle(998), 999);
    // The bundle number starts over at 1 and not at 0, so it always fits the three digits of the
    // file name.
    EXPECT_EQ(vlk3b::nextBirthBundle(999), 1);
}

}  // namespace
