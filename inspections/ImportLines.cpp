// The line work of the imports; see ImportLines.h for what it promises.
// Numbers are read from their text digit by digit, so no text, however long,
// can overflow a value before it is found too large for its field.
#include "inspections/ImportLines.h"

#include <cstdlib>

#include "platform/runtime/Text.h"

namespace vlk07::imports {

namespace {

// A number as the leading text of a field: blanks, an optional sign, digits
// with at most one "." up to the first other character.
struct NumberText {
    bool negative = false;
    // Zero is held as an empty string, so the length counts significant digits only: "007" gives
    // "7" and "000" gives "". Callers test this length before converting.
    std::string whole;     // without leading zeros
    std::string fraction;  // as written
};

// Never fails: "  -012.50kg" gives negative, whole "12" and fraction "50", while text without a
// leading number gives empty parts, which the callers read as 0.
NumberText numberText(std::string_view text) {
    NumberText n;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // The index moves past the sign whether it is "-" or "+".
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) n.negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (!n.whole.empty() || text[i] != '0') n.whole += text[i];
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n.fraction += text[i];
    return n;
}

// The whole part (cut toward zero) when it lies in [low, high].
bool wholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    const NumberText n = numberText(text);
    // Any 18 digits fit a 64-bit integer, so std::stoll cannot throw below.
    if (n.whole.size() > 18) return false;
    std::int64_t value = n.whole.empty() ? 0 : std::stoll(n.whole);
    if (n.negative) value = -value;
    // The test comes after the cut, so "-0.9" becomes 0 and passes a low limit of 0. A refusal
    // leaves out untouched.
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// Rounded half away from zero to 2 places, when it fits `digits` digits in all.
bool decimalNumber(std::string_view text, int digits, rt::Decimal& out) {
    const NumberText n = numberText(text);
    // Two of the digits are kept for the decimals: with 7 digits at most 5 may stand before the
    // point.
    if (n.whole.size() > static_cast<std::size_t>(digits - 2)) return false;
    // The added zeros make sure there are three decimals to look at: "5" becomes "5000", which is
    // 50 hundredths with a third digit of 0.
    std::string fraction = n.fraction + "000";
    std::int64_t hundredths = (n.whole.empty() ? 0 : std::stoll(n.whole)) * 100 + std::stoll(fraction.substr(0, 2));
    // Rounding works on the value without its sign, which is put back at the end, so "-1.235" goes
    // from 123 to 124 hundredths and ends as -1.24.
    if (fraction[2] >= '5') ++hundredths;
    std::int64_t largest = 1;
    for (int d = 0; d < digits; ++d) largest *= 10;
    // Tested after rounding, because rounding can add a digit: with 7 digits "99999.995" becomes
    // 10000000 hundredths and is refused.
    if (hundredths >= largest) return false;
    out = rt::Decimal::fromParts(n.negative ? -hundredths : hundredths, 2);
    return true;
}

bool realNumber(std::string_view text, float& out) {
    const NumberText n = numberText(text);
    // Thirty whole digits stay well inside the range of a float.
    if (n.whole.size() > 30) return false;
    // Rebuilds the number from its parsed parts, so strtod sees no stray characters: "12kg" is
    // passed on as "12.0".
    const std::string clean = (n.negative ? "-" : "") + (n.whole.empty() ? std::string("0") : n.whole) + "." +
                              n.fraction.substr(0, 30) + "0";
    out = static_cast<float>(std::strtod(clean.c_str(), nullptr));
    return true;
}

bool hasDigit(std::string_view text) {
    for (char c : text)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// Field `number` (1-based) of a split line; "" when the line is shorter.
std::string_view field(const std::vector<std::string>& fields, int number) {
    // The view points into the split line, so the vector must outlive it. A missing field reads as
    // empty, which the number readers take as 0.
    return number >= 1 && static_cast<std::size_t>(number) <= fields.size()
               ? std::string_view(fields[static_cast<std::size_t>(number - 1)])
               : std::string_view();
}

// The national ID of a quoted field: 10 digits with leading zeros.
bool nationalId(std::string_view entry, std::string& out) {
    std::int64_t number = 0;
    // The upper limit has ten digits, so the padding count below cannot go negative; 123 becomes
    // "0000000123". An empty value counts as 0 and gives ten zeros.
    if (!wholeNumber(quotedValue(entry), 0, 9999999999LL, number)) return false;
    out = std::to_string(number);
    out.insert(0, 10 - out.size(), '0');
    return true;
}

// The columns from..to (1-based, both included) of a line, padded with blanks.
std::string columns(std::string_view line, std::size_t from, std::size_t to) {
    // The result always has the full width: columns 2 to 5 of "ABC" give "BC" and two blanks.
    std::string out(to - from + 1, ' ');
    for (std::size_t c = from; c <= to && c <= line.size(); ++c) out[c - from] = line[c - 1];
    return out;
}

}  // namespace

// Splits at every comma, quoted or not, which is why the scheme lines are also put through
// commaInQuotes. Empty fields between commas are kept, but a comma at the very end adds none:
// "a,,b," gives "a", "" and "b". A blank line gives no fields.
std::vector<std::string> splitFields(std::string_view line, std::size_t width) {
    std::vector<std::string> fields;
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;
    line = line.substr(0, end);
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t comma = line.find(',', at);
        const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
        fields.emplace_back(line.substr(at, std::min(stop - at, width)));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return fields;
}

// Takes the first character as the opening quote without testing it, and returns what stands
// before the next quote. A field without a closing quote gives the same empty text as "".
std::string quotedValue(std::string_view entry) {
    if (entry.size() < 2) return {};
    const std::size_t close = entry.find('"', 1);
    if (close == std::string_view::npos) return {};
    return std::string(entry.substr(1, close - 1));
}

// Only a quote that opens a field counts. In "a,b",c the comma at 2 comes before the closing quote
// at 4, so the answer is true; a quote that is never closed is passed over.
bool commaInQuotes(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size()) {
        if (line[start] == '"') {
            const std::size_t close = line.find('"', start + 1);
            const std::size_t comma = line.find(',', start + 1);
            if (close != std::string_view::npos && comma != std::string_view::npos && comma < close) return true;
        }
        const std::size_t next = line.find(',', start);
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    return false;
}

std::string historyName(std::string_view path) {
    std::size_t nameAt = path.find_last_of("\\/");
    nameAt = nameAt == std::string_view::npos ? 0 : nameAt + 1;
    if (nameAt >= path.size()) return {};
    // The search starts at the file name, so dots in folder names do not matter, and the first dot
    // ends the stem: "data/herd.v2.csv" gives "data/herd.his".
    const std::size_t dot = path.find('.', nameAt);
    const std::string_view stem = dot == std::string_view::npos ? path : path.substr(0, dot);
    if (stem.size() == nameAt) return {};  // ".csv": no name before the dot
    return std::string(stem) + ".his";
}

// Language 2 gives Afrikaans and any other number English. The field number is put only before a
// value that does not fit.
std::string refusalText(const Refusal& refusal, int language) {
    const bool af = language == 2;
    const std::string where = refusal.field > 0 ? (af ? "veld " : "field ") + std::to_string(refusal.field) + ": " : "";
    switch (refusal.reason) {
        case BadReason::TooLong:
            return af ? "langer as 1024000 karakters" : "longer than 1024000 characters";
        case BadReason::CommaInQuotes:
            return af ? "'n komma binne aanhalingstekens" : "a comma inside double quotes";
        case BadReason::DoesNotFit:
            return where + (af ? "'n waarde wat nie in sy veld pas nie" : "a value that does not fit its field");
        case BadReason::None:
            break;
    }
    return {};
}

namespace {

// What the national scheme's two files open every line with: the split, an
// empty line, a comma inside quotes and the national ID of field 1. False
// when the line ends there (empty or refused).
template <class SchemeLine>
bool openSchemeLine(std::string_view line, std::vector<std::string>& fields, SchemeLine& out) {
    // The fields are filled before any refusal, so the caller can still look at the first one when
    // this returns false.
    fields = splitFields(line, kSchemeEntryWidth);
    if (fields.empty()) {
        out.empty = true;
        return false;
    }
    // Such a comma would have shifted the number of every later field, so the line is refused as a
    // whole, with field 0, before any field is read.
    if (commaInQuotes(line)) {
        out.refusal = {BadReason::CommaInQuotes, 0};
        return false;
    }
    if (!nationalId(fields[0], out.id)) {
        out.refusal = {BadReason::DoesNotFit, 1};
        return false;
    }
    return true;
}

}  // namespace

IntergisValuesLine parseIntergisValues(std::string_view line) {
    IntergisValuesLine out;
    std::vector<std::string> fields;
    // The result is kept rather than acted on at once, because the heading test must run on
    // refused lines too. A heading such as "ID" is not refused by its ID, which reads as 0, so
    // only the flag tells it apart.
    const bool opened = openSchemeLine(line, fields, out);
    // A heading is told by its first field, refused or not.
    if (!fields.empty()) out.heading = !hasDigit(quotedValue(fields[0]));
    if (!opened) return out;
    for (std::size_t i = 0; i < kIntergisValues; ++i) {
        // Each value's accuracy stands in the field right after it. The first one that does not
        // fit ends the line, with the earlier values already filled in.
        const int valueField = kIntergisValueFields[i];
        std::int64_t accuracy = 0;
        if (!decimalNumber(field(fields, valueField), 7, out.values[i])) {
            out.refusal = {BadReason::DoesNotFit, valueField};
            return out;
        }
        if (!wholeNumber(field(fields, valueField + 1), 0, 65535, accuracy)) {
            out.refusal = {BadReason::DoesNotFit, valueField + 1};
            return out;
        }
        out.accuracies[i] = static_cast<std::uint16_t>(accuracy);
    }
    out.animalCode = quotedValue(field(fields, 38)).substr(0, 14);
    // Pads a short code with blanks, so the code is always 14 characters long here.
    out.animalCode.resize(14, ' ');
    const std::string_view date = field(fields, 46);
    if (!date.empty()) out.date = rt::dayFromPositions(date, 8, 6, 4);
    return out;
}

IntergisIndexLine parseIntergisIndex(std::string_view line) {
    IntergisIndexLine out;
    std::vector<std::string> fields;
    if (!openSchemeLine(line, fields, out)) return out;
    const std::string_view code = field(fields, 2);
    // Skips the opening quote and takes three characters: "A21" in quotes matches the second entry
    // and gives phase 2. A code not in the list leaves the phase at its initial value.
    const std::string phase = code.size() > 1 ? std::string(code.substr(1, 3)) : std::string();
    constexpr const char* kPhases[] = {"A11", "A21", "B11", "B21"};
    for (std::uint16_t p = 0; p < 4; ++p)
        if (phase == kPhases[p]) out.phase = static_cast<std::uint16_t>(p + 1);
    std::int64_t index = 0, efficiency = 0;
    if (!wholeNumber(quotedValue(field(fields, 18)), 0, 65535, index)) {
        out.refusal = {BadReason::DoesNotFit, 18};
        return out;
    }
    // The limits are those of a signed 16-bit number, so the cast below loses nothing.
    if (!wholeNumber(quotedValue(field(fields, 38)), -32768, 32767, efficiency)) {
        out.refusal = {BadReason::DoesNotFit, 38};
        return out;
    }
    out.index = static_cast<std::uint16_t>(index);
    out.efficiency = static_cast<std::int16_t>(efficiency);
    return out;
}

BreedPlanRun parseBreedPlanRun(std::string_view line) {
    BreedPlanRun run;
    // Index 20 is column 21; a shorter line keeps the initial type.
    if (line.size() >= 21) run.type = line[20];
    // Padding to 29 columns keeps the date positions inside the text even when the line is short.
    run.date = rt::dayFromPositions(columns(line, 1, 29), 22, 25, 28);
    return run;
}

BreedPlanLine parseBreedPlanLine(std::string_view line) {
    BreedPlanLine out;
    // The identity keeps its blanks and fixed width of 19; the animal code is cut from inside the
    // same columns, without its trailing blanks.
    out.identity = columns(line, 1, 19);
    out.animalCode = rt::clip(columns(line, 4, 17));
    out.text = columns(line, kBreedPlanTextStart, kBreedPlanTextStart + kBreedPlanTextWidth - 1);
    return out;
}

ScaleLine parseScaleLine(std::string_view line) {
    ScaleLine out;
    const std::vector<std::string> fields = splitFields(line, kScaleEntryWidth);
    if (fields.empty()) {
        out.empty = true;
        return out;
    }
    // A "$" in the first position marks a date line, which carries no animal, so nothing after its
    // first field is read.
    if (!fields[0].empty() && fields[0][0] == '$') {
        out.dateLine = true;
        out.date = rt::dayFromPositions(columns(fields[0], 1, 11), 2, 5, 10);
        return out;
    }
    out.animalCode = rt::clip(std::string_view(fields[0]).substr(0, 14));
    std::int64_t mass = 0;
    // The numbers here are read without quotes. "AB12,450.7" gives a mass of 450, and the absent
    // height and score read as 0 without a refusal.
    if (!wholeNumber(field(fields, 2), 0, 65535, mass)) {
        out.refusal = {BadReason::DoesNotFit, 2};
        return out;
    }
    out.mass = static_cast<std::uint16_t>(mass);
    if (!realNumber(field(fields, 3), out.shoulderHeight)) {
        out.refusal = {BadReason::DoesNotFit, 3};
        return out;
    }
    if (!realNumber(field(fields, 4), out.conditionScore)) {
        out.refusal = {BadReason::DoesNotFit, 4};
        return out;
    }
    return out;
}

}  // namespace vlk07::imports
