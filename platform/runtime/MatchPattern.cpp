// The wildcard matcher (see MatchPattern.h).
#include "platform/runtime/MatchPattern.h"

#include "platform/runtime/Text.h"

namespace rt {

bool matchPattern(std::string_view text, std::string_view pattern) noexcept {
    text = clipView(text);
    pattern = clipView(pattern);
    // Greedy with a return to the last "*": each "*" only ever moves forward,
    // so the work is at most text length times pattern length.
    std::size_t t = 0, p = 0;
    std::size_t starPattern = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starText = t;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace rt
