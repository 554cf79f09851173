// Day numbers over the standard library's calendar, the clock, and the fixed
// date texts that exports and imports use.
#include "platform/runtime/Date.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace rt {

namespace {

namespace chr = std::chrono;

// Guards the two overrides below, which fixNow() writes and today() and clock() read.
std::mutex fixedMutex;
// Empty means the system clock decides. The day and the time can be fixed independently of each
// other.
std::optional<DayNumber> fixedDay;
std::optional<TimeOfDay> fixedTime;

struct LocalNow {
    DayNumber day;
    TimeOfDay time;
};

// Takes the day and the time from one reading of the clock, so they belong to the same moment even
// around midnight. The time counts hundredths of a second since midnight: 01:02:03.45 is (3600 +
// 120 + 3) * 100 + 45 = 372345.
LocalNow localNow() {
    const auto now = chr::system_clock::now();
    const std::time_t seconds = chr::system_clock::to_time_t(now);
    std::tm local{};
    // The reentrant form fills our own struct; localtime() would share one static buffer between
    // threads.
    localtime_r(&seconds, &local);
    // The fraction is cut, not rounded: 987 ms gives 98, so it never reaches 100 and spills into
    // the next second.
    const auto hundredths = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    LocalNow result;
    result.day = dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    result.time =
        static_cast<TimeOfDay>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 + hundredths);
    return result;
}

// The number in a two- or four-character field: leading digits, 0 when none.
long fieldNumber(std::string_view text, std::size_t at, std::size_t length) {
    // Positions count from 1. A position past the end yields 0 here, because substr() would throw
    // on it; a field cut short by the end of the text is still read.
    if (at == 0 || at > text.size()) return 0;
    std::string_view field = text.substr(at - 1, length);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    return value;
}

bool blankText(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Keeps the last two digits only: 7 gives "07" and 2024 gives "24", which the two-digit year of a
// pattern relies on.
std::string twoDigits(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02u", value % 100);
    return buffer;
}

}  // namespace

// Strict, unlike date(): 31 April gives 0 here, where date() carries it over to 1 May.
DayNumber dayNumber(int y, int m, int d) noexcept {
    if (!isValidDate(y, m, d)) return 0;
    const chr::year_month_day ymd{chr::year(y), chr::month(static_cast<unsigned>(m)),
                                  chr::day(static_cast<unsigned>(d))};
    return static_cast<DayNumber>(rt::dayNumber(chr::sys_days(ymd)));
}

bool isValidDate(int y, int m, int d) noexcept {
    // The ranges are tested before the casts, since chrono's month and day hold only small
    // unsigned values. ok() then settles month lengths and leap years.
    return m >= 1 && m <= 12 && d >= 1 && d <= 31 &&
           chr::year_month_day{chr::year(y), chr::month(static_cast<unsigned>(m)),
                               chr::day(static_cast<unsigned>(d))}
               .ok();
}

// Arguments come as month, day, year. Out-of-range months and days are carried over, and years 0
// to 99 get their century from fullYear().
DayNumber date(long m, long d, long y) noexcept {
    if (y >= 0 && y < 100) y = fullYear(static_cast<int>(y));
    // These limits keep the arithmetic below, and the year it produces, well within what chrono's
    // year can hold.
    if (y < 1700 || y > 10000 || m < -120000 || m > 120000 || d < -10000000 || d > 10000000) return 0;
    // Months beyond 1..12 move into the years before and after.
    const long months = y * 12 + (m - 1);
    // Rounds down for negative counts too, where plain division would round towards zero: -1 gives
    // year -1, month 12. Month 14 of 2023 is 2023 * 12 + 13 = 24289, hence year 2024, month 2.
    const long yearValue = months >= 0 ? months / 12 : (months - 11) / 12;
    const long monthValue = months - yearValue * 12 + 1;
    const chr::sys_days first = chr::year_month_day{
        chr::year(static_cast<int>(yearValue)), chr::month(static_cast<unsigned>(monthValue)), chr::day(1)};
    // Days are added to the first of the month, so day 0 is the last day of the month before.
    const std::int64_t n = rt::dayNumber(first + chr::days(d - 1));
    // A result out of range becomes 0, the same value a blank date has.
    return n < 1 || n > kLastDay ? 0 : static_cast<DayNumber>(n);
}

// Gives 0 no special meaning, so functions that show it as empty text test for it before calling.
chr::year_month_day calendarDate(std::int64_t n) noexcept {
    return chr::year_month_day{toSysDays(n)};
}

int day(std::int64_t n) noexcept {
    return static_cast<int>(static_cast<unsigned>(calendarDate(n).day()));
}
int month(std::int64_t n) noexcept {
    return static_cast<int>(static_cast<unsigned>(calendarDate(n).month()));
}
int year(std::int64_t n) noexcept {
    return static_cast<int>(calendarDate(n).year());
}
int weekday(std::int64_t n) noexcept {
    // The second step keeps the result in 0..6 for negative numbers as well: -1 gives 6.
    // formatDatePattern() uses it as an index into the day names.
    return static_cast<int>((n % 7 + 7) % 7);
}

DayNumber today() {
    {
        std::lock_guard lock(fixedMutex);
        if (fixedDay) return *fixedDay;
    }
    return localNow().day;
}

TimeOfDay clock() {
    {
        std::lock_guard lock(fixedMutex);
        if (fixedTime) return *fixedTime;
    }
    return localNow().time;
}

// Replaces both overrides together; an empty argument returns that part to the system clock. A
// fixed day also moves the century window of fullYear(y).
void fixNow(std::optional<DayNumber> dayValue, std::optional<TimeOfDay> time) {
    std::lock_guard lock(fixedMutex);
    fixedDay = dayValue;
    fixedTime = time;
}

int fullYear(int y, int currentYear) noexcept {
    if (y < 0 || y >= 100) return y;
    // A sliding window: the coming 20 years and the 79 before them.
    int full = currentYear - currentYear % 100 + y;
    // With 2024 as the current year, 44 stays 2044 while 45 becomes 1945. Late in a century the
    // other branch applies: in 2090, 10 becomes 2110 and 11 stays 2011.
    if (full > currentYear + 20)
        full -= 100;
    else if (full <= currentYear + 20 - 100)
        full += 100;
    return full;
}

int fullYear(int y) {
    return fullYear(y, year(today()));
}

std::string isoDate(std::int64_t n) {
    if (n == 0) return {};
    const auto ymd = calendarDate(n);
    return std::to_string(static_cast<int>(ymd.year())) + "-" +
           twoDigits(static_cast<unsigned>(ymd.month())) + "-" + twoDigits(static_cast<unsigned>(ymd.day()));
}

DayNumber dayFromIsoText(std::string_view text) {
    if (blankText(text)) return 0;
    return date(fieldNumber(text, 6, 2), fieldNumber(text, 9, 2),
                fullYear(static_cast<int>(fieldNumber(text, 3, 2))));
}

// Positions count from 1. Blank text gives 0; other values go through date(), so a day past the
// month's end carries over: "20230229" read as yyyymmdd is 1 March 2023.
DayNumber dayFromPositions(std::string_view text, std::size_t dayAt, std::size_t monthAt, std::size_t yearAt,
                           int yearDigits) {
    if (blankText(text)) return 0;
    long y = fieldNumber(text, yearAt, static_cast<std::size_t>(yearDigits));
    if (yearDigits <= 2) y = fullYear(static_cast<int>(y));
    return date(fieldNumber(text, monthAt, 2), fieldNumber(text, dayAt, 2), y);
}

std::string ddmmyyyy(std::int64_t n) {
    if (n == 0) return {};
    const auto ymd = calendarDate(n);
    return twoDigits(static_cast<unsigned>(ymd.day())) + twoDigits(static_cast<unsigned>(ymd.month())) +
           std::to_string(static_cast<int>(ymd.year()));
}

std::string yyyymmdd(std::int64_t n) {
    if (n == 0) return {};
    const auto ymd = calendarDate(n);
    return std::to_string(static_cast<int>(ymd.year())) + twoDigits(static_cast<unsigned>(ymd.month())) +
           twoDigits(static_cast<unsigned>(ymd.day()));
}

DayNumber dayFromYyyymmdd(std::string_view text) {
    return dayFromPositions(text, 7, 5, 1, 4);
}

DayNumber dayFromDdmmyy(std::string_view text) {
    return dayFromPositions(text, 1, 3, 5, 2);
}

std::string monthDayKey(std::int64_t n) {
    // No leading zeros: 5 March gives "35" and 25 December "1225".
    return (std::to_string(month(n)) + std::to_string(day(n))).substr(0, 4);
}

std::string monthDayYearKey(std::int64_t n) {
    return (std::to_string(month(n)) + std::to_string(day(n)) + std::to_string(year(n))).substr(0, 8);
}

std::string longDateText(std::int64_t n, const DateLocale& locale) {
    return formatDatePattern(n, "mmmm d, yyyy", locale);
}

std::string time12Text(TimeOfDay time, const DateLocale& locale) {
    return formatTimePattern(time, "h:mmtt", locale);
}

namespace {
// Length of the run of c starting at pattern[i].
std::size_t runLength(std::string_view pattern, std::size_t i) {
    // Letters are compared with their case, so "Mm" counts as two runs of one. The caller must
    // pass an i inside the pattern.
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
    return n;
}
bool oneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}
}  // namespace

// Walks the pattern run by run: the length of a run of d, m or y picks the form, and other
// characters are copied. There is no quoting, so a d, m or y in literal words is replaced too.
std::string formatDatePattern(std::int64_t n, std::string_view pattern, const DateLocale& locale) {
    const auto ymd = calendarDate(n);
    const unsigned d = static_cast<unsigned>(ymd.day()), m = static_cast<unsigned>(ymd.month());
    const int y = static_cast<int>(ymd.year());
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        // Setting this bit lowers an ASCII letter. It garbles some other characters, which is why
        // the test below looks at the original one.
        const char c = static_cast<char>(pattern[i] | 0x20);
        if (!oneOf(pattern[i], "dDmMyY")) {
            out += pattern[i++];
            continue;
        }
        const std::size_t run = runLength(pattern, i);
        if (c == 'd') {
            out += run == 1   ? std::to_string(d)
                   : run == 2 ? twoDigits(d)
                   : run == 3 ? locale.shortDayNames[static_cast<std::size_t>(weekday(n))]
                              : locale.dayNames[static_cast<std::size_t>(weekday(n))];
        } else if (c == 'm') {
            out += run == 1   ? std::to_string(m)
                   : run == 2 ? twoDigits(m)
                   : run == 3 ? locale.shortMonthNames[m - 1]
                              : locale.monthNames[m - 1];
        } else {
            out += run <= 2 ? twoDigits(static_cast<unsigned>(y % 100)) : std::to_string(y);
        }
        i += run;
    }
    return out;
}

std::string formatTimePattern(TimeOfDay time, std::string_view pattern, const DateLocale& locale) {
    // For 4710000 this gives 13 hours, 5 minutes, 0 seconds.
    const long hours = time / 360000, minutes = time / 6000 % 60, seconds = time / 100 % 60;
    // Must be known before the walk, because the hour usually stands ahead of the am/pm mark:
    // 13:05 under "h:mmtt" shows 1:05 and the pm text.
    const bool twelveHour =
        pattern.find("tt") != std::string_view::npos || pattern.find("TT") != std::string_view::npos;
    long shownHours = hours;
    if (twelveHour) {
        shownHours = hours % 12;
        // Midnight and noon both show as 12.
        if (shownHours == 0) shownHours = 12;
    }
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = static_cast<char>(pattern[i] | 0x20);
        if (!oneOf(pattern[i], "hHmMsStT")) {
            out += pattern[i++];
            continue;
        }
        const std::size_t run = runLength(pattern, i);
        if (c == 'h') {
            char buffer[24];
            // Not twoDigits(), which would cut an hour count of 100 or more.
            std::snprintf(buffer, sizeof buffer, run == 1 ? "%ld" : "%02ld", shownHours);
            out += buffer;
        } else if (c == 'm') {
            // Here m means minutes, padded whatever the run's length.
            out += twoDigits(static_cast<unsigned>(minutes));
        } else if (c == 's') {
            out += twoDigits(static_cast<unsigned>(seconds));
        } else {
            // Decided from the uncut hours, since shownHours no longer tells morning from
            // afternoon.
            out += hours % 24 < 12 ? locale.am : locale.pm;
        }
        i += run;
    }
    return out;
}

}  // namespace rt
