// Calendar: a month grid of 42 cells, Sunday first, with the working date
// highlighted. Every command moves the working date and redraws the month; a
// day that the new month lacks rolls into the next month as date arithmetic
// does everywhere else.
//
// The given date is used whenever it is a date the program can hold (from 1
// January 1801 to 31 December 9999), not only up to November 2000.
//
// A double click on a day accepts that day as OK does: a host that reports
// the double click says so with the event's key, and a host that reports it
// as two presses of the same day within the double-click time is taken the
// same way.
#include "shared/Calendar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/DateLocale.h"

namespace shared {

namespace {

constexpr std::int64_t firstUsableDay = 4;  // 1 January 1801
constexpr std::chrono::milliseconds doubleClickTime{500};

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// A day cell of the grid and the day-name row, in dialog units.
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 14;
constexpr int kNameHeight = 10;

class CalendarWindow : public classlib::WindowManager {
  public:
    CalendarWindow(const std::string& title, std::int32_t given)
        : WindowManager("Calendar", title), working_(given) {
        using classlib::ControlType;
        const std::int64_t lastUsableDay = rt::dayNumber(9999, 12, 31);
        if (working_ < firstUsableDay || working_ > lastUsableDay)
            working_ = static_cast<std::int32_t>(rt::today());
        UseFontAdapter = true;
        StyleKind = 2;
        const auto button = [&](const char* equate, const char* icon, const char* tip) {
            const int id = window.add(ControlType::Button, equate);
            window[id].icon = icon;
            window[id].tip = tip;
            return id;
        };
        ok_ = button("?OK", "Check.ico", "Accept date.");
        cancel_ = button("?Cancel", "XSMALL.ICO", "Exit without date.");
        previousYear_ = button("?PreviousYear", "YRMINUS.ICO", "Previous year.");
        nextYear_ = button("?NextYear", "YRPLUS.ICO", "Next year.");
        previousMonth_ = button("?PreviousMonth", "MOMINUS.ICO", "Previous month.");
        nextMonth_ = button("?NextMonth", "MOPLUS.ICO", "Next month.");
        previousWeek_ = button("?PreviousWeek", "WKMINUS.ICO", "Previous week.");
        nextWeek_ = button("?NextWeek", "WKPLUS.ICO", "Next week.");
        previousDay_ = button("?PreviousDay", "DYMINUS.ICO", "Previous Day.");
        nextDay_ = button("?NextDay", "DYPLUS.ICO", "Next day.");
        today_ = button("?Today", "TODAY.ICO", "Today's date.");
        // The month as a grid at designed positions: a row of day names over
        // six weeks of seven day buttons.
        const int grid = window.add(ControlType::Region, "?DayGrid");
        const auto& names = rt::dateLocale().shortDayNames;
        for (int d = 0; d < 7; ++d) {
            const int name = window.add(ControlType::Prompt, "?DayName" + std::to_string(d + 1),
                                        names[static_cast<std::size_t>(d)].substr(0, 2), grid);
            window.setPosition(name, d * kCellWidth + 4, 0, kCellWidth - 4, kNameHeight);
        }
        for (int cell = 1; cell <= 42; ++cell) {
            const int day = window.add(ControlType::Button, "?Day" + std::to_string(cell), {}, grid);
            window.setPosition(day, (cell - 1) % 7 * kCellWidth, kNameHeight + (cell - 1) / 7 * kCellHeight,
                               kCellWidth - 2, kCellHeight - 2);
            cells_.push_back(day);
        }
        year_ = window.add(ControlType::DropList, "?Year");
        month_ = window.add(ControlType::DropList, "?Month");
        shown_ = window.add(ControlType::String, "?WorkingDate");
        SetCancelControl(cancel_);
    }

    classlib::Level Init() override {
        const classlib::Level level = WindowManager::Init();
        if (level != classlib::Level::Benign) return level;
        std::vector<std::string> years;
        for (std::int64_t d = working_ - 36500; d <= working_ + 36500; d += 365)
            if (d >= firstUsableDay) years.push_back(std::to_string(rt::year(d)));
        std::sort(years.begin(), years.end());
        std::vector<std::pair<std::string, std::string>> yearItems, monthItems;
        for (const std::string& y : years) yearItems.emplace_back(y, y);
        for (int m = 1; m <= 12; ++m) monthItems.emplace_back(twoDigits(m), twoDigits(m));
        window.setItems(year_, std::move(yearItems));
        window.setItems(month_, std::move(monthItems));
        drawMonth();
        return level;
    }

    classlib::Level TakeAccepted() override {
        const int field = window.field();
        const int d = rt::day(working_), m = rt::month(working_), y = rt::year(working_);
        if (field == ok_) {
            accepted_ = true;
            CloseWith(classlib::RequestCompleted);
        } else if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
        } else if (field == previousYear_ || field == nextYear_) {
            moveTo(rt::date(m, d, y + (field == nextYear_ ? 1 : -1)));
        } else if (field == previousMonth_ || field == nextMonth_) {
            moveTo(rt::date(m + (field == nextMonth_ ? 1 : -1), d, y));
        } else if (field == previousWeek_ || field == nextWeek_) {
            moveTo(working_ + (field == nextWeek_ ? 7 : -7));
        } else if (field == previousDay_ || field == nextDay_) {
            moveTo(working_ + (field == nextDay_ ? 1 : -1));
        } else if (field == today_) {
            moveTo(rt::today());
        } else if (const auto cell = std::find(cells_.begin(), cells_.end(), field); cell != cells_.end()) {
            const std::string text = window[*cell].text;
            if (text.empty()) {  // a blank cell changes nothing
                lastCell_ = 0;
                return classlib::Level::Benign;
            }
            moveTo(rt::date(m, std::stoi(text), y));
            const auto now = std::chrono::steady_clock::now();
            const bool doubleClick = window.keyCode() == classlib::Key::MouseLeft2 ||
                                     (*cell == lastCell_ && now - lastCellPress_ <= doubleClickTime);
            lastCell_ = *cell;
            lastCellPress_ = now;
            if (doubleClick) {
                accepted_ = true;
                CloseWith(classlib::RequestCompleted);
            }
        } else if (field == year_ || field == month_) {
            const std::string chosen = window[field].screen;
            if (!chosen.empty())
                moveTo(field == year_ ? rt::date(m, d, std::stoi(chosen))
                                      : rt::date(std::stoi(chosen), d, y));
        } else {
            return WindowManager::TakeAccepted();
        }
        return classlib::Level::Benign;
    }

    bool Accepted() const { return accepted_; }
    std::int32_t Working() const { return working_; }

  private:
    void moveTo(std::int64_t day) {
        if (day < firstUsableDay) return;  // outside the dates the program holds
        working_ = static_cast<std::int32_t>(day);
        drawMonth();
    }

    void drawMonth() {
        if (current_) window[current_].textColour = -1, window[current_].backColour = -1;
        const int m = rt::month(working_), y = rt::year(working_);
        const std::int64_t first = rt::date(m, 1, y);
        const int startColumn = static_cast<int>(first % 7) + 1;
        const int days = static_cast<int>(rt::date(m + 1, 1, y) - first);
        for (int cell = 1; cell <= 42; ++cell) {
            const int dayOfMonth = cell - startColumn + 1;
            window[cells_[static_cast<std::size_t>(cell - 1)]].text =
                dayOfMonth >= 1 && dayOfMonth <= days ? std::to_string(dayOfMonth) : std::string();
        }
        current_ = cells_[static_cast<std::size_t>(startColumn + rt::day(working_) - 2)];
        window[current_].textColour = 0xFFFFFF;  // inverted
        window[current_].backColour = 0x000000;
        window[shown_].text = rt::longDateText(working_);
        selectItem(year_, std::to_string(y));
        selectItem(month_, twoDigits(m));
    }

    void selectItem(int id, const std::string& value) {
        classlib::Control& c = window[id];
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i].second == value) {
                c.selection = static_cast<int>(i) + 1;
                c.screen = value;
                return;
            }
    }

    std::int32_t working_;
    bool accepted_ = false;
    int ok_ = 0, cancel_ = 0, previousYear_ = 0, nextYear_ = 0, previousMonth_ = 0, nextMonth_ = 0;
    int previousWeek_ = 0, nextWeek_ = 0, previousDay_ = 0, nextDay_ = 0, today_ = 0;
    int year_ = 0, month_ = 0, shown_ = 0, current_ = 0;
    std::vector<int> cells_;
    int lastCell_ = 0;  // the day pressed last, and when
    std::chrono::steady_clock::time_point lastCellPress_{};
};

}  // namespace

std::int32_t Calendar(const std::string& title, std::int32_t& date) {
    CalendarWindow window(title, date);
    window.Run();
    if (!window.Accepted()) return 0;
    date = window.Working();
    return 1;
}

}  // namespace shared
