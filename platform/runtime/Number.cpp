// Text-to-number and number-to-text rules shared by every procedure.
#include "platform/runtime/Number.h"

#include <random>
#include <utility>

#include "platform/runtime/Picture.h"

namespace rt {

// Converts between text and numbers: digits are picked out of mixed text, Decimal does the plain
// number text, and the picture formatter does the zero padding. Apart from the random generator,
// nothing here keeps state between calls.
std::string digitsOnly(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

std::uint64_t joinedDigits(std::string_view text, std::uint64_t whenNone) noexcept {
    std::uint64_t value = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        any = true;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since the product could wrap. Once at the maximum, the value
        // stays there for every further digit.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            value = std::numeric_limits<std::uint64_t>::max();
        else
            value = value * 10 + digit;
    }
    return any ? value : whenNone;
}

std::string numberText(const Decimal& value) {
    return value.toString();
}
std::string numberText(double value) {
    return Decimal(value).toString();
}
std::string numberText(float value) {
    return Decimal(value).toString();
}

std::int64_t random(std::int64_t low, std::int64_t high) {
    // The distribution requires low <= high.
    if (low > high) std::swap(low, high);
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int64_t>(low, high)(generator);
}

std::string zeroPadded(std::int64_t value, int width, bool blankWhenZero) {
    // Width 5 builds the picture "@n05", or "@n05b" with blankWhenZero.
    return format(value, "@n0" + std::to_string(width) + (blankWhenZero ? "b" : ""));
}

}  // namespace rt
