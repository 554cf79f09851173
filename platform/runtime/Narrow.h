// Storing a value into a narrower numeric field. Expressions are worked out
// wide; the result is narrowed when stored: a fraction is cut toward zero
// (never rounded), then the whole number wraps modulo 2^bits of the target
// (two's complement), so -6000 stored in a USHORT reads 59536 and 65536 reads 0.
// Floating-point targets (SREAL, REAL) just take the value.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "platform/runtime/Decimal.h"

namespace rt {

namespace detail {
// Whole part of a double, wrapped modulo 2^64.
inline std::uint64_t wrapWhole(double value) noexcept {
    if (!std::isfinite(value)) return 0;
    double whole = std::trunc(value);
    if (whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    whole = std::fmod(whole, 18446744073709551616.0);  // exact for doubles
    if (whole < 0) whole += 18446744073709551616.0;
    return static_cast<std::uint64_t>(whole);
}
}  // namespace detail

template <class T, class From>
requires std::is_arithmetic_v<T> &&(std::is_arithmetic_v<From> || std::same_as<From, __int128>)constexpr T
    narrow(From value) noexcept {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value);
    } else if constexpr (std::is_floating_point_v<From>) {
        return static_cast<T>(detail::wrapWhole(static_cast<double>(value)));
    } else {
        return static_cast<T>(value);  // modular since C++20
    }
}

template <class T>
requires std::is_arithmetic_v<T> T narrow(const Decimal& value)
noexcept {
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(value.toDouble());
    else
        return static_cast<T>(value.toMantissaWhole());
}

template <class T, int Digits, int Places>
requires std::is_arithmetic_v<T> T narrow(const PackedDecimal<Digits, Places>& value)
noexcept {
    return narrow<T>(value.value());
}

}  // namespace rt
