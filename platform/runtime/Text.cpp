// Windows-1252 text functions; case mapping and code points come from the
// code page's own tables, never from the machine's locale.
#include "platform/runtime/Text.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

// Unicode code points of 0x80..0x9F; 0 marks the five unassigned codes.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Case maps indexed by byte value; upper and lower each hold one entry for each of the 256 codes,
// so a lookup needs no range check.
struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr CaseTables makeCaseTables() {
    CaseTables t;
    // Each byte starts as its own upper and lower form, so digits, signs and letters without a
    // partner pass through case mapping unchanged.
    for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
    auto pair = [&t](int capital, int small) {
        t.upper[small] = static_cast<unsigned char>(capital);
        t.lower[capital] = static_cast<unsigned char>(small);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    pair(0x8A, 0x9A);  // Š š
    pair(0x8C, 0x9C);  // Œ œ
    pair(0x8E, 0x9E);  // Ž ž
    // This pair is not 32 apart, so the loops cannot make it; 0xFF minus 32 would be 0xDF, the ß,
    // which keeps itself in both tables.
    pair(0x9F, 0xFF);  // Ÿ ÿ
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) pair(c, c + 32);  // À..Þ with à..þ, not × and ÷
    return t;
}
constexpr CaseTables kCase = makeCaseTables();

// Where char is signed, codes from 0x80 up are negative; without this cast they would index before
// the tables.
unsigned char byte(char c) {
    return static_cast<unsigned char>(c);
}

// A 1-based start as a 0-based offset; a start before 1 is taken as 1.
std::size_t startOffset(long start) {
    return start < 1 ? 0 : static_cast<std::size_t>(start - 1);
}

}  // namespace

// Both texts lose their trailing blanks, then the shorter one is read as if blanks followed it.
// "ab" equals "AB  ", while "a" followed by a tab sorts before "a", because the tab (9) is below
// the blank (32).
int compareNoCase(std::string_view a, std::string_view b) noexcept {
    a = clipView(a);
    b = clipView(b);
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned ca = i < a.size() ? kCase.upper[byte(a[i])] : ' ';
        const unsigned cb = i < b.size() ? kCase.upper[byte(b[i])] : ' ';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

char upperChar(char c) noexcept {
    return static_cast<char>(kCase.upper[byte(c)]);
}
char lowerChar(char c) noexcept {
    return static_cast<char>(kCase.lower[byte(c)]);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperChar(c);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerChar(c);
    return out;
}

bool isAsciiLetter(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// A letter with a partner has different entries in the two tables. ß, ª, µ and º have none in this
// code page and must be named one by one.
bool isLetter(char c) noexcept {
    const unsigned char b = byte(c);
    return kCase.upper[b] != kCase.lower[b] || b == 0xDF || b == 0xAA || b == 0xB5 || b == 0xBA;
}

std::string capitalizeWords(std::string_view text, bool lowerRest) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        // Any non-blank ends the word start, even a digit or a sign: "(abc" stays "(abc", and
        // "o'neill" becomes "O'neill".
        c = wordStart ? upperChar(c) : lowerRest ? lowerChar(c) : c;
        wordStart = false;
    }
    return out;
}

std::string clip(std::string_view text) {
    return std::string(clipView(text));
}

std::string left(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string left(std::string_view text, std::size_t width) {
    return pad(left(text), width);
}

// Padding comes first, so a text that is too long loses its end, not its beginning: "abcdef" at
// width 4 gives "abcd", and "ab" gives two blanks and "ab". It also keeps the clipped size within
// width, so the subtraction cannot wrap.
std::string right(std::string_view text, std::size_t width) {
    const std::string body = pad(text, width);
    const std::string_view clipped = clipView(body);
    return std::string(width - clipped.size(), ' ') + std::string(clipped);
}

std::string trim(std::string_view text) {
    return clip(left(text));
}

std::string pad(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(width, text.size())));
    out.resize(width, ' ');
    return out;
}

std::string trimWhitespace(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string sub(std::string_view text, long start, long length) {
    if (start == 0) start = 1;
    // A negative start is turned into a position from the front: in "abcdef", -2 gives 6 - 2 + 1 =
    // 5, the "e".
    long from = start < 0 ? static_cast<long>(text.size()) + start + 1 : start;
    // Positions before the text use up length without giving characters. For "abcdef" with start
    // -8 and length 4, from is -1, two characters are dropped, and "ab" is left.
    if (from < 1) {
        length -= 1 - from;
        from = 1;
    }
    // A start past the end must return here, since substr throws for an offset beyond the size; a
    // length that is too long is simply cut by substr.
    if (length <= 0 || static_cast<std::size_t>(from) > text.size()) return {};
    return std::string(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length)));
}

std::string sub(std::string_view text, long start) {
    return sub(text, start, static_cast<long>(text.size()) + 1);
}

// Only offsets reached by whole steps are tried: "AB" in "xABAB" is found at 2 with step 1, but
// not at all with step 2, which looks at positions 1 and 3. An empty needle counts as not found.
std::size_t instring(std::string_view needle, std::string_view text, long step, long start) {
    if (needle.empty()) return 0;
    if (step < 1) step = 1;
    for (std::size_t at = startOffset(start); at + needle.size() <= text.size();
         at += static_cast<std::size_t>(step))
        if (text.compare(at, needle.size(), needle) == 0) return at + 1;
    return 0;
}

// Both sides are folded through the upper-case table as they are compared, so no copy of either
// text is made.
std::size_t instringNoCase(std::string_view needle, std::string_view text, long start) {
    if (needle.empty()) return 0;
    for (std::size_t at = startOffset(start); at + needle.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < needle.size() && upperChar(text[at + i]) == upperChar(needle[i])) ++i;
        if (i == needle.size()) return at + 1;
    }
    return 0;
}

std::string all(std::string_view pattern, std::size_t length) {
    std::string out;
    // An empty pattern gives blanks; the loop below would never end with it, as nothing would be
    // added.
    if (pattern.empty()) return std::string(length, ' ');
    out.reserve(length);
    while (out.size() < length) out += pattern.substr(0, length - out.size());
    return out;
}

std::string all(char c, std::size_t length) {
    return std::string(length, c);
}

// Scans blanks, sign, digits with one point, then blanks, and accepts if that consumed everything
// and saw a digit. "5." and ".5" pass; ".", "- 5" and "12 3" do not.
bool isNumeric(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    while (i < text.size() && text[i] == ' ') ++i;
    return digit && i == text.size();
}

char32_t toUnicode(char c) noexcept {
    const unsigned char b = byte(c);
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80] ? kHighControls[b - 0x80] : b;
    return b;
}

// Code points 0x80 to 0x9F are not passed straight through, because those bytes mostly stand for
// other characters: U+20AC gives byte 0x80, U+0081 gives 0x81, but U+0080 gives '?'. A result of
// '?' may also be a real question mark, so a caller that must tell them apart has to check the
// code point.
char fromUnicode(char32_t codePoint) noexcept {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i) {
        const char32_t mapped = kHighControls[i] ? kHighControls[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == codePoint) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Three bytes are enough, since no code point of the page exceeds 0xFFFF. Byte 0x80 becomes U+20AC
// and is written as E2 82 AC.
std::string toUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char c : cp1252) {
        const char32_t u = toUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = byte(utf8[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0) {
            out += '?';
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= utf8.size() || (byte(utf8[i + j]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (byte(utf8[i + j]) & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra)) {  // cut short: one '?' for the broken sequence
            out += '?';
            // Skips the lead and the continuation bytes that were good, but not the byte that
            // broke the sequence, which is read again as a lead: E2 82 41 gives "?A".
            i += j;
            continue;
        }
        // Overlong forms are malformed too.
        const bool overlong =
            (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        // C1 81 would decode to 0x41, yet it gives '?' and not "A", so a character is accepted in
        // its shortest form alone.
        out += overlong ? '?' : fromUnicode(cp);
        i += j;
    }
    return out;
}

}  // namespace rt
