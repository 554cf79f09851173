// Exact decimal arithmetic on a 128-bit mantissa; see Decimal.h for the rules
// of precision, rounding and saturation.
#include "platform/runtime/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace rt {

namespace {

using Int = __int128;
using UInt = unsigned __int128;

// 2^127 - 1, all bits set but the top one. Keeping mantissas within plus and minus this value
// leaves out the one negative number that has no positive counterpart, so a sign change cannot
// overflow.
constexpr Int kMaxMantissa = static_cast<Int>(~static_cast<UInt>(0) >> 1);
// 10^38 is the largest power of ten a mantissa can hold. Every index into kPow10 has to stay at or
// below this, which is why larger shifts are handled separately.
constexpr int kMaxPow = 38;

constexpr std::array<UInt, kMaxPow + 1> makePowers() {
    std::array<UInt, kMaxPow + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxPow; ++i) p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto kPow10 = makePowers();

// Subtracting in unsigned arithmetic gives the right result even for the smallest Int, whose
// negation would overflow as a signed value.
UInt magnitude(Int m) {
    return m < 0 ? static_cast<UInt>(0) - static_cast<UInt>(m) : static_cast<UInt>(m);
}

// Also the common saturation point: a magnitude that rounding has pushed one past kMaxMantissa is
// brought back here before it becomes signed.
Int withSign(UInt magnitudeValue, bool negative) {
    if (magnitudeValue > static_cast<UInt>(kMaxMantissa)) magnitudeValue = static_cast<UInt>(kMaxMantissa);
    const Int m = static_cast<Int>(magnitudeValue);
    return negative ? -m : m;
}

// Zero counts as one digit. The bound on n keeps the table index valid, so the largest possible
// result is 39.
int digitCount(UInt v) {
    int n = 1;
    while (n <= kMaxPow && v >= kPow10[n]) ++n;
    return n;
}

// v / 10^k rounded half away from zero (on the magnitude).
UInt divRound(UInt v, int k) {
    if (k <= 0) return v;
    // Half of 10^39 is already more than 128 bits can hold, so for such a k the quotient rounds to
    // 0.
    if (k > kMaxPow) return 0;
    const UInt q = v / kPow10[k];
    const UInt r = v % kPow10[k];
    // For v = 25 and k = 1, q is 2 and r is 5; 5 >= 10 - 5 holds, so the result is 3. For 24 the
    // test is 4 >= 6 and the result stays 2.
    return (r >= kPow10[k] - r) ? q + 1 : q;  // r*2 >= 10^k without overflow
}

// v * 10^k, or false when it does not fit a mantissa.
bool scaleUp(UInt v, int k, UInt& out) {
    if (k <= 0) {
        out = v;
        return true;
    }
    // Zero fits at any k, so it is answered before the table limit can reject it.
    if (v == 0) {
        out = 0;
        return true;
    }
    if (k > kMaxPow) return false;
    UInt r;
    // Two limits apply: the product must fit 128 bits, and then the 127 bits of a mantissa. out is
    // left untouched on failure, so callers choose their own saturation.
    if (__builtin_mul_overflow(v, kPow10[k], &r) || r > static_cast<UInt>(kMaxMantissa)) return false;
    out = r;
    return true;
}

// 256-bit unsigned, little-endian 64-bit limbs: enough for a product of two mantissas.
struct U256 {
    std::uint64_t limb[4] = {0, 0, 0, 0};

    // Long multiplication on 64-bit halves: four partial products are added column by column, with
    // the carry moving up through mid and high. Each column adds only a few values below 2^64, so
    // the 128-bit sums cannot overflow.
    static U256 product(UInt a, UInt b) {
        const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
        const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
        U256 r;
        const UInt p00 = static_cast<UInt>(a0) * b0;
        const UInt p01 = static_cast<UInt>(a0) * b1;
        const UInt p10 = static_cast<UInt>(a1) * b0;
        const UInt p11 = static_cast<UInt>(a1) * b1;
        r.limb[0] = static_cast<std::uint64_t>(p00);
        UInt mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
        r.limb[1] = static_cast<std::uint64_t>(mid);
        UInt high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<std::uint64_t>(p11);
        r.limb[2] = static_cast<std::uint64_t>(high);
        r.limb[3] = static_cast<std::uint64_t>((high >> 64) + (p11 >> 64));
        return r;
    }
    // True below 2^128 / 2, the mantissa range. low() drops the upper two limbs, so its result is
    // the whole value only when this holds.
    bool fitsMantissa() const { return limb[3] == 0 && limb[2] == 0 && (limb[1] >> 63) == 0; }
    UInt low() const { return (static_cast<UInt>(limb[1]) << 64) | limb[0]; }
    // Divides by 10 in place; returns the remainder digit.
    int divideBy10() {
        UInt rest = 0;
        // Long division from the top limb down. rest is below 10, so each partial quotient fits
        // back into 64 bits.
        for (int i = 3; i >= 0; --i) {
            const UInt cur = (rest << 64) | limb[i];
            limb[i] = static_cast<std::uint64_t>(cur / 10);
            rest = cur % 10;
        }
        return static_cast<int>(rest);
    }
    friend std::strong_ordering operator<=>(const U256& a, const U256& b) {
        for (int i = 3; i >= 0; --i)
            if (a.limb[i] != b.limb[i]) return a.limb[i] <=> b.limb[i];
        return std::strong_ordering::equal;
    }
};

// Reads "[blanks][sign]digits[.digits]" from text; stops at the first other
// character. Returns false when no digit was seen. With exponent, also reads
// "e[sign]digits" (the shortest form of a double may use it).
bool scanNumber(std::string_view text, std::size_t& pos, Decimal& out, bool exponent) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    UInt m = 0;
    int scale = 0;
    int shift = 0;  // whole digits beyond what the mantissa holds
    bool anyDigit = false, point = false, saturated = false;
    int roundDigit = -1;  // the first digit that did not fit, for rounding
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        anyDigit = true;
        const int d = c - '0';
        // Once the places are used up or a decimal has been refused, later decimals are only read
        // past. The first one left out is kept, because it alone decides the rounding.
        if (point && (scale >= Decimal::MaxScale || roundDigit >= 0)) {
            if (roundDigit < 0) roundDigit = d;
            continue;
        }
        UInt next;
        if (__builtin_mul_overflow(m, static_cast<UInt>(10), &next) ||
            next + d > static_cast<UInt>(kMaxMantissa)) {
            if (!point) {
                saturated = true;  // more whole digits than a mantissa holds
                ++shift;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
            continue;
        }
        m = next + d;
        if (point) ++scale;
    }
    if (roundDigit >= 5) ++m;
    if (exponent && anyDigit && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // Reads ahead with its own cursor, so an "e" without digits after it is not consumed and
        // pos still points at it.
        std::size_t p = pos + 1;
        bool expNegative = false;
        if (p < text.size() && (text[p] == '-' || text[p] == '+')) expNegative = text[p++] == '-';
        int e = 0;
        bool expDigit = false;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
            // The cap keeps a long exponent from overflowing int; 10000 is far outside what a
            // Decimal can represent anyway.
            e = std::min(e * 10 + (text[p] - '0'), 10000);
            expDigit = true;
            ++p;
        }
        if (expDigit) {
            pos = p;
            shift += expNegative ? -e : e;
        }
    }
    if (saturated && shift > 0) {
        m = static_cast<UInt>(kMaxMantissa);
        shift = 0;
    }
    // "1.5e+3" arrives with m = 15, scale 1 and shift 3. One step removes the decimal place, the
    // other two multiply the mantissa, giving 1500 at scale 0.
    if (shift > 0) {
        // Whole digits to add: give up places first, then scale the mantissa.
        const int fromScale = std::min(shift, scale);
        scale -= fromScale;
        shift -= fromScale;
        UInt scaled;
        m = scaleUp(m, shift, scaled) ? scaled : static_cast<UInt>(kMaxMantissa);
    } else if (shift < 0) {
        // shift is negative, so this raises the scale: "1e-07" becomes mantissa 1 at scale 7. A
        // scale beyond MaxScale is rounded off by fromParts below.
        scale -= shift;
    }
    out = Decimal::fromParts(withSign(m, negative), scale);
    return anyDigit;
}

}  // namespace

namespace {
// Instantiated separately for float and double, because to_chars finds the shortest digits for the
// type it is given; widening a float first would bring in its binary tail. Infinities and NaN give
// 0.
template <class Float>
Decimal fromShortest(Float value) {
    Decimal d;
    if (!std::isfinite(value)) return d;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return d;
    std::size_t pos = 0;
    scanNumber(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), pos, d, true);
    return d;
}
}  // namespace

Decimal::Decimal(double value) noexcept : Decimal(fromShortest(value)) {}
Decimal::Decimal(float value) noexcept : Decimal(fromShortest(value)) {}

// Brings any mantissa and scale into the form the other methods count on: scale within
// 0..MaxScale, so it can index kPow10, and the mantissa within plus and minus kMaxMantissa. A
// negative scale is multiplied out, so (5, -2) becomes 500.
Decimal Decimal::fromParts(Mantissa mantissa, int scale) noexcept {
    Decimal d;
    const bool negative = mantissa < 0;
    UInt m = magnitude(mantissa);
    if (scale < 0) {
        UInt scaled;
        m = scaleUp(m, -scale, scaled) ? scaled : static_cast<UInt>(kMaxMantissa);
        scale = 0;
    } else if (scale > MaxScale) {
        m = divRound(m, scale - MaxScale);
        scale = MaxScale;
    }
    d.mantissa_ = withSign(m, negative);
    // Zero drops its scale, so a zero result does not push later additions to more places than
    // they need.
    d.scale_ = static_cast<std::int8_t>(m == 0 ? 0 : scale);
    return d;
}

bool Decimal::parse(std::string_view text, Decimal& out) noexcept {
    std::size_t pos = 0;
    Decimal value;
    bool ok = scanNumber(text, pos, value, false);
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // Anything left after the number and its trailing blanks makes the whole text invalid, so
    // "12a" fails here while fromText reads it as 12.
    ok = ok && pos == text.size();
    out = ok ? value : Decimal();
    return ok;
}

Decimal Decimal::fromText(std::string_view text) noexcept {
    std::size_t pos = 0;
    Decimal value;
    scanNumber(text, pos, value, false);
    return value;
}

// Does not add places: 2.5 rounded to 4 places keeps scale 1, so callers that need an exact scale
// follow up with scaleUp. With places = -2, 1250 is divided by 100 to 13 and fromParts turns (13,
// -2) into 1300.
Decimal Decimal::rounded(int places) const noexcept {
    if (places >= scale_) return *this;
    const UInt m = divRound(magnitude(mantissa_), scale_ - places);
    return fromParts(withSign(m, mantissa_ < 0), places);
}

Decimal Decimal::truncated(int places) const noexcept {
    if (places >= scale_) return *this;
    const int k = scale_ - places;
    // Dropping more digits than the table covers leaves nothing, as a mantissa has at most 39
    // digits.
    const UInt m = k > kMaxPow ? 0 : magnitude(mantissa_) / kPow10[k];
    return fromParts(withSign(m, mantissa_ < 0), places);
}

Decimal Decimal::normalized() const noexcept {
    Decimal d = *this;
    // Stops at scale 0, so 2.500 becomes 2.5 but the zeros of a whole 100 stay.
    while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
        d.mantissa_ /= 10;
        --d.scale_;
    }
    return d;
}

Decimal Decimal::abs() const noexcept {
    return mantissa_ < 0 ? -*this : *this;
}

Decimal::Mantissa Decimal::toMantissaWhole() const noexcept {
    return mantissa_ / static_cast<Int>(kPow10[scale_]);
}

std::int64_t Decimal::toInt64() const noexcept {
    const Int whole = toMantissaWhole();
    if (whole > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (whole < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

// Goes through the decimal text so that from_chars rounds once, to the nearest double. Converting
// the mantissa and dividing by a power of ten would round twice.
double Decimal::toDouble() const noexcept {
    const std::string text = toString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

namespace {
// Collects digits from the units upward and then reverses them. The do-while yields "0" for zero,
// and 48 characters cover the 39 digits a 128-bit value can have.
std::string digitsOf(UInt v) {
    char buffer[48];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    std::reverse(buffer, buffer + n);
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string render(Int mantissa, int scale, int places) {
    std::string digits = digitsOf(magnitude(mantissa));
    // Pads so that at least one digit stands before the point: mantissa -5 at scale 2 becomes
    // "005" and prints as "-0.05".
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    std::string text = mantissa < 0 ? "-" : "";
    text += digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(scale));
    if (places < 0) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    } else {
        // Pads with zeros, but would cut surplus digits without rounding, so toString(places)
        // rounds before it calls render.
        fraction.resize(static_cast<std::size_t>(places), '0');
    }
    if (!fraction.empty()) text += "." + fraction;
    return text;
}
}  // namespace

std::string Decimal::toString() const {
    return render(mantissa_, scale_, -1);
}

std::string Decimal::toString(int places) const {
    places = std::clamp(places, 0, MaxScale);
    // The sign is taken from the rounded value, so -0.004 to 2 places prints "0.00" without a
    // minus.
    const Decimal r = rounded(places);
    return render(r.mantissa_, r.scale_, places);
}

Decimal Decimal::operator-() const noexcept {
    Decimal d = *this;
    d.mantissa_ = -d.mantissa_;  // never the minimum: mantissas stay within +-kMaxMantissa
    return d;
}

// Tries the larger of the two scales first, where the sum is exact, and gives up one place per
// round until operands and sum fit. 1.5 + 0.25 is added at scale 2 as 150 + 25 = 175, which is
// 1.75.
Decimal& Decimal::operator+=(const Decimal& other) noexcept {
    int scale = std::max<int>(scale_, other.scale_);
    for (;;) {
        // Bring both to scale; if one cannot grow that far, round both to fewer places.
        const Decimal a = rounded(scale), b = other.rounded(scale);
        UInt ma, mb;
        // rounded() leaves a value with fewer places as it is, so the missing places are filled in
        // here.
        if (scaleUp(magnitude(a.mantissa_), scale - a.scale_, ma) &&
            scaleUp(magnitude(b.mantissa_), scale - b.scale_, mb)) {
            const Int sa = withSign(ma, a.mantissa_ < 0), sb = withSign(mb, b.mantissa_ < 0);
            Int sum;
            if (!__builtin_add_overflow(sa, sb, &sum) && sum <= kMaxMantissa && sum >= -kMaxMantissa) {
                *this = fromParts(sum, scale);
                return *this;
            }
        }
        if (scale == 0) {
            // At scale 0 both operands fit, so only their sum can be too large. That takes two
            // operands of the same sign, which is also the sign of the saturated result.
            const bool negative = (mantissa_ < 0) == (other.mantissa_ < 0) ? mantissa_ < 0 : false;
            *this = fromParts(negative ? -kMaxMantissa : kMaxMantissa, 0);
            return *this;
        }
        --scale;
    }
}

Decimal& Decimal::operator-=(const Decimal& other) noexcept {
    return *this += -other;
}

// Forms the full product in 256 bits before dropping anything, so digits are lost only when the
// result cannot hold them. 1.5 x 2.5 is 15 x 25 = 375 at scale 2, which is 3.75.
Decimal& Decimal::operator*=(const Decimal& other) noexcept {
    const bool negative = (mantissa_ < 0) != (other.mantissa_ < 0);
    U256 product = U256::product(magnitude(mantissa_), magnitude(other.mantissa_));
    int scale = scale_ + other.scale_;
    int lastDigit = 0;
    bool dropped = false;
    while ((!product.fitsMantissa() || scale > MaxScale) && scale > 0) {
        // Only the last digit removed counts for rounding, as it stands directly below the kept
        // ones. Rounding at every step would be wrong: removing "49" would turn the 4 into a 5 and
        // then round up.
        lastDigit = product.divideBy10();
        dropped = true;
        --scale;
    }
    // No places are left to give up, so the whole part itself is too large.
    if (!product.fitsMantissa()) {
        *this = fromParts(negative ? -kMaxMantissa : kMaxMantissa, 0);
        return *this;
    }
    UInt m = product.low();
    if (dropped && lastDigit >= 5) ++m;
    *this = fromParts(withSign(m, negative), scale);
    return *this;
}

// Takes the whole quotient of the mantissas first, then extends it with digits from the remainder.
// For 1 / 8, m starts at 0 with rest 1; one chunk of 19 digits gives 1250000000000000000 with no
// remainder, and normalized() reduces that to 0.125.
Decimal& Decimal::operator/=(const Decimal& other) noexcept {
    if (other.mantissa_ == 0 || mantissa_ == 0) {
        *this = Decimal();
        return *this;
    }
    const bool negative = (mantissa_ < 0) != (other.mantissa_ < 0);
    const UInt dividend = magnitude(mantissa_), divisor = magnitude(other.mantissa_);
    UInt m = dividend / divisor;
    UInt rest = dividend % divisor;
    // Value = (m + rest/divisor) * 10^(other.scale - scale); with k fraction
    // digits generated the result's scale is k + scale - other.scale.
    int resultScale = scale_ - other.scale_;
    // Works out rest x 10 / divisor by ten additions, for remainders so large that the
    // multiplication itself would not fit 128 bits.
    auto nextDigit = [&]() {
        UInt t = 0;
        int d = 0;
        for (int i = 0; i < 10; ++i) {
            t += rest;  // t < divisor and rest < divisor, so no overflow
            if (t >= divisor) {
                t -= divisor;
                ++d;
            }
        }
        rest = t;
        return d;
    };
    bool overflow = false;
    // Goes on while a remainder is left, places are available, and the quotient is still short:
    // its scale is negative, it has no significant digit yet, or it has fewer than DivisionDigits
    // of them.
    while (rest != 0 && resultScale < MaxScale &&
           (resultScale < 0 || m == 0 || digitCount(m) < DivisionDigits)) {
        // Take as many digits at once as the stopping rule allows (at most 19,
        // and only while rest x 10^k fits); one at a time otherwise.
        int room = MaxScale - resultScale;
        if (m == 0)
            room = std::min(room, DivisionDigits);
        else if (resultScale >= 0)
            room = std::min(room, DivisionDigits - digitCount(m));
        else
            room = std::min(room, std::max(-resultScale, DivisionDigits - digitCount(m)));
        int k = std::min(room, 19);
        while (k > 1 && rest > ~static_cast<UInt>(0) / kPow10[k]) --k;
        UInt chunk;
        if (rest <= ~static_cast<UInt>(0) / kPow10[k]) {
            const UInt scaled = rest * kPow10[k];
            chunk = scaled / divisor;
            rest = scaled % divisor;
        } else {
            k = 1;
            chunk = static_cast<UInt>(nextDigit());
        }
        UInt next;
        if (__builtin_mul_overflow(m, kPow10[k], &next) || next + chunk > static_cast<UInt>(kMaxMantissa)) {
            overflow = true;
            break;
        }
        m = next + chunk;
        resultScale += k;
    }
    // A negative scale here means whole digits are still owed that the mantissa cannot take, so
    // the quotient is out of range. Without overflow a negative scale is fine: 6 / 0.02 gives 3 at
    // scale -2, which fromParts makes 300.
    if (overflow && resultScale < 0) {
        *this = fromParts(negative ? -kMaxMantissa : kMaxMantissa, 0);
        return *this;
    }
    // One more digit decides the rounding: 2 / 3 stops after 34 sixes, the next digit is 6, and
    // the last place becomes 7.
    if (rest != 0 && nextDigit() >= 5) ++m;
    *this = fromParts(withSign(m, negative), resultScale).normalized();
    return *this;
}

// Compares values, not representations, so 1.5 and 1.50 are equal although their mantissas and
// scales differ.
bool operator==(const Decimal& a, const Decimal& b) noexcept {
    return (a <=> b) == 0;
}

// Brings both magnitudes to the larger scale in 256 bits, so nothing overflows or is rounded and
// the order is exact. Equal signs are settled first; for two negatives the order of the magnitudes
// is reversed.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    if (a.sign() != b.sign()) return a.sign() <=> b.sign();
    const int scale = std::max(a.scale(), b.scale());
    const U256 ma = U256::product(magnitude(a.mantissa()), kPow10[scale - a.scale()]);
    const U256 mb = U256::product(magnitude(b.mantissa()), kPow10[scale - b.scale()]);
    const auto order = ma <=> mb;
    return a.sign() < 0 ? 0 <=> order : order;
}

void packDecimal(unsigned char* bytes, std::size_t size, int digits, int places,
                 const Decimal& value) noexcept {
    if (size == 0 || size > 16) return;
    // One nibble is reserved for the sign, which leaves 2 x size - 1 for digits. Clamping before
    // the table lookup also keeps digits a valid index.
    digits = std::clamp(digits, 1, std::min(static_cast<int>(2 * size) - 1, 31));
    places = std::clamp(places, 0, digits);
    const Decimal r = value.rounded(places);
    UInt m = magnitude(r.mantissa());
    const UInt limit = kPow10[digits] - 1;
    // A failed scaling and a value too wide for the field both saturate. With 5 digits and 2
    // places, 1234.5 scales to 123450, exceeds 99999 and is stored as 999.99.
    if (!scaleUp(m, places - r.scale(), m) || m > limit) m = limit;
    const bool negative = r.mantissa() < 0 && m != 0;
    std::memset(bytes, 0, size);
    // Nibble 2*size-1 is the sign; digit nibbles run from 2*size-2 (units of the
    // mantissa) back to 0 (its most significant digit).
    bytes[size - 1] = negative ? 0x0D : 0x0C;
    // Each write masks in only its own half of the byte, so the units digit leaves the sign nibble
    // intact. -12.3 in 3 bytes with 1 place is stored as 00 12 3D.
    for (int nibble = static_cast<int>(2 * size) - 2; nibble >= 0; --nibble) {
        const auto d = static_cast<unsigned char>(m % 10);
        m /= 10;
        unsigned char& b = bytes[nibble / 2];
        b = static_cast<unsigned char>(nibble % 2 == 0 ? (b & 0x0F) | (d << 4) : (b & 0xF0) | d);
    }
}

Decimal unpackDecimal(const unsigned char* bytes, std::size_t size, int places) noexcept {
    if (size == 0 || size > 16) return Decimal();
    UInt m = 0;
    // Stops before the sign nibble. At most 31 digits are read, so m cannot overflow.
    for (std::size_t nibble = 0; nibble + 1 < 2 * size; ++nibble) {
        const unsigned b = bytes[nibble / 2];
        unsigned d = nibble % 2 == 0 ? b >> 4 : b & 0x0F;
        if (d > 9) d = 0;  // not a digit: a damaged image reads as far as it can
        m = m * 10 + d;
    }
    const unsigned sign = bytes[size - 1] & 0x0F;
    const bool negative = sign == 0x0B || sign == 0x0D;
    // The image carries no scale of its own, so places must match the value used for packing: 00
    // 12 3D reads as -12.3 with 1 place but as -1.23 with 2.
    return Decimal::fromParts(withSign(m, negative), places);
}

}  // namespace rt
