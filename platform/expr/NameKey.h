// Names are matched without regard to case ("P10Dam:Mass" is "P10DAM:MASS");
// labels are ASCII, so the key is the ASCII upper-case spelling.
#pragma once

#include <string>
#include <string_view>

namespace expr {

constexpr char asciiUpper(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string nameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = asciiUpper(c);
    return key;
}

}  // namespace expr
