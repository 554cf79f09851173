// The date and time conventions pictures and date texts use: month and day
// names, the short and long date forms (pictures @d17 and @d18) and the time
// forms (@t7 and @t8). They are a program setting, English unless the program
// switches to Afrikaans, and never come from the machine's locale, so a date
// prints the same on every machine.
//
// Date patterns: d day, dd day with a leading zero, ddd short weekday name,
// dddd weekday name, m month, mm month with a leading zero, mmm short month
// name, mmmm month name, yy two-digit year, yyyy four-digit year; any other
// character is literal. Time patterns: h hour, hh hour with a leading zero,
// mm minutes, ss seconds, and "tt" for the AM/PM mark (12-hour clock).
#pragma once

#include <array>
#include <string>

namespace rt {

struct DateLocale {
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 7> dayNames;  // Sunday first
    std::array<std::string, 7> shortDayNames;
    std::string shortDate = "dd/mm/yyyy";
    std::string longDate = "d mmmm yyyy";
    std::string shortTime = "hh:mm";
    std::string longTime = "hh:mm:ss";
    std::string am = "AM";
    std::string pm = "PM";

    static DateLocale english();
    static DateLocale afrikaans();
};

// The program's current setting (English until changed). Set it from the
// main thread when the language changes; readers take a copy or a reference
// between changes.
const DateLocale& dateLocale();
void setDateLocale(const DateLocale& locale);

}  // namespace rt
