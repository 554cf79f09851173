// Data-version comparison.
#include "shared/DataVersion.h"

#include <string>
#include <vector>

#include "platform/runtime/Text.h"

namespace shared {
namespace {

// "4.0e" -> {4, 0, 'E'}: the dotted numbers and a final letter (0 when none).
std::optional<std::pair<std::vector<long>, char>> parse(std::string_view text) {
    const std::string version = rt::upper(rt::clipView(text));
    std::vector<long> numbers;
    char letter = 0;
    std::size_t at = 0;
    while (at < version.size()) {
        std::size_t end = at;
        while (end < version.size() && version[end] >= '0' && version[end] <= '9') ++end;
        // Each pass must start on a digit, so a leading letter, a sign or two dots in a row make
        // the text no version.
        if (end == at) return std::nullopt;
        numbers.push_back(std::stol(version.substr(at, end - at)));
        at = end;
        if (at == version.size()) break;
        if (version[at] == '.') {
            ++at;
            continue;
        }
        if (version[at] >= 'A' && version[at] <= 'Z' && at + 1 == version.size()) {
            letter = version[at];
            break;
        }
        return std::nullopt;
    }
    // Blank text never enters the loop and ends here without a number.
    if (numbers.empty()) return std::nullopt;
    return std::pair{numbers, letter};
}

}  // namespace

std::optional<int> compareDataVersions(std::string_view stored, std::string_view program) {
    const auto a = parse(stored);
    const auto b = parse(program);
    if (!a || !b) return std::nullopt;
    std::vector<long> left = a->first, right = b->first;
    // The shorter list is filled with zeros, because a vector that is a prefix of another compares
    // as less: "4" would otherwise rank below "4.0".
    left.resize(std::max(left.size(), right.size()));
    right.resize(left.size());
    // Parts compare as numbers, so 4.10 is newer than 4.9.
    if (left != right) return left < right ? -1 : 1;
    // Reached only with equal numbers. No letter is 0 and sorts before 'A', so "4.0" is older than
    // "4.0e".
    if (a->second != b->second) return a->second < b->second ? -1 : 1;
    return 0;
}

}  // namespace shared
