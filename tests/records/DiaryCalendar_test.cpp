// The diary calendar: moving by the buttons (month ends run on), the month
// grid, clicks on cells, the year list, the notes of the selected day only,
// the month print in date order, and what the calendar returns.
#include <gtest/gtest.h>

#include <set>

#include "dictionary/DataSetDefaults.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowClosing.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

// The calendar takes and returns 32-bit dates, so the day number is narrowed here once for all the
// tests.
std::int32_t day(int y, int m, int d) {
    return static_cast<std::int32_t>(rt::dayNumber(y, m, d));
}

// Each test opens the calendar on a date, works its controls and closes it with ?Button14, after
// which result_ holds what it returned. The clock stands at 15 June 2024 throughout.
class DiaryTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        rt::fixNow(day(2024, 6, 15));
    }
    void TearDown() override {
        // The print test registers a preview that refers to its own local variables, so it must
        // not outlive that test. The clock is released before the base class tears down.
        classlib::unregisterProcedure("Premiere");
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }
    Window& diary(std::int32_t date) {
        given_ = date;
        // The date and the result are members because the calendar's thread runs on after this
        // function returns. result_ is set only once the calendar has closed, so it may be read
        // only after that.
        host_.start([this] { result_ = vlk05::DiaryCalendar(given_); });
        return host_.window("Calendar");
    }
    static std::string shownDate(Window& w) { return w.control("?LastDate").text; }
    static std::string d4(std::int32_t date) { return rt::format(date, "@D4"); }
    // The cells that show a day: first and last cell number.
    std::pair<int, int> filledCells(Window& w) {
        int first = 0, last = 0;
        for (int cell = 1; cell <= 42; ++cell) {
            const std::string equate = cell == 1    ? "?FirstDay"
                                       : cell == 42 ? "?LastDay"
                                                    : "?DV:LocDay_" + std::to_string(cell);
            if (!w.control(equate).text.empty()) {
                if (!first) first = cell;
                last = cell;
            }
        }
        return {first, last};
    }
    // The key is by default the month, day and year run together without padding, so different
    // days can share one. The day, month and year fields are therefore filled in too.
    static void note(std::uint32_t number, std::int32_t date, const char* text, const char* key = nullptr) {
        add(file::DBBIRTH,
            {{"DBB:BIRTHDAYNUMBER", std::to_string(number)},
             {"DBB:NAME", text},
             {"DBB:BIRTHMONTHDAYYEAR", key ? key : rt::monthDayYearKey(date)},
             {"DBB:MONTH",
              diaryMonths(1)[static_cast<std::size_t>(rt::month(date) - 1)].DESCRIPTION.clipped()},
             {"DBB:DAY", std::to_string(rt::day(date))},
             {"DBB:MONTHNO", std::to_string(rt::month(date))},
             {"DBB:YEAR", std::to_string(rt::year(date))}});
    }

    std::int32_t given_ = 0;
    // Starts at -1 so that a returned zero can be told from a calendar that has not returned.
    std::int32_t result_ = -1;
};

TEST_F(DiaryTest, TheButtonsMoveTheDateAndSurplusDaysRunIntoTheNextMonth) {
    struct Case {
        std::int32_t from;
        const char* button;
        std::int32_t to;
    };
    // The day number is kept and the surplus carried over: 31 January 2024 plus a month is 31
    // February, two days beyond the 29th, hence 2 March. In 2023 it is three days beyond the 28th,
    // hence 3 March. Going back from 31 March passes through the same 31 February, so it stays in
    // March.
    const Case cases[] = {
        {day(2024, 1, 31), "?NextMonth", day(2024, 3, 2)},
        {day(2023, 1, 31), "?NextMonth", day(2023, 3, 3)},
        {day(2024, 3, 31), "?PreviousMonth", day(2024, 3, 2)},
        {day(2024, 2, 29), "?NextYear", day(2025, 3, 1)},
        {day(2024, 1, 10), "?PreviousMonth", day(2023, 12, 10)},
        {day(2024, 12, 10), "?NextMonth", day(2025, 1, 10)},
        {day(2024, 12, 29), "?NextWeek", day(2025, 1, 5)},
        {day(2024, 3, 1), "?PreviousDay", day(2024, 2, 29)},
        {day(2020, 5, 5), "?TodayButton", day(2024, 6, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + d4(c.from));
        Window& w = diary(c.from);
        EXPECT_EQ(shownDate(w), d4(c.from));
        host_.press(w, c.button);
        EXPECT_EQ(shownDate(w), d4(c.to));
        // The year list has to follow when a move crosses the new year, as from 29 December to 5
        // January.
        EXPECT_EQ(host_.screen(w, "?DropYear"), std::to_string(rt::year(c.to)));
        host_.press(w, "?Button14");
        EXPECT_EQ(result_, c.to);
    }
}

TEST_F(DiaryTest, TheGridStartsOnSundayAndOnlyDaysOfTheMonthCanBeClicked) {
    Window& w = diary(day(2025, 3, 15));  // 1 March 2025 is a Saturday
    // Saturday is the seventh cell of a week that starts on Sunday, and 31 days from there end in
    // cell 7 + 30 = 37.
    EXPECT_EQ(filledCells(w), std::make_pair(7, 37));
    EXPECT_TRUE(w.control("?Ellipse").hidden == false);
    host_.press(w, "?FirstDay");  // blank: nothing changes
    EXPECT_EQ(shownDate(w), d4(day(2025, 3, 15)));
    host_.press(w, "?DV:LocDay_10");
    // Cell 7 holds the 1st, so cell 10 is the 4th.
    EXPECT_EQ(shownDate(w), d4(day(2025, 3, 4)));
    EXPECT_NE(w.control("?DV:LocDay_10").textColour, w.control("?DV:LocDay_11").textColour);
    // Cell 21 is the 15th, the day selected before the click. It must look like cell 11, which was
    // never selected.
    EXPECT_EQ(w.control("?DV:LocDay_21").textColour,
              w.control("?DV:LocDay_11").textColour);  // unmarked again

    host_.press(w, "?PreviousYear");
    host_.press(w, "?PreviousMonth");  // February 2024: a leap year
    // 4 March 2025 has become 4 February 2024. The 1st was a Thursday, cell 5, and 29 days end in
    // cell 33.
    EXPECT_EQ(filledCells(w), std::make_pair(5, 33));
    // Choosing from the list is played by setting the text and then pressing the control. Only the
    // year changes, so 4 February stays selected and is returned.
    w.control("?DropYear").screen = "2026";
    host_.press(w, "?DropYear");
    EXPECT_EQ(filledCells(w), std::make_pair(1, 28));  // 1 February 2026 is a Sunday
    host_.press(w, "?Button14");
    EXPECT_EQ(result_, day(2026, 2, 4));
}

TEST_F(DiaryTest, TheYearListHoldsEachYearOnceAndGrowsForADateBeyondIt) {
    // The length of the list depends on the opening date. Comparing it with a set of the same
    // entries shows up a year listed twice.
    for (const auto& [opening, years] :
         {std::pair{day(2024, 12, 31), 200u}, std::pair{day(2024, 7, 1), 201u}}) {
        Window& w = diary(opening);
        const auto& items = w.control("?DropYear").items;
        std::set<std::string> distinct;
        for (const auto& item : items) distinct.insert(item.second);
        EXPECT_EQ(items.size(), years);
        EXPECT_EQ(distinct.size(), items.size());
        host_.press(w, "?Button14");
    }
    Window& w = diary(day(2024, 7, 1));
    // From 2024, 101 presses lead to 2125, which has to be added at the end of the list for the
    // control to show it.
    for (int i = 0; i < 101; ++i) host_.press(w, "?NextYear");
    EXPECT_EQ(host_.screen(w, "?DropYear"), "2125");
    EXPECT_EQ(w.control("?DropYear").items.back().second, "2125");
    host_.press(w, "?Button14");
}

TEST_F(DiaryTest, StartDatesOutsideTheProgramsDatesOpenAtTodayAndShutDownReturnsZero) {
    // Zero, a very low day number and the day after 31 December 9999 all fall outside the range
    // and open at the pinned today.
    for (std::int32_t given : {0, 3, static_cast<std::int32_t>(rt::dayNumber(9999, 12, 31)) + 1}) {
        Window& w = diary(given);
        EXPECT_EQ(shownDate(w), d4(day(2024, 6, 15)));
        host_.press(w, "?Button14");
    }
    Window& later = diary(day(2010, 8, 9));  // a date after November 2000 is kept
    EXPECT_EQ(shownDate(later), d4(day(2010, 8, 9)));
    bool closed = false;
    // The request to close comes from a second thread while the calendar is still open.
    host_.start([&] { closed = classlib::closeOtherWindows(); });
    EXPECT_TRUE(closed);
    // Zero is returned although 9 August 2010 was selected, so the caller can tell a shutdown from
    // a chosen date.
    EXPECT_EQ(result_, 0);
}

TEST_F(DiaryTest, ADayListsOnlyItsOwnNotesAndNotesTypedThereTakeItsDate) {
    note(1, day(2024, 1, 13), "Dip");
    // 13 January and 3 November both read 1132024. A list filtered by the key alone would show
    // this note under 13 January.
    note(2, day(2024, 11, 3), "Sell weaners");  // the same key text, 1132024
    note(3, day(2024, 1, 14), "Vet");
    Window& w = diary(day(2024, 1, 13));
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"Dip"}));
    // Only the text is typed in the new row. The date fields checked further down must come from
    // the selected day.
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "Brand calves");
    host_.key(w, classlib::Key::Enter);
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"Dip", "Brand calves"}));
    host_.press(w, "?NextDay");
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"Vet"}));
    host_.press(w, "?Button14");

    Access::DBBIRTH().Open();
    Access::DBBIRTH().ClearBuffer();
    // Three notes were seeded, so the one typed in the list has number 4.
    DBB().BIRTHDAYNUMBER = 4;
    ASSERT_EQ(Access::DBBIRTH().Fetch(0), 0);
    EXPECT_EQ(DBB().BIRTHMONTHDAYYEAR.clipped(), "1132024");
    EXPECT_EQ(DBB().MONTH.clipped(), "January");
    EXPECT_EQ(DBB().DAY, 13);
    EXPECT_EQ(DBB().MONTHNO, 1);
    EXPECT_EQ(DBB().YEAR, 2024);
    Access::DBBIRTH().Close();
    // The November note is missing from the day's list but still in the file.
    EXPECT_EQ(column(file::DBBIRTH, "DBB:NAME"), (Values{"Dip", "Sell weaners", "Vet", "Brand calves"}));
}

TEST_F(DiaryTest, TheMonthPrintsItsNotesInDateOrderBothEndsIncluded) {
    // The notes are numbered out of date order, so a print in file order would fail. The 1st and
    // 29th test both ends of February, and 1 March lies just outside.
    note(1, day(2024, 2, 10), "Tenth");
    note(2, day(2024, 2, 1), "First");
    note(3, day(2024, 2, 29), "Leap day");
    note(4, day(2024, 3, 1), "March");
    note(5, day(2024, 2, 2), "Second");
    add(file::DBBIRTH, {{"DBB:BIRTHDAYNUMBER", "6"},
                        {"DBB:NAME", "Birthday"},
                        {"DBB:MONTH", "February"},
                        {"DBB:DAY", "5"}});  // an important date: no year, never printed
    std::vector<std::string> lines;
    std::string reportName, pdfName;
    // The report hands its finished pages to the procedure registered as "Premiere". This one
    // opens no preview; it keeps the names from the options and the printed text for the checks
    // below.
    classlib::registerProcedure<report::PremiereSignature>(
        "Premiere",
        [&](const report::PageQueue& pages, report::Report*, report::PremierePreviewerOptions& options) {
            reportName = options.REPORTNAME;
            pdfName = options.PDFFILENAME + " " + options.EXCELFILENAME + " " + options.WORDFILENAME;
            for (const std::string& file : pages) {
                const std::optional<report::Page> page = report::readPageFile(file);
                if (!page) continue;
                // Only text in bands of the role Other is collected, which leaves out items that
                // belong to other bands.
                for (const report::PageItem& item : page->items)
                    if (item.kind == report::ItemKind::Text && item.band == report::BandRole::Other)
                        lines.push_back(item.text);
            }
            return 0;
        });
    // The selected day is in the middle of the month and has no note: the print covers the whole
    // month, not the day or what follows it.
    Window& w = diary(day(2024, 2, 20));
    host_.press(w, "?PrintDates");
    // The report runs behind a progress window, so time is moved on in steps of 100 ms until it
    // closes. The limit of 200 steps, 20 seconds, lets a report that never ends fail the test
    // instead of hanging it.
    for (int i = 0; i < 200 && host_.isOpen("Progress..."); ++i)
        host_.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(reportName, "PrintDates");
    EXPECT_EQ(pdfName, "PrintDates.pdf PrintDates.xlsx PrintDates.docx");
    // Each date is followed by its note. The 2nd comes before the 10th, so the order is by date
    // and not by text, which would put 10 before 2.
    EXPECT_EQ(lines, (Values{"February, 1, 2024", "First", "February, 2, 2024", "Second",
                             "February, 10, 2024", "Tenth", "February, 29, 2024", "Leap day"}));
    host_.press(w, "?Button14");
}

}  // namespace
