// The important dates: the month table filled once in the language of its
// first use, the form's month look-up and its refusals, a diary note that
// moves with its new month and day, and a delete without a window.
#include <gtest/gtest.h>

#include "dictionary/DataSetDefaults.h"
#include "records/Vlk05.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

// Drives the important-dates list, its form and the month picker through a scripted window host,
// then reads the stored columns back to see what was written. The month picker test starts with an
// empty month table so that opening the picker has to fill it; the others load the table first,
// since the form checks a typed month against it. Dates are then entered through the list's form
// or added straight to the file, and each test compares the list on screen with the records on
// disk.
class ImportantDatesTest : public CodeTableTest {
  protected:
    // Must run before a form is used. A failed insert ends only this helper, not the calling test.
    static void months() {
        Access::DBMONTH().Open();
        for (const DBMONTHRecord& month : diaryMonths(1)) {
            DMO() = month;
            ASSERT_EQ(Access::DBMONTH().Insert(), 0);
        }
        Access::DBMONTH().Close();
    }
    Window& list() { return start(vlk05::BrowseImportantDates, "Important Dates"); }
    // Inserts through the list's form and presses OK; the form, should it stay.
    void insert(Window& list, const std::string& name, const std::string& month, const std::string& day) {
        // Month goes in before day, as a user would. The caller has to check whether the form
        // closed, because a refused OK leaves it open.
        host_.press(list, "?Insert");
        Window& form = host_.window("Create a New Important Date");
        host_.type(form, "?DBB:NAME", name);
        host_.type(form, "?DBB:MONTH", month);
        host_.type(form, "?DBB:DAY", day);
        host_.press(form, "?OK");
    }
};

TEST_F(ImportantDatesTest, TheMonthTableIsFilledOnceInTheLanguageOfItsFirstUse) {
    shared::GLO().LANGUAGENO = 2;
    Window& first = start(vlk05::BrowseMonth, "Select a Month", classlib::SelectRecord);
    EXPECT_EQ(shown(first, 0, "?Browse:1"),
              (Values{"Januarie", "Februarie", "Maart", "April", "Mei", "Junie", "Julie", "Augustus",
                      "September", "Oktober", "November", "Desember"}));
    // Rows count from 1, so this is Mei.
    host_.pick(first, "?Browse:1", 5);
    host_.press(first, "?Select");
    EXPECT_EQ(response, classlib::RequestCompleted);

    // A second opening under another language must neither add twelve more rows nor translate
    // those stored.
    shared::GLO().LANGUAGENO = 1;
    Window& again = start(vlk05::BrowseMonth, "Select a Month", classlib::SelectRecord);
    host_.press(again, "?Close");
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(column(file::DBMONTH, "DMO:DESCRIPTION").size(), 12u);
    // Index 4 is the fifth month: MEI shows that the Afrikaans rows stayed.
    EXPECT_EQ(column(file::DBMONTH, "DMO:MONTHABB")[4], "MEI");
}

TEST_F(ImportantDatesTest, TheFormFindsMonthsWithoutRegardToCaseAndPicksUnknownOnes) {
    months();
    Window& w = list();
    insert(w, "Ma se verjaarsdag", "march", "5");
    EXPECT_FALSE(host_.isOpen("Create a New Important Date"));

    host_.press(w, "?Insert");
    Window& form = host_.window("Create a New Important Date");
    host_.type(form, "?DBB:NAME", "Oupa");
    host_.type(form, "?DBB:MONTH", "Desmber");  // no such month: the picker opens
    Window& picker = host_.window("Select a Month");
    host_.pick(picker, "?Browse:1", 12);
    host_.press(picker, "?Select");
    EXPECT_EQ(host_.screen(form, "?DBB:MONTH"), "December");
    host_.type(form, "?DBB:DAY", "25");
    host_.press(form, "?OK");

    EXPECT_EQ(shown(w, 0), (Values{"Ma se verjaarsdag", "Oupa"}));
    // A month found by typing is stored as typed, one taken from the picker as the table spells
    // it.
    EXPECT_EQ(column(file::DBBIRTH, "DBB:MONTH"), (Values{"march", "December"}));
    // Month number and day joined without padding: March 5 gives 35, December 25 gives 1225.
    EXPECT_EQ(column(file::DBBIRTH, "DBB:BIRTHMONTHDAY"), (Values{"35", "1225"}));
    // Dates entered here carry no year, so the key with the year stays blank.
    EXPECT_EQ(column(file::DBBIRTH, "DBB:BIRTHMONTHDAYYEAR"), (Values{"", ""}));
}

TEST_F(ImportantDatesTest, OkRefusesAMonthOutsideTheTableAndADayTheMonthLacks) {
    months();
    Window& w = list();
    struct Case {
        const char* month;
        const char* day;
        bool saved;
    };
    // February 29 passes because no year is known; February 30 fails in any year.
    for (const Case& c : {Case{"", "5", false}, Case{"February", "30", false}, Case{"April", "31", false},
                          Case{"May", "0", false}, Case{"February", "29", true}}) {
        SCOPED_TRACE(std::string(c.month) + " " + c.day);
        // Messages are counted per case, so those of the previous case must go first.
        host.clear();
        insert(w, "Datum", c.month, c.day);
        EXPECT_EQ(host_.isOpen("Create a New Important Date"), !c.saved);
        EXPECT_EQ(host.shown().size(), c.saved ? 0u : 1u);
        // A refused form is still open and would be in the way of the next case's form.
        if (!c.saved) host_.press(host_.window("Create a New Important Date"), "?Cancel");
    }
    EXPECT_EQ(column(file::DBBIRTH, "DBB:BIRTHMONTHDAY"), (Values{"229"}));
}

TEST_F(ImportantDatesTest, ADiaryNoteChangedHereMovesWithItsMonthAndDayAndKeepsItsYear) {
    months();
    // The key with the year joins month, day and year: 1, 13 and 2024 give 1132024.
    add(file::DBBIRTH, {{"DBB:BIRTHDAYNUMBER", "1"},
                        {"DBB:NAME", "Dip the calves"},
                        {"DBB:BIRTHMONTHDAYYEAR", "1132024"},
                        {"DBB:MONTH", "January"},
                        {"DBB:DAY", "13"},
                        {"DBB:MONTHNO", "1"},
                        {"DBB:YEAR", "2024"}});
    // A date without year or month number, to show that changing the note leaves it alone.
    add(file::DBBIRTH,
        {{"DBB:BIRTHDAYNUMBER", "2"}, {"DBB:NAME", "Anna"}, {"DBB:MONTH", "May"}, {"DBB:DAY", "2"}});
    Window& w = list();
    // The list runs by name while the columns read below follow the order of adding, so Anna is
    // first here and second there.
    EXPECT_EQ(shown(w, 0), (Values{"Anna", "Dip the calves"}));
    host_.pick(w, "?Browse:1", 2);
    host_.press(w, "?Change");
    Window& form = host_.window("Change the Important Date");
    host_.type(form, "?DBB:MONTH", "February");
    host_.type(form, "?DBB:DAY", "20");
    host_.press(form, "?OK");
    // 2, 20 and the kept 2024 give 2202024.
    EXPECT_EQ(column(file::DBBIRTH, "DBB:BIRTHMONTHDAYYEAR"), (Values{"2202024", ""}));
    EXPECT_EQ(column(file::DBBIRTH, "DBB:MONTHNO"), (Values{"2", "0"}));
    EXPECT_EQ(column(file::DBBIRTH, "DBB:YEAR"), (Values{"2024", "0"}));

    // Delete asks and removes the record without showing the form.
    host_.pick(w, "?Browse:1", 1);
    // The answer is queued before the key press that raises the question.
    host.answer("Yes");
    host_.press(w, "?Delete");
    // Only the list itself is open.
    EXPECT_EQ(host_.openCount(), 1u);
    EXPECT_EQ(column(file::DBBIRTH, "DBB:NAME"), (Values{"Dip the calves"}));
}

}  // namespace
