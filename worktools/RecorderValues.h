// The value encodings of the handheld recorder's tables: every column is text
// of a declared size n holding at most n - 1 characters. These are the only
// conversions between herd values and recorder texts, both ways; they depend
// on the runtime alone, so the fuzz target over the read side builds them.
//
// The read side takes texts from outside the program: any text is accepted,
// and every result lies within the herd field it goes to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Decimal.h"

namespace vlk06::recorder {

// ---- written -----------------------------------------------------------------------------------
// A text without its trailing blanks, cut to a column of declared size `size`.
std::string text(std::string_view value, std::size_t size);
// "yyyy-mm-dd" with the year as a plain number; "" for no date (0).
std::string date(std::int64_t day);
// Decimal digits, "0" for zero.
std::string number(std::int64_t value);
// The shortest plain decimal text that reads back as the value: "3.5", "2", "0.25".
std::string fraction(const rt::Decimal& value);
// The same for a single-precision field: the shortest text that reads back as it ("0.1", not "0.100000001").
std::string fraction(float value);
std::string fraction(double value);
// "F" for sex code 1, "M" for every other code.
std::string sex(std::int64_t code);
// A pregnancy-check result as the recorder shows it: "J" is written "Y".
std::string checkResult(std::string_view result);
// What every row the program writes carries in its Marked column.
inline constexpr std::string_view kWrittenMark = "0";

// ---- read back ---------------------------------------------------------------------------------
// A column's text as it arrives, cut to `size` characters (a herd field's
// width) and without trailing blanks.
std::string fieldText(std::string_view value, std::size_t size);
// A date from characters 6-7 (month), 9-10 (day) and 3-4 (the year in its
// century, completed by the date library); no layout check ("2009-03-05
// 00:00:00" is 5 March 2009); blank, non-numeric parts or no real date: 0.
std::int32_t dayNumber(std::string_view value);
// The text taken at its numeric value: leading blanks allowed, anything
// non-numeric 0.
rt::Decimal value(std::string_view value);
// The numeric value's whole part kept within 0 .. `largest` (an unsigned field).
std::uint32_t whole(std::string_view value, std::uint32_t largest);
// True for a row the recorder added: Marked is anything but "0" (empty and NULL included).
bool isRecording(std::string_view marked);
// A pregnancy check's result read back: for a check (type 99) "Y" or "J" is
// "J" in Afrikaans, else "Y", anything else "N"; other types have none.
std::string checkResult(std::int64_t typeOfCycle, std::string_view confirmed, bool afrikaans);

}  // namespace vlk06::recorder
