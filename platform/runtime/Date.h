// Dates as day numbers and times as hundredths of a second.
//
// Day 0 is 28 December 1800, a Sunday, so the weekday is the day number
// modulo 7 with 0 = Sunday; 4 is 1 January 1801, 61730 is 1 January 1970.
// A date field holding 0 means "no date". Times count hundredths of a second
// since midnight (CLOCK). The calendar arithmetic is the standard library's
// proleptic Gregorian calendar.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/DateLocale.h"

namespace rt {

using DayNumber = std::int32_t;
using TimeOfDay = std::int32_t;  // hundredths of a second since midnight

constexpr DayNumber kDayOf1Jan1970 = 61730;
constexpr TimeOfDay kHundredthsPerDay = 8'640'000;
constexpr DayNumber kLastDay = 2'994'626;  // 31 December 9999

constexpr std::chrono::sys_days toSysDays(std::int64_t day) noexcept {
    return std::chrono::sys_days(std::chrono::days(day - kDayOf1Jan1970));
}
constexpr std::int64_t dayNumber(std::chrono::sys_days date) noexcept {
    return date.time_since_epoch().count() + kDayOf1Jan1970;
}
// The day number of a calendar date (no normalising; an invalid date gives 0).
DayNumber dayNumber(int year, int month, int day) noexcept;

// DATE(month, day, year): month 0 is December of the year before and 13
// January of the next; a day beyond the month runs on into the next month
// (day 0 is the last day of the month before). A year below 100 is
// completed by fullYear. Outside 29 December 1800 .. 31 December 9999 the
// result is 0.
DayNumber date(long month, long day, long year) noexcept;

// Parts of a day number.
int day(std::int64_t dayNumber) noexcept;
int month(std::int64_t dayNumber) noexcept;
int year(std::int64_t dayNumber) noexcept;
// 0 = Sunday .. 6 = Saturday (negative day numbers too).
int weekday(std::int64_t dayNumber) noexcept;
std::chrono::year_month_day calendarDate(std::int64_t dayNumber) noexcept;
bool isValidDate(int year, int month, int day) noexcept;

// The machine's local date and time of day, unless fixed for tests.
DayNumber today();
TimeOfDay clock();
// Pins today() and clock() (tests and reproducible runs); nullopt releases them.
void fixNow(std::optional<DayNumber> day, std::optional<TimeOfDay> time = std::nullopt);

// Hundredths from start to end, across midnight when end < start.
constexpr TimeOfDay clockElapsed(TimeOfDay start, TimeOfDay end) noexcept {
    return static_cast<TimeOfDay>(
        ((static_cast<std::int64_t>(end) - start) % kHundredthsPerDay + kHundredthsPerDay) %
        kHundredthsPerDay);
}

// A two-digit year completed: yy up to the current two-digit year + 20 is
// 20yy, above it 19yy. Years of 100 and above are returned unchanged.
int fullYear(int year);
int fullYear(int year, int currentYear) noexcept;

// --- fixed text forms -------------------------------------------------------

// "yyyy-mm-dd" with the year unpadded; "" for 0.
std::string isoDate(std::int64_t dayNumber);
// "yyyy-mm-dd" read by position: the year's last two digits at 3-4, month
// 6-7, day 8-9 (1-based); a time after the date is ignored. Blank or no
// valid date gives 0.
DayNumber dayFromIsoText(std::string_view text);
// Two-digit day, month and year fields read at fixed 1-based positions of
// text; a year of four digits is read whole when yearDigits is 4. Any field
// not a number, or a date that does not exist, gives 0.
DayNumber dayFromPositions(std::string_view text, std::size_t dayAt, std::size_t monthAt, std::size_t yearAt,
                           int yearDigits = 2);
// "ddmmyyyy" and "yyyymmdd" (day and month with leading zeros); "" for 0.
std::string ddmmyyyy(std::int64_t dayNumber);
std::string yyyymmdd(std::int64_t dayNumber);
// "yyyymmdd" text to a day number; blank gives 0.
DayNumber dayFromYyyymmdd(std::string_view text);
// "ddmmyy" text to a day number; blank gives 0.
DayNumber dayFromDdmmyy(std::string_view text);
// Month and day without leading zeros ("15" for 5 January, "1225" for 25
// December); with the year too ("1252022"), cut to 8 characters.
std::string monthDayKey(std::int64_t dayNumber);
std::string monthDayYearKey(std::int64_t dayNumber);
// "October 4, 2022" in the given (default: the program's) names.
std::string longDateText(std::int64_t dayNumber, const DateLocale& locale = dateLocale());
// "5:30PM": hour without a leading zero, minutes, AM or PM.
std::string time12Text(TimeOfDay time, const DateLocale& locale = dateLocale());

// Formats a day number or time with the patterns described in DateLocale.h.
std::string formatDatePattern(std::int64_t dayNumber, std::string_view pattern,
                              const DateLocale& locale = dateLocale());
std::string formatTimePattern(TimeOfDay time, std::string_view pattern,
                              const DateLocale& locale = dateLocale());

}  // namespace rt
