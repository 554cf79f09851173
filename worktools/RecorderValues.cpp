// The handheld recorder's value encodings (see RecorderValues.h).
#include "worktools/RecorderValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"

namespace vlk06::recorder {

namespace {
// Stateless conversions between herd values and recorder column texts, in both directions. Writing
// yields texts the tables accept. Reading never reports an error: text it cannot use comes back as
// an empty text, 0 or "N", so a caller cannot tell bad input from a blank column.
constexpr std::int64_t kPregnancyCheck = 99;

bool isYes(std::string_view text) {
    const std::string clipped = rt::clip(text);
    return clipped == "Y" || clipped == "J";
}

// The two digits at `at` (0-based) as a number; -1 when they are not two digits.
int twoDigits(std::string_view text, std::size_t at) {
    if (text.size() < at + 2) return -1;
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}
}  // namespace

std::string text(std::string_view value, std::size_t size) {
    std::string out = rt::clip(value);
    // Must come before the subtraction: size is unsigned, so for 0 size - 1 would wrap to the
    // largest value and nothing would be cut.
    if (size == 0) return {};
    if (out.size() > size - 1) out.resize(size - 1);
    return out;
}

std::string date(std::int64_t day) {
    return day == 0 ? std::string() : rt::isoDate(day);
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string fraction(const rt::Decimal& value) {
    return value.normalized().toString();
}

namespace {
// Without a precision, to_chars gives the fewest digits that read back in the type Real, so a
// float must not be widened first: 0.1f gives "0.1", as a double 0.10000000149011612. NaN,
// infinities and numbers needing over 64 characters become "0".
template <class Real>
std::string shortestFixed(Real value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    std::string out(text, end);
    return out == "-0" ? "0" : out;
}
}  // namespace

std::string fraction(float value) {
    return shortestFixed(value);
}

std::string fraction(double value) {
    return shortestFixed(value);
}

std::string sex(std::int64_t code) {
    return code == 1 ? "F" : "M";
}

std::string checkResult(std::string_view result) {
    const std::string clipped = rt::clip(result);
    return clipped == "J" ? "Y" : clipped;
}

std::string fieldText(std::string_view value, std::size_t size) {
    // Cut first, then clipped, so a blank left at the cut goes too: "AB CD" at size 3 gives "AB".
    return rt::clip(value.substr(0, std::min(size, value.size())));
}

std::int32_t dayNumber(std::string_view value) {
    if (rt::clip(value).empty()) return 0;
    const int month = twoDigits(value, 5), day = twoDigits(value, 8), year = twoDigits(value, 2);
    // A part that is not two digits arrives as -1 and fails here; isValidDate below refuses days
    // such as 31 April.
    if (month < 1 || month > 12 || day < 1 || year < 0) return 0;
    const int fullYear = rt::fullYear(year);
    if (!rt::isValidDate(fullYear, month, day)) return 0;
    return rt::dayNumber(fullYear, month, day);
}

rt::Decimal value(std::string_view text) {
    return rt::Decimal::fromText(text);
}

std::uint32_t whole(std::string_view text, std::uint32_t largest) {
    const std::int64_t whole = value(text).toInt64();
    // Clamped while still 64 bits wide, since narrowing first would wrap: with a largest of 65535,
    // -5 gives 0 and 70000 gives 65535.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(whole, 0, largest));
}

bool isRecording(std::string_view marked) {
    return rt::clip(marked) != kWrittenMark;
}

std::string checkResult(std::int64_t typeOfCycle, std::string_view confirmed, bool afrikaans) {
    if (typeOfCycle != kPregnancyCheck) return {};
    if (!isYes(confirmed)) return "N";
    return afrikaans ? "J" : "Y";
}

}  // namespace vlk06::recorder
