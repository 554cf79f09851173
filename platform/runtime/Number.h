// Text to number and number to text, the two ways the procedures move
// values between text fields and numeric ones.
//
// "Taken as a number": leading blanks are skipped, then an optional sign and
// digits with at most one "." are read up to the first other character;
// text with nothing numeric in front is 0 ("XY123" is 0, "12kg" is 12). Stored
// into an integer field, a value above the field's largest saturates there;
// anything else is narrowed as every store is (cut toward zero, then wrapped).
//
// Number to text: plain digits, "-" for negatives, "." before the decimals, no
// grouping, no exponent, no trailing zero decimals and no ".0" ("3.5", "4",
// "0"); a floating-point value is first given its shortest text that reads
// back as the same value.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Narrow.h"

namespace rt {

inline Decimal takenAsNumber(std::string_view text) noexcept {
    return Decimal::fromText(text);
}

template <class T>
requires std::is_arithmetic_v<T> T takenAsNumber(std::string_view text)
noexcept {
    const Decimal value = Decimal::fromText(text);
    if constexpr (std::is_integral_v<T>) {
        if (value > Decimal(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    }
    return narrow<T>(value);
}

// The digits of text in their order ("AB 12/7" gives "127").
std::string digitsOnly(std::string_view text);
// The digits of text joined into one number; whenNone when text has no digit.
// More digits than a 64-bit number holds saturate.
std::uint64_t joinedDigits(std::string_view text, std::uint64_t whenNone = 0) noexcept;

std::string numberText(const Decimal& value);
std::string numberText(double value);
std::string numberText(float value);
template <std::integral T>
std::string numberText(T value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "1" : "0";
    else
        return std::to_string(value);
}

// A random whole number from low to high, both included (either order).
std::int64_t random(std::int64_t low, std::int64_t high);

// The value in width digits with leading zeros (picture @n0<width>); "#"
// marks when it does not fit. With blankWhenZero, 0 gives width blanks.
std::string zeroPadded(std::int64_t value, int width, bool blankWhenZero = false);

}  // namespace rt
