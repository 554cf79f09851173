// The calendar through the headless host: where it opens, its navigation,
// its grid, its answer, and the month and day names in both languages.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/DateLocale.h"
#include "shared/Calendar.h"

namespace {

using classlib::Window;

// Today is fixed at 16 December 2026 so that tests can name it. Both the clock and the language
// are process-wide, so they are put back afterwards.
class CalendarTest : public ::testing::Test {
  protected:
    void SetUp() override { rt::fixNow(rt::dayNumber(2026, 12, 16)); }
    void TearDown() override {
        rt::fixNow(std::nullopt);
        rt::setDateLocale(rt::DateLocale::english());
    }
    // The calendar stays open after this returns, so its date and answer live in the fixture, not
    // in locals. The answer is written only when the calendar closes.
    Window& open(std::int32_t given) {
        date = given;
        host.start([this] { result = shared::Calendar("Pick a date", date); });
        return host.window("Pick a date");
    }
    static std::string shown(Window& w) { return w.control("?WorkingDate").text; }
    static std::string cell(Window& w, int n) { return w.control("?Day" + std::to_string(n)).text; }

    classlib::HeadlessHost host;
    std::int32_t date = 0;
    std::int32_t result = -1;
};

// Both 0 and a negative number count as no date and open on today; a past date opens on itself.
TEST_F(CalendarTest, OpensOnTheGivenDateOrOnToday) {
    struct Case {
        std::int32_t given;
        const char* shown;
    } cases[] = {
        {0, "December 16, 2026"},
        {static_cast<std::int32_t>(rt::dayNumber(2024, 3, 15)), "March 15, 2024"},  // after November 2000 too
        {static_cast<std::int32_t>(rt::dayNumber(1950, 7, 1)), "July 1, 1950"},
        {-5, "December 16, 2026"},
    };
    for (const Case& c : cases) {
        Window& w = open(c.given);
        EXPECT_EQ(shown(w), c.shown);
        host.press(w, "?Cancel");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(date, c.given);  // Cancel leaves the variable alone
    }
}

// The steps form a chain, each starting from the date the one before it left.
TEST_F(CalendarTest, NavigationMovesTheWorkingDateAndOkAnswersIt) {
    // February 2025 has 28 days, so 31 February becomes 3 March (31 - 28 = 3). The 31 is then
    // forgotten: later steps go on from the 3rd.
    struct Step {
        const char* button;
        const char* shown;
    } steps[] = {
        {"?PreviousMonth", "December 31, 2024"},  // from January into the year before
        {"?NextMonth", "January 31, 2025"},      {"?NextMonth", "March 3, 2025"},  // 31 February rolls on
        {"?PreviousYear", "March 3, 2024"},      {"?NextYear", "March 3, 2025"},
        {"?PreviousWeek", "February 24, 2025"},  {"?NextWeek", "March 3, 2025"},
        {"?PreviousDay", "March 2, 2025"},       {"?NextDay", "March 3, 2025"},
        {"?Today", "December 16, 2026"},
    };
    Window& w = open(static_cast<std::int32_t>(rt::dayNumber(2025, 1, 31)));
    for (const Step& s : steps) {
        host.press(w, s.button);
        EXPECT_EQ(shown(w), s.shown) << s.button;
    }
    // Rows are picked by a number counted from 1, so the position of "2030" is searched for and 1
    // added, instead of relying on where the list of years begins.
    host.pick(
        w, "?Year",
        1 + static_cast<int>(std::find_if(w.control("?Year").items.begin(), w.control("?Year").items.end(),
                                          [](const auto& i) { return i.second == "2030"; }) -
                             w.control("?Year").items.begin()));
    EXPECT_EQ(shown(w), "December 16, 2030");
    // Only the month changes here; the 16th and the year just picked stay.
    host.pick(w, "?Month", 2);
    EXPECT_EQ(shown(w), "February 16, 2030");
    host.press(w, "?OK");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(date, rt::dayNumber(2030, 2, 16));
}

// With the 1st on a Saturday and weeks starting on Sunday, day d sits in cell d + 6: the 1st in
// cell 7, the 10th in 16, the 14th in 20 and the 31st in 37.
TEST_F(CalendarTest, TheGridStartsOnTheFirstsWeekdayAndBlankCellsDoNothing) {
    Window& w = open(static_cast<std::int32_t>(rt::dayNumber(2026, 8, 10)));  // 1 August 2026 is a Saturday
    EXPECT_EQ(cell(w, 6), "");
    EXPECT_EQ(cell(w, 7), "1");
    EXPECT_EQ(cell(w, 37), "31");                         // the sixth row
    EXPECT_EQ(w.control("?Day16").backColour, 0x000000);  // the 10th highlighted
    host.press(w, "?Day40");                              // blank
    EXPECT_EQ(shown(w), "August 10, 2026");
    host.press(w, "?Day20");
    EXPECT_EQ(shown(w), "August 14, 2026");
    // The highlight moves with the working date, so the old cell goes back to the default colour,
    // -1.
    EXPECT_EQ(w.control("?Day16").backColour, -1);
    host.press(w, "?OK");
    EXPECT_EQ(date, rt::dayNumber(2026, 8, 14));
}

// Two quick presses count only when both fall on the same day with nothing between them, even a
// blank cell.
TEST_F(CalendarTest, ADoubleClickOnADayAcceptsIt) {
    struct Case {
        const char* what;
        std::vector<const char*> presses;
        bool pause;  // longer than a double click between the presses
        std::int32_t result;
    } cases[] = {
        {"the same day twice at once", {"?Day20", "?Day20"}, false, 1},
        {"two different days", {"?Day20", "?Day21"}, false, -1},
        {"the same day twice, slowly", {"?Day20", "?Day20"}, true, -1},
        {"a blank day in between", {"?Day20", "?Day40", "?Day20"}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back for each case, so a -1 at the end means that the calendar has not answered.
        result = -1;
        Window& w = open(static_cast<std::int32_t>(rt::dayNumber(2026, 8, 10)));
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            if (i > 0 && c.pause) std::this_thread::sleep_for(std::chrono::milliseconds(600));
            host.press(w, c.presses[i]);
        }
        // Lets pending work finish before the answer is read.
        host.settle();
        EXPECT_EQ(result, c.result);
        if (c.result == 1) {
            EXPECT_EQ(date, rt::dayNumber(2026, 8, 14));
        } else {
            EXPECT_TRUE(host.isOpen("Pick a date"));
            // A calendar still open is cancelled, so the next case starts with a single window.
            host.press(w, "?Cancel");
        }
    }
}

// The language is switched before each opening, and the names are read from the newly opened
// window.
TEST_F(CalendarTest, DayAndMonthNamesFollowTheLanguage) {
    for (bool afrikaans : {false, true}) {
        rt::setDateLocale(afrikaans ? rt::DateLocale::afrikaans() : rt::DateLocale::english());
        Window& w = open(static_cast<std::int32_t>(rt::dayNumber(2024, 3, 15)));
        EXPECT_EQ(w.control("?DayName1").text, afrikaans ? "So" : "Su");
        EXPECT_EQ(w.control("?DayName4").text, afrikaans ? "Wo" : "We");
        EXPECT_EQ(shown(w), afrikaans ? "Maart 15, 2024" : "March 15, 2024");
        host.press(w, "?Cancel");
    }
}

}  // namespace
