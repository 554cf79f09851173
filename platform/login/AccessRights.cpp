/*
 * Checks, widens and fills access strings, and turns right names into a list and back by splitting
 * and joining at "|".
 */
#include "platform/login/AccessRights.h"

#include <algorithm>
#include <stdexcept>

namespace login {

// Short strings pass, the empty one included.
bool isValidAccessString(std::string_view access) {
    return access.size() <= kAccessPlaces &&
           std::ranges::all_of(access, [](char c) { return c == '0' || c == '1'; });
}

std::string fullWidth(std::string_view access) {
    // Cuts what is too long, then pads: "101" becomes 101 followed by 248 zeros.
    std::string result(access.substr(0, kAccessPlaces));
    result.resize(kAccessPlaces, '0');
    return result;
}

std::string allGranted() {
    return std::string(kAccessPlaces, '1');
}

// Empty names are kept so that positions hold: "A||B" gives "A", "" and "B", and an empty text
// gives one empty name.
std::vector<std::string> rightNamesFromText(std::string_view text) {
    std::vector<std::string> names;
    for (;;) {
        const auto bar = text.find('|');
        names.emplace_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    if (names.size() > kAccessPlaces) throw std::invalid_argument("more than 251 right names");
    return names;
}

std::string rightNamesText(std::span<const std::string> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += '|';
        text += names[i];
    }
    return text;
}

}  // namespace login
