/*
 * Turns single column texts and codes into numbers, dates, code parts and flags, keeping no state
 * between calls. splitAnimalCode() and traitScores() both read their digits through wholeNumber(),
 * so they share its view of blanks and signs, and calfSex() takes its answer from the table in
 * sexAndClass(). Where a `bad` flag is offered it may be null, and it is cleared first, so one
 * flag can serve many calls.
 */
#include "legacy/legconv/TarnHoltValues.h"

#include <charconv>
#include <cmath>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"

namespace legconv {
namespace {

// The whole text as a whole number, blanks around it allowed.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    const std::string trimmed = rt::trim(text);
    // Blank counts as the number 0, not as a failure; callers rely on this to leave empty columns
    // unflagged.
    if (trimmed.empty()) return 0;
    std::int64_t value = 0;
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
    const char* begin = trimmed.data() + (trimmed[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, trimmed.data() + trimmed.size(), value);
    // The end must be reached too: "12A" parses as 12 but stops early, and so is no number.
    if (ec != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string codeOf(double number) {
    // Converting an infinity or a NaN to an integer is undefined, so these are caught before the
    // cast.
    if (!std::isfinite(number)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(number)));
}

std::int32_t tarnHoltDate(std::string_view text, bool* bad) {
    if (bad) *bad = false;
    const std::string trimmed = rt::trim(text);
    if (trimmed.empty()) return 0;
    int y = 0, m = 0, d = 0;
    bool digits = trimmed.size() == 8;
    for (char c : trimmed) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        std::from_chars(trimmed.data(), trimmed.data() + 4, y);
        std::from_chars(trimmed.data() + 4, trimmed.data() + 6, m);
        std::from_chars(trimmed.data() + 6, trimmed.data() + 8, d);
    }
    // The digit test comes first because y, m and d are filled only when it holds. Day numbers of
    // 0 or less are refused as well, since 0 already stands for a blank date.
    if (!digits || !rt::isValidDate(y, m, d) || rt::dayNumber(y, m, d) <= 0) {
        if (bad) *bad = true;
        return 0;
    }
    return static_cast<std::int32_t>(rt::dayNumber(y, m, d));
}

CodeParts splitAnimalCode(std::string_view code) {
    CodeParts parts;
    const std::string_view walked = code.substr(0, std::min<std::size_t>(code.size(), 14));
    for (std::size_t i = 0; i < walked.size(); ++i) {
        if (rt::isAsciiLetter(walked[i])) {
            // Letters after the fourth are passed over without ending the text part: "ABCDE12"
            // gives ABCD and 12.
            if (parts.text.size() < 4) parts.text += walked[i];
            continue;
        }
        const auto value = wholeNumber(walked.substr(i));
        // The rest must be a number as a whole and fit 32 bits: "KR12B" gives KR and 0, not 12.
        parts.number = value && *value > 0 && *value <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(*value) : 0;
        break;
    }
    return parts;
}

SexAndClass sexAndClass(int code) {
    // In each row the last two values are opposites: a code counted as a bull gets no departed
    // record.
    switch (code) {
        case 1: return {1, 4, 1000, false, true};
        case 2:
        case 3: return {1, 1, 1001, false, true};
        case 4: return {2, 5, 1010, true, false};
        case 5: return {3, 3, 1010, false, true};
        case 6: return {2, 2, 1011, true, false};
        case 7:
        case 8: return {2, 2, 1010, true, false};
        default: return {0, std::nullopt, std::nullopt, false, true};
    }
}

std::uint16_t calfSex(int code) {
    return sexAndClass(code).sex;
}

std::array<std::uint16_t, 10> traitScores(std::string_view column, std::array<bool, 10>* bad) {
    std::array<std::uint16_t, 10> scores{};
    if (bad) bad->fill(false);
    for (std::size_t t = 0; t < 10; ++t) {
        const std::size_t at = 2 * t;
        // Past the end of a short column the pair is empty, which scores 0 without a flag: "0712"
        // gives 7, 12 and eight zeros. The test also keeps substr() from throwing.
        const std::string_view pair = at < column.size() ? column.substr(at, 2) : std::string_view();
        const auto value = wholeNumber(pair);
        if (value && *value >= 0) {
            scores[t] = static_cast<std::uint16_t>(*value);
        } else if (bad) {
            (*bad)[t] = true;
        }
    }
    return scores;
}

int renumbered(int code) {
    // The change cannot be undone from its result, as 1 and 2 both give 1.
    return code >= 2 && code <= 5 ? code - 1 : code;
}

bool takesPartInPerformanceTesting(std::string_view mark) {
    const std::string clipped = rt::clip(mark);
    // find() looks for the mark as a piece of "YJ", so "JY" does not count; an empty mark would be
    // found at 0 and is ruled out first.
    return !clipped.empty() && std::string_view("YJ").find(clipped) != std::string_view::npos;
}

}  // namespace legconv
