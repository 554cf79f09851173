// Text functions over single-byte Windows-1252 strings. Every stored and
// displayed text of the system is such a byte string (one character = one
// byte, so field widths and column positions stay exact); conversion to and
// from UTF-8 happens only at the edges (Qt, file names, exports that ask for it).
//
// Positions are 1-based as the procedures count them; 0 means "not found".
// Comparisons are by byte (code page) order with trailing blanks never
// significant; the no-case forms compare the Windows-1252 upper-case bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// --- comparison -------------------------------------------------------------

// The text without its trailing blanks.
constexpr std::string_view clipView(std::string_view text) noexcept {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// <0, 0, >0 as a sorts before, equal to, after b: the shorter text is taken as
// padded with blanks, then bytes compare as unsigned codes.
constexpr int compareText(std::string_view a, std::string_view b) noexcept {
    a = clipView(a);
    b = clipView(b);
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // What is left of the longer one is compared against blanks; clipped, it
    // ends in a non-blank, but it may start with bytes below a blank.
    std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
    const int sign = a.size() > n ? 1 : -1;
    for (char c : rest) {
        const auto cc = static_cast<unsigned char>(c);
        if (cc != ' ') return cc > ' ' ? sign : -sign;
    }
    return 0;
}
constexpr bool equalText(std::string_view a, std::string_view b) noexcept {
    return compareText(a, b) == 0;
}

// The same over Windows-1252 upper-case forms.
int compareNoCase(std::string_view a, std::string_view b) noexcept;
inline bool equalNoCase(std::string_view a, std::string_view b) noexcept {
    return compareNoCase(a, b) == 0;
}

// --- case -------------------------------------------------------------------

char upperChar(char c) noexcept;
char lowerChar(char c) noexcept;
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// A Windows-1252 letter: A-Z, a-z and the accented letters (Š Œ Ž š œ ž Ÿ ª µ º
// À-ÿ except × and ÷).
bool isLetter(char c) noexcept;
bool isAsciiLetter(char c) noexcept;
bool isDigit(char c) noexcept;

// First letter of every word upper case (a word starts the text or follows a
// blank); the other letters stay as typed unless lowerRest.
std::string capitalizeWords(std::string_view text, bool lowerRest = false);

// --- shape ------------------------------------------------------------------

// Trailing blanks removed.
std::string clip(std::string_view text);
// Leading blanks removed (moved to the end when a width is kept).
std::string left(std::string_view text);
std::string left(std::string_view text, std::size_t width);
// Trailing blanks moved to the front, keeping the width.
std::string right(std::string_view text, std::size_t width);
// Both ends trimmed of blanks.
std::string trim(std::string_view text);
// The text cut or blank padded to width.
std::string pad(std::string_view text, std::size_t width);
// Leading and trailing blanks, tabs, CR and LF removed.
std::string trimWhitespace(std::string_view text);

// Characters start .. start+length-1 (1-based). A start before 1 counts from
// the end (-2 = the last two characters); what lies outside the text is dropped.
std::string sub(std::string_view text, long start, long length);
// Same, to the end of the text.
std::string sub(std::string_view text, long start);

// The first position from start (1-based), moving in steps of step, where
// needle occurs in text; 0 when it does not. A step below 1 is taken as 1.
std::size_t instring(std::string_view needle, std::string_view text, long step = 1, long start = 1);
// The first position (1-based) from start of needle, comparing without regard to case; 0 when absent.
std::size_t instringNoCase(std::string_view needle, std::string_view text, long start = 1);

inline std::size_t len(std::string_view text) noexcept {
    return text.size();
}

// The pattern repeated to exactly length characters (ALL).
std::string all(std::string_view pattern, std::size_t length);
std::string all(char c, std::size_t length);

// Blanks, an optional sign, digits with at most one "." and blanks: a number
// as a user types it. Empty or blank text is not numeric.
bool isNumeric(std::string_view text) noexcept;

// --- encodings --------------------------------------------------------------

// Windows-1252 to UTF-8; the five unassigned codes (81 8D 8F 90 9D) map to
// the C1 controls of the same number, as the Windows converter does.
std::string toUtf8(std::string_view cp1252);
// UTF-8 to Windows-1252; characters the code page lacks, and malformed
// sequences, become '?'.
std::string fromUtf8(std::string_view utf8);
// The Unicode code point of a Windows-1252 byte.
char32_t toUnicode(char c) noexcept;
// The Windows-1252 byte of a code point, or '?' when the code page lacks it.
char fromUnicode(char32_t codePoint) noexcept;

}  // namespace rt
