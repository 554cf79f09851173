// The diary: a month calendar whose selected day carries a list of short
// notes (DBBIRTH records tied to the day by their key text), edited in place.
// From it the month's notes print and the list of important dates opens on a
// thread of its own.
//
// The calendar opens on any date the program can hold (1 January 1801 to 31
// December 9999), not only on dates up to November 2000. Two days can share
// a key text (13 January and 3 November of one year both give "1132024"), so
// the note list also checks each note's own day, month and year: a day shows
// only its own notes, and editing a note never moves another day's note.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/DataSetDefaults.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr std::int64_t kFirstDay = 4;  // 1 January 1801
const std::int64_t kLastDay = rt::dayNumber(9999, 12, 31);

// The grid in dialog units: a row of day names over six weeks of cells.
constexpr int kCellSize = 12;
constexpr int kColumnStep = 16;
constexpr int kRowStep = 14;
constexpr int kNamesHeight = 10;

std::string digits(long value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

// The month name of the month-name table in the language in force.
std::string monthName(int month) {
    const auto months = dict::diaryMonths(shared::GLO().LANGUAGENO);
    return months[static_cast<std::size_t>(month - 1)].DESCRIPTION.clipped();
}

// The note list's view fields.
enum NoteField { Name, KeyText, Day, MonthNo, Year, Month, Number };

class DiaryWindow : public shared::FileListWindow {
  public:
    explicit DiaryWindow(std::int32_t given)
        : FileListWindow("DiaryCalendar", "Calendar", dict::file::DBBIRTH), selected_(given) {
        if (selected_ < kFirstDay || selected_ > kLastDay) selected_ = static_cast<std::int32_t>(rt::today());
        StyleKind = 2;
        lastDate_ = window.add(ControlType::String, "?LastDate");
        const auto button = [&](const char* equate, const char* icon, const char* tip) {
            const int id = window.add(ControlType::Button, equate);
            window[id].icon = icon;
            window[id].tip = tip;
            return id;
        };
        window.add(ControlType::Prompt, "?YearsPrompt", "Years");
        previousYear_ = button("?PreviousYear", "YRMINUS.ICO", "Previous year.");
        nextYear_ = button("?NextYear", "YRPLUS.ICO", "Next year.");
        window.add(ControlType::Prompt, "?MonthsPrompt", "Months");
        previousMonth_ = button("?PreviousMonth", "MOMINUS.ICO", "Previous month.");
        nextMonth_ = button("?NextMonth", "MOPLUS.ICO", "Next month.");
        window.add(ControlType::Prompt, "?WeeksPrompt", "Weeks");
        previousWeek_ = button("?PreviousWeek", "WKMINUS.ICO", "Previous week.");
        nextWeek_ = button("?NextWeek", "WKPLUS.ICO", "Next week.");
        window.add(ControlType::Prompt, "?DaysPrompt", "Days");
        previousDay_ = button("?PreviousDay", "DYMINUS.ICO", "Previous Day.");
        nextDay_ = button("?NextDay", "DYPLUS.ICO", "Next day.");
        today_ = button("?TodayButton", "TODAY.ICO", "Today's date.");
        window[today_].text = "Today";
        year_ = window.add(ControlType::DropList, "?DropYear");
        month_ = window.add(ControlType::DropList, "?DropMonth");

        // The month grid at designed positions: the day names, the 42 cells
        // and the marker framed round the selected day's cell.
        region_ = window.add(ControlType::Region, "?DatesRegion");
        static const char* const names[][2] = {{"?SU", "Su"}, {"?MO", "Mo"}, {"?TU", "Tu"}, {"?WED", "We"},
                                               {"?TH", "Th"}, {"?FR", "Fr"}, {"?SA", "Sa"}};
        for (int d = 0; d < 7; ++d) {
            const int name = window.add(ControlType::Prompt, names[d][0], names[d][1], region_);
            window.setPosition(name, d * kColumnStep, 0, kCellSize, kNamesHeight - 2);
        }
        ellipse_ = window.add(ControlType::Panel, "?Ellipse", {}, region_);
        window[ellipse_].backColour = kMarkColour;
        window.setPosition(ellipse_, 0, kNamesHeight, 15, 15);
        window.hide(ellipse_);
        for (int cell = 1; cell <= 42; ++cell) {
            const std::string equate = cell == 1    ? "?FirstDay"
                                       : cell == 42 ? "?LastDay"
                                                    : "?DV:LocDay_" + std::to_string(cell);
            const int id = window.add(ControlType::Button, equate, {}, region_);
            window.setPosition(id, cellX(cell), cellY(cell), kCellSize, kCellSize);
            window[id].textColour = 0;  // black, so that marking inverts it to white
            cells_.push_back(id);
        }

        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_, "100L(2)|M~Note~@s25@");
        insert_ = button("?Insert", "INSERT.ICO", "Add another Important Date");
        window[insert_].text = "&Insert";
        change_ = button("?Change", "EDIT.ICO", "Edit the highlighted record");
        window[change_].text = "&Change";
        delete_ = button("?Delete", "DELETE.ICO", "Remove the highlighted record");
        window[delete_].text = "&Delete";
        const int group = window.add(ControlType::Group, "?ImportantDatesGroup", "&Important Dates");
        print_ = window.add(ControlType::Button, "?PrintDates", {}, group);
        window[print_].icon = "PRINT.ICO";
        window[print_].tip = "Print a list of important dates";
        importantDates_ = window.add(ControlType::Button, "?Button15", "Important dates");
        exit_ = window.add(ControlType::Button, "?Button14", "Exit");
    }

    void OpenFiles() override {
        classlib::RelationManagerView& view =
            openView({"DBB:NAME", "DBB:BIRTHMONTHDAYYEAR", "DBB:DAY", "DBB:MONTHNO", "DBB:YEAR", "DBB:MONTH",
                      "DBB:BIRTHDAYNUMBER"});
        // A note belongs to the selected day by its key text and by its own date.
        view.setFilter([this](const classlib::ViewRow& row) {
            return rt::takenAsNumber<long>(row.fields[Day]) == rt::day(selected_) &&
                   rt::takenAsNumber<long>(row.fields[MonthNo]) == rt::month(selected_) &&
                   rt::takenAsNumber<long>(row.fields[Year]) == rt::year(selected_);
        });
        view.setRange({rt::monthDayYearKey(selected_)});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        classlib::BrowseList& notes = *browse_;
        notes.AddColumn({Name});
        notes.AddSortOrder({{KeyText, false}}, classlib::LocatorKind::None);
        notes.SetButtons(insert_, change_, delete_);
        notes.Deleting = classlib::DeleteMode::Confirmed;
        // Whatever note is edited ends up on the selected day.
        const auto onSelectedDay = [this](classlib::ViewRow& row) {
            row.fields[KeyText] = rt::monthDayYearKey(selected_);
            row.fields[Day] = std::to_string(rt::day(selected_));
            row.fields[MonthNo] = std::to_string(rt::month(selected_));
            row.fields[Year] = std::to_string(rt::year(selected_));
            row.fields[Month] = monthName(rt::month(selected_));
        };
        notes.RowStarted = [onSelectedDay](classlib::ViewRow& row, bool) { onSelectedDay(row); };
        notes.RowCompleted = [onSelectedDay](classlib::ViewRow& row) {
            onSelectedDay(row);
            return true;
        };
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (level != Level::Benign || !Opened) return level;
        std::vector<std::string> years;
        for (std::int64_t d = selected_ - 36500; d <= selected_ + 36500; d += 365)
            if (d >= kFirstDay && d <= kLastDay) years.push_back(digits(rt::year(d), 4));
        std::sort(years.begin(), years.end());
        years.erase(std::unique(years.begin(), years.end()), years.end());
        setYears(std::move(years));
        std::vector<std::pair<std::string, std::string>> months;
        for (int m = 1; m <= 12; ++m) months.emplace_back(digits(m, 2), digits(m, 2));
        window.setItems(month_, std::move(months));
        showDate();
        return level;
    }

    Level TakeWindowEvent() override {
        // Closed because the program shuts down: the calendar answers 0.
        if (window.event() == classlib::Event::CloseDown) selected_ = 0;
        return FileListWindow::TakeWindowEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        const int d = rt::day(selected_), m = rt::month(selected_), y = rt::year(selected_);
        if (field == previousYear_ || field == nextYear_) {
            moveTo(rt::date(m, d, y + (field == nextYear_ ? 1 : -1)));
        } else if (field == previousMonth_ || field == nextMonth_) {
            moveTo(rt::date(m + (field == nextMonth_ ? 1 : -1), d, y));
        } else if (field == previousWeek_ || field == nextWeek_) {
            moveTo(selected_ + (field == nextWeek_ ? 7 : -7));
        } else if (field == previousDay_ || field == nextDay_) {
            moveTo(selected_ + (field == nextDay_ ? 1 : -1));
        } else if (field == today_) {
            moveTo(rt::today());
        } else if (field == year_ || field == month_) {
            const std::string chosen = window[field].screen;
            if (!chosen.empty())
                moveTo(field == year_ ? rt::date(m, d, std::stol(chosen))
                                      : rt::date(std::stol(chosen), d, y));
        } else if (const auto cell = std::find(cells_.begin(), cells_.end(), field); cell != cells_.end()) {
            const std::string text = rt::clip(window[*cell].text);
            if (!text.empty()) {  // a blank cell changes nothing
                selected_ = static_cast<std::int32_t>(rt::date(m, std::stol(text), y));
                showDay();
            }
        } else if (field == print_) {
            PrintDates(static_cast<std::int32_t>(rt::date(m, 1, y)),
                       static_cast<std::int32_t>(rt::date(m + 1, 1, y) - 1));
        } else if (field == importantDates_) {
            Update();
            rt::start([] { BrowseImportantDates(); }, 25000);
            Reset(true);
        } else if (field == exit_) {
            Update();
            CloseWith(classlib::RequestCompleted);
        } else {
            return FileListWindow::TakeAccepted();
        }
        return Level::Benign;
    }

    std::int32_t Selected() const { return selected_; }

  private:
    static constexpr long kMarkColour = 0x800000;
    static int cellX(int cell) { return (cell - 1) % 7 * kColumnStep; }
    static int cellY(int cell) { return kNamesHeight + (cell - 1) / 7 * kRowStep; }

    void setYears(std::vector<std::string> years) {
        std::vector<std::pair<std::string, std::string>> items;
        for (const std::string& year : years) items.emplace_back(year, year);
        window.setItems(year_, std::move(items));
    }

    void moveTo(std::int64_t day) {
        if (day < kFirstDay || day > kLastDay) return;  // outside the dates the program holds
        selected_ = static_cast<std::int32_t>(day);
        showDate();
    }

    // The grid of the selected date's month, then its day.
    void showDate() {
        const int m = rt::month(selected_), y = rt::year(selected_);
        const std::int64_t first = rt::date(m, 1, y);
        position_ = static_cast<int>(first % 7) + 1;
        const int days = static_cast<int>(rt::date(m + 1, 1, y) - first);
        for (int cell = 1; cell <= 42; ++cell) {
            const int dayOfMonth = cell - position_ + 1;
            window[cells_[static_cast<std::size_t>(cell - 1)]].text =
                dayOfMonth >= 1 && dayOfMonth <= days ? std::to_string(dayOfMonth) : std::string();
        }
        showDay();
    }

    // The mark, the date texts, the drop lists and the day's notes.
    void showDay() {
        if (marked_) unmark();
        const int cell = rt::day(selected_) + position_ - 1;
        marked_ = cells_[static_cast<std::size_t>(cell - 1)];
        window.hide(ellipse_);
        window.setPosition(ellipse_, cellX(cell) - 1, cellY(cell) - 1, 15, 15);
        window.unhide(ellipse_);
        window[marked_].textColour ^= 0xFFFFFF;
        window[marked_].backColour = kMarkColour;
        window[lastDate_].text = rt::format(selected_, "@D4");
        const std::string year = digits(rt::year(selected_), 4);
        if (!selectItem(year_, year)) {
            // A year beyond those listed at opening joins the list in its place.
            std::vector<std::string> years;
            for (const auto& item : window[year_].items) years.push_back(item.second);
            years.insert(std::upper_bound(years.begin(), years.end(), year), year);
            setYears(std::move(years));
            selectItem(year_, year);
        }
        selectItem(month_, digits(rt::month(selected_), 2));
        view_->setRange({rt::monthDayYearKey(selected_)});
        browse_->ResetFromStart();
        Reset(true);
    }

    void unmark() {
        window[marked_].textColour ^= 0xFFFFFF;
        window[marked_].backColour = -1;
    }

    bool selectItem(int id, const std::string& value) {
        classlib::Control& c = window[id];
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i].second == value) {
                window.setSelection(id, static_cast<int>(i) + 1);
                c.screen = value;
                return true;
            }
        return false;
    }

    std::int32_t selected_;
    int position_ = 1;  // weekday of the month's first day, 1 = Sunday
    int marked_ = 0;
    int lastDate_ = 0, previousYear_ = 0, nextYear_ = 0, previousMonth_ = 0, nextMonth_ = 0;
    int previousWeek_ = 0, nextWeek_ = 0, previousDay_ = 0, nextDay_ = 0, today_ = 0;
    int year_ = 0, month_ = 0, region_ = 0, ellipse_ = 0;
    int insert_ = 0, change_ = 0, delete_ = 0, print_ = 0, importantDates_ = 0, exit_ = 0;
    std::vector<int> cells_;
};

}  // namespace

std::int32_t DiaryCalendar(std::int32_t& date) {
    DiaryWindow window(date);
    window.Run();
    return window.Selected();
}

void DIARY() {
    std::int32_t today = static_cast<std::int32_t>(rt::today());
    DiaryCalendar(today);
}

}  // namespace vlk05
