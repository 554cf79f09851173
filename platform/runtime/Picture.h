// Display pictures: FORMAT turns a value into the text a window, report or
// export shows; DEFORMAT reads such text back. Pictures are also run-time
// data (stored in records, built by code), so any text is accepted: letters
// are case-insensitive, the leading "@" may be left out, and a picture that
// cannot be read formats the value as plain text instead of failing.
//
//   @sN[b]     text, cut or blank padded to N characters.
//   @n...      a number, right-aligned in its width:
//              @n [$] [-|(] [0|_|*] width [,] [.decimals | `decimals] [-|)] [b]
//              0 leading zeros, _ leading blanks (the default), * leading
//              asterisks; "-" before the width a leading minus, after it a
//              trailing one, "(" negatives in brackets (a negative always shows
//              its sign, with a leading minus when none is asked for); ","
//              groups thousands; .D decimals, `D decimals after a comma; b blank
//              for 0. The value is rounded half away from zero to its decimals;
//              a value that does not fit prints as width "#" marks.
//   @dN[sep][b] a day number: 1 mm/dd/yy, 2 mm/dd/yyyy, 3 mmm d, yyyy,
//              4 mmmm d, yyyy, 5 dd/mm/yy, 6 dd/mm/yyyy, 7 dd mmm yy,
//              8 dd mmm yyyy, 9 yy/mm/dd, 10 yyyy/mm/dd, 11 yymmdd, 12 yyyymmdd,
//              13 mm/yy, 14 mm/yyyy, 15 yy/mm, 16 yyyy/mm, 17 the program's short
//              date, 18 its long date. A leading 0 (d06) changes nothing; sep
//              "." "-" "_" (blank) or "`" (comma) replaces "/". Day 0 (no date)
//              and day numbers outside the calendar print blank.
//   @tN[sep][b] hundredths since midnight: 1 hh:mm, 2 hhmm, 3 h:mmAM, 4 hh:mm:ss,
//              5 hhmmss, 6 h:mm:ssAM, 7 the program's short time, 8 its long
//              time; sep replaces ":"; b blank for 0. Hours run past 23 for
//              elapsed times.
//   @p...p     a number placed into a pattern: "#" a digit, "<" a digit or a
//              blank while only zeros lead, anything else literal ("@pPage <<<#p").
//   @k...k     text keyed into a pattern: "#" digit, "<" digit or blank, "@"
//              letter, "^" letter in capitals, "?" or "x" any character, the rest
//              literal.
//   @eN.D      scientific notation, right-aligned in N.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/DateLocale.h"
#include "platform/runtime/Decimal.h"

namespace rt {

struct Picture {
    enum class Kind { Plain, Text, Number, Date, Time, Pattern, KeyIn, Scientific };
    enum class Sign { Leading, Trailing, Brackets };

    Kind kind = Kind::Plain;  // Plain: not a picture this runtime knows; values print as plain text
    int width = 0;            // @s @n @e; 0 when not given
    int decimals = 0;         // @n @e
    int form = 0;             // @d @t form number
    bool blankWhenZero = false;
    char fill = ' ';        // @n: ' ', '0' or '*'
    bool grouping = false;  // @n: thousands separated by ','
    Sign sign = Sign::Leading;
    char decimalPoint = '.';
    char separator = 0;    // @d @t: replaces the form's "/" or ":"; 0 keeps it
    std::string currency;  // @n: "$" in front
    std::string pattern;   // @p @k: between the delimiters

    static Picture parse(std::string_view picture);
};

enum class PictureAlignment { Left, Right, Center };
// How a list column shows values of this picture: numbers right, dates and
// times centred, everything else left.
PictureAlignment pictureAlignment(std::string_view picture);

std::string format(const Decimal& value, std::string_view picture, const DateLocale& locale = dateLocale());
std::string format(double value, std::string_view picture, const DateLocale& locale = dateLocale());
std::string format(float value, std::string_view picture, const DateLocale& locale = dateLocale());
template <std::integral T>
std::string format(T value, std::string_view picture, const DateLocale& locale = dateLocale()) {
    return format(Decimal(value), picture, locale);
}
// Text through @s (and @k) stays text; through a numeric, date or time
// picture it is taken as a number first.
std::string format(std::string_view text, std::string_view picture, const DateLocale& locale = dateLocale());
inline std::string format(const char* text, std::string_view picture,
                          const DateLocale& locale = dateLocale()) {
    return format(std::string_view(text), picture, locale);
}
inline std::string format(const std::string& text, std::string_view picture,
                          const DateLocale& locale = dateLocale()) {
    return format(std::string_view(text), picture, locale);
}

// Text read back through a picture: for @s (and unknown pictures) the text
// itself; for @k the characters at the pattern's places; for numbers, dates
// and times the value as plain number text (a date as its day number, a time
// as hundredths, "0" when nothing valid was typed).
std::string deformat(std::string_view text, std::string_view picture,
                     const DateLocale& locale = dateLocale());
// The same as a number (text pictures give the text taken as a number).
Decimal deformatNumber(std::string_view text, std::string_view picture,
                       const DateLocale& locale = dateLocale());

}  // namespace rt
