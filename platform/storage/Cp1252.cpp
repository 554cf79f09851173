// Windows-1252 tables. 0x80-0x9F carry the typographic characters; the five
// positions the code page leaves undefined map to the C1 controls so that
// every byte survives a round trip.
#include "platform/storage/Cp1252.h"

#include <array>
#include <cstdint>

namespace storage {
namespace {

// Converts text between UTF-8 and Windows-1252 one character at a time, and upper-cases single
// Windows-1252 bytes. Both directions pass through a code point and share one table, indexed on
// the way out and searched on the way back, so they cannot disagree. Neither reports an error:
// what cannot be mapped comes back as '?'.
constexpr std::array<std::uint16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::uint32_t toCodePoint(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c; }

int fromCodePoint(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < high.size(); ++i)
        if (high[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are enough here, since the table's values and the plain bytes all lie below
        // 0x10000.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else
            appendUtf8(out, toCodePoint(c));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The lead byte gives its low bits, each later byte six more: E2 82 AC builds 0x02, 0x82,
        // then 0x20AC, which the table maps to 0x80.
        std::uint32_t cp = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
        bool valid = length > 1 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const int mapped = valid ? fromCodePoint(cp) : -1;
        out += mapped < 0 ? '?' : static_cast<char>(mapped);
        // After a broken sequence only one byte is skipped, so a good character behind it
        // survives: C3 41 becomes "?A".
        i += valid ? length : 1;
    }
    return out;
}

unsigned char upperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // These three lie 0x10 above their capitals, not 32 as the letters elsewhere do.
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10;  // š œ ž
    if (c == 0xFF) return 0x9F;                                // ÿ
    // Without the exception ÷ would turn into ×, 32 below it.
    if (c >= 0xE0 && c != 0xF7) return c - 32;                 // à-þ except ÷
    return c;
}

}  // namespace storage
