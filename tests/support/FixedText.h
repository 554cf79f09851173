// Fixed-width text fields of a record image as the tests fill and read them:
// blank-padded to the field's width, read back without trailing blanks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace testsupport {

inline void setText(char* field, std::size_t width, std::string_view text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

inline std::string text(const char* field, std::size_t width) {
    std::string s(field, width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace testsupport
