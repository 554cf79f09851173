// Access strings: one place per named right of a procedure, '1' granted and
// '0' not; place 1 is the right to run the procedure at all. A procedure has
// at most 251 places, and its right names are written as one text with "|"
// between the names ("Access" followed by 250 "|" names one right in 251 places).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace login {

inline constexpr std::size_t kAccessPlaces = 251;

bool isValidAccessString(std::string_view access);
// The access string widened with '0' to all 251 places.
std::string fullWidth(std::string_view access);
// Every right granted: what a supervisor has.
std::string allGranted();

// Throws std::invalid_argument when the text names more than 251 places.
std::vector<std::string> rightNamesFromText(std::string_view text);
std::string rightNamesText(std::span<const std::string> names);

}  // namespace login
