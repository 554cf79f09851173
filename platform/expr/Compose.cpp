// Safe pieces of composed condition text.
#include "platform/expr/Compose.h"

#include "platform/runtime/Text.h"

namespace expr {

std::string quoteText(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (char c : text) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    quoted += '\'';
    return quoted;
}

std::optional<std::string> numberLiteral(std::string_view text) {
    if (!rt::isNumeric(text)) return std::nullopt;
    std::string number = rt::trim(text);
    if (number.front() == '+') number.erase(0, 1);
    // A leading "-" is the language's own negation, so "-5" reads back as -5.
    return number;
}

}  // namespace expr
