// Exact fixed-point decimal arithmetic for DECIMAL fields and the
// calculations over them, so that sums and ratios never land just below a
// whole number the way binary floating point can.
//
// A Decimal is a signed 128-bit mantissa with a decimal scale (the number of
// places): value = mantissa / 10^scale. That carries 38 significant digits,
// more than the 31 the calculations need, with up to MaxScale (34) places.
// Results keep every digit they can: + and - are exact, x is exact while the
// product fits (otherwise the lowest places are rounded away), / gives 34
// significant digits (fewer only below 10^-MaxScale), rounding half away from
// zero. Division by zero gives 0,
// never an error. A result beyond 38 digits saturates at the largest value.
//
// PackedDecimal<Digits, Places> is the stored DECIMAL(Digits, Places) field:
// (Digits + 1) / 2 bytes of packed BCD, Digits odd. Byte layout: the digits
// from most to least significant, two per byte, high nibble first; the low
// nibble of the last byte is the sign, 0xC for positive and 0xD for negative.
// When read, 0xB and 0xD mean negative and every other sign nibble positive,
// so an all-zero image reads as 0. Storing rounds half away from zero to
// Places; a value beyond the field's digits saturates at the largest value
// the field holds (with its sign).
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
  public:
    using Mantissa = __int128;
    static constexpr int MaxScale = 34;
    static constexpr int DivisionDigits = 34;  // significant digits a quotient carries

    constexpr Decimal() noexcept = default;
    template <std::integral T>
    constexpr Decimal(T value) noexcept : mantissa_(static_cast<Mantissa>(value)) {}
    // The shortest decimal text that reads back as the same double.
    Decimal(double value) noexcept;
    // The shortest decimal text that reads back as the same float (SREAL 3.1 is 3.1).
    Decimal(float value) noexcept;

    // mantissa / 10^scale; scale is held to 0..MaxScale (rounding when above).
    static Decimal fromParts(Mantissa mantissa, int scale) noexcept;
    // Strict parse of "[-+]digits[.digits]" with optional surrounding blanks;
    // false when the text is anything else (the value is then 0).
    static bool parse(std::string_view text, Decimal& out) noexcept;
    // "Taken as a number": blanks, an optional sign, digits with at most one
    // "." up to the first other character; 0 when nothing numeric leads.
    static Decimal fromText(std::string_view text) noexcept;

    constexpr Mantissa mantissa() const noexcept { return mantissa_; }
    constexpr int scale() const noexcept { return scale_; }
    constexpr bool isZero() const noexcept { return mantissa_ == 0; }
    constexpr bool isNegative() const noexcept { return mantissa_ < 0; }
    constexpr int sign() const noexcept { return mantissa_ < 0 ? -1 : mantissa_ > 0 ? 1 : 0; }

    // Rounded half away from zero to places (places >= 0; a negative count rounds to tens, hundreds ...).
    Decimal rounded(int places) const noexcept;
    // Cut toward zero to places.
    Decimal truncated(int places) const noexcept;
    // Same value with trailing zero places dropped.
    Decimal normalized() const noexcept;
    Decimal abs() const noexcept;

    // The whole part, toward zero (saturating at the 64-bit range).
    std::int64_t toInt64() const noexcept;
    // The whole part, toward zero.
    Mantissa toMantissaWhole() const noexcept;
    double toDouble() const noexcept;
    explicit operator double() const noexcept { return toDouble(); }

    // Plain text: "-" when negative, no grouping, no exponent, trailing zero
    // places and a trailing "." dropped ("3.5", "4", "0").
    std::string toString() const;
    // Exactly places decimals, rounded half away from zero ("3.50").
    std::string toString(int places) const;

    Decimal operator-() const noexcept;
    Decimal& operator+=(const Decimal& other) noexcept;
    Decimal& operator-=(const Decimal& other) noexcept;
    Decimal& operator*=(const Decimal& other) noexcept;
    Decimal& operator/=(const Decimal& other) noexcept;

    friend Decimal operator+(Decimal a, const Decimal& b) noexcept { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) noexcept { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) noexcept { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) noexcept { return a /= b; }
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;

  private:
    Mantissa mantissa_ = 0;
    std::int8_t scale_ = 0;
};

// Declared at namespace scope as well so that values converting to Decimal
// (PackedDecimal fields) take part in arithmetic and comparison.
Decimal operator+(Decimal a, const Decimal& b) noexcept;
Decimal operator-(Decimal a, const Decimal& b) noexcept;
Decimal operator*(Decimal a, const Decimal& b) noexcept;
Decimal operator/(Decimal a, const Decimal& b) noexcept;
bool operator==(const Decimal& a, const Decimal& b) noexcept;
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;

// The packed DECIMAL image of a field known only at run time: size bytes
// (1 to 16) holding digits (at most 2 x size - 1) with places decimals, in the
// layout described above. Packing rounds to places and saturates; unpacking
// reads any image (a nibble that is no digit reads as 0).
void packDecimal(unsigned char* bytes, std::size_t size, int digits, int places,
                 const Decimal& value) noexcept;
Decimal unpackDecimal(const unsigned char* bytes, std::size_t size, int places) noexcept;

template <int Digits, int Places>
struct PackedDecimal {
    static_assert(Digits % 2 == 1 && Digits >= 1 && Digits <= 31, "DECIMAL digits are odd: 2 x bytes - 1");
    static_assert(Places >= 0 && Places <= Digits, "DECIMAL places lie within its digits");
    static constexpr int digits = Digits;
    static constexpr int places = Places;
    static constexpr std::size_t width = (Digits + 1) / 2;

    unsigned char bytes[width];

    PackedDecimal() noexcept { clear(); }
    PackedDecimal(const Decimal& value) noexcept { assign(value); }
    template <std::integral T>
    PackedDecimal(T value) noexcept {
        assign(Decimal(value));
    }
    PackedDecimal(double value) noexcept { assign(Decimal(value)); }
    template <int D, int P>
    PackedDecimal(const PackedDecimal<D, P>& other) noexcept {
        assign(other.value());
    }
    PackedDecimal(const PackedDecimal&) noexcept = default;
    PackedDecimal& operator=(const PackedDecimal&) noexcept = default;

    PackedDecimal& operator=(const Decimal& value) noexcept {
        assign(value);
        return *this;
    }
    template <std::integral T>
    PackedDecimal& operator=(T value) noexcept {
        assign(Decimal(value));
        return *this;
    }
    PackedDecimal& operator=(double value) noexcept {
        assign(Decimal(value));
        return *this;
    }

    void assign(const Decimal& value) noexcept { packDecimal(bytes, width, Digits, Places, value); }
    void clear() noexcept { packDecimal(bytes, width, Digits, Places, Decimal()); }

    Decimal value() const noexcept { return unpackDecimal(bytes, width, Places); }
    operator Decimal() const noexcept { return value(); }
    double toDouble() const noexcept { return value().toDouble(); }
    std::string toString() const { return value().toString(); }

    PackedDecimal& operator+=(const Decimal& other) noexcept { return *this = value() + other; }
    PackedDecimal& operator-=(const Decimal& other) noexcept { return *this = value() - other; }
    PackedDecimal& operator*=(const Decimal& other) noexcept { return *this = value() * other; }
    PackedDecimal& operator/=(const Decimal& other) noexcept { return *this = value() / other; }
};

}  // namespace rt
