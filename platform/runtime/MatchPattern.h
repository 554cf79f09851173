// Whether a text fits a wildcard pattern: "*" any run of characters, "?" any
// one character, everything else itself (case counts). Trailing blanks of
// both are left out first, as a fixed-width field pads them. The one matcher
// of the program: expressions and the storage layer's condition on a file's
// records both use it, so a record SQLite picks is one the expression picks.
#pragma once

#include <string_view>

namespace rt {

bool matchPattern(std::string_view text, std::string_view pattern) noexcept;

}  // namespace rt
