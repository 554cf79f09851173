// The line work of the imports, as plain functions of the runtime alone (the
// fuzz targets compile this file by itself): the comma split, the quoted
// value, the history name of a read file, and for each kind of import file
// the parse of one line into a typed record or the reason it is refused.
//
// Guarantees:
// - The split is byte-exact: every "," separates (the schemes' files know no
//   quoting), trailing blanks of the line are dropped first, a "," at the
//   end gives no empty last entry, an empty line gives no entry, and each
//   entry is cut to the entry width.
// - A parsed record holds only values that fit the fields they go into; a
//   value that does not fit (an ID of more than 10 digits, a negative or too
//   large accuracy, index or mass, a breeding value beyond 99999.99) makes
//   the line bad instead of being wrapped or cut. Decimals are rounded half
//   away from zero to 2 places, whole numbers cut toward zero, a text that is
//   not a number reads as 0.
// - A line in which a field opened by a double quote holds a "," before its
//   closing quote is bad: its fields would be shifted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"

namespace vlk07::imports {

// The longest line an import reads; a longer one is a bad line.
inline constexpr std::size_t kLongestLine = 1024000;
// Entry widths of the split: the national scheme's files and the scale's.
inline constexpr std::size_t kSchemeEntryWidth = 40;
inline constexpr std::size_t kScaleEntryWidth = 50;

std::vector<std::string> splitFields(std::string_view line, std::size_t width);
// The text after the entry's first character up to the next double quote;
// empty when there is none.
std::string quotedValue(std::string_view entry);
// Whether a field opened by a double quote holds a "," before its closing quote.
bool commaInQuotes(std::string_view line);

// The name the read file takes afterwards: in its own folder, its file name
// up to the first "." (the whole name when it has none) followed by ".his".
// "" for a name without a file name.
std::string historyName(std::string_view path);

// Why a line is refused; the field it concerns (1-based, 0 for the whole line).
enum class BadReason { None, TooLong, CommaInQuotes, DoesNotFit };
struct Refusal {
    BadReason reason = BadReason::None;
    int field = 0;
};
// The reason in the language (2 = Afrikaans).
std::string refusalText(const Refusal& refusal, int language);

// ---- the national scheme's breeding values ----------------------------------

// The value fields of a line, in the order they are stored: birth direct,
// birth maternal, calf tempo, weaning direct, weaning maternal, year, 18
// months, feed conversion ratio, average daily gain, Kleiber ratio, scrotum
// circumference, shoulder height, body length.
inline constexpr std::size_t kIntergisValues = 13;
inline constexpr std::array<int, kIntergisValues> kIntergisValueFields = {2,  4,  6,  8,  10, 13, 15,
                                                                          19, 27, 29, 31, 33, 35};

struct IntergisValuesLine {
    bool empty = false;    // no field at all: the line changes nothing
    bool heading = false;  // field 1 holds no digit (only a first line is taken as a heading)
    Refusal refusal;
    std::string id;          // 10 digits with leading zeros
    std::string animalCode;  // field 38, 14 characters, blanks included
    rt::DayNumber date = 0;
    std::array<rt::Decimal, kIntergisValues> values{};
    std::array<std::uint16_t, kIntergisValues> accuracies{};
};
IntergisValuesLine parseIntergisValues(std::string_view line);

// ---- the national scheme's phase indexes -------------------------------------

struct IntergisIndexLine {
    bool empty = false;
    Refusal refusal;
    std::string id;              // 10 digits
    std::uint16_t phase = 0;     // 1..4 for "A11", "A21", "B11", "B21"; 0 for any other code
    std::uint16_t index = 0;     // 0: the line changes nothing
    std::int16_t efficiency = 0;
};
IntergisIndexLine parseIntergisIndex(std::string_view line);

// ---- BreedPlan ---------------------------------------------------------------

// Columns 20-283 of a data line: the record's text fields one after another.
inline constexpr std::size_t kBreedPlanTextStart = 20;
inline constexpr std::size_t kBreedPlanTextWidth = 264;

struct BreedPlanRun {
    char type = ' ';  // 'G' group run, 'I' interim run; any other writes nothing
    rt::DayNumber date = 0;
};
BreedPlanRun parseBreedPlanRun(std::string_view line);

struct BreedPlanLine {
    std::string identity;    // columns 1-19, padded with blanks
    std::string animalCode;  // columns 4-17 without trailing blanks
    std::string text;        // columns 20-283, padded with blanks
};
BreedPlanLine parseBreedPlanLine(std::string_view line);

// ---- the scale ---------------------------------------------------------------

struct ScaleLine {
    bool empty = false;
    bool dateLine = false;  // "$dd/mm/yyyy": the date of the weighings that follow
    Refusal refusal;
    rt::DayNumber date = 0;
    std::string animalCode;  // field 1 without trailing blanks, at most 14 characters
    std::uint16_t mass = 0;
    float shoulderHeight = 0;
    float conditionScore = 0;
};
ScaleLine parseScaleLine(std::string_view line);

}  // namespace vlk07::imports
