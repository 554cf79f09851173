// Composing condition text from values a user typed. A value goes into the
// text only as a quoted literal (its quotes doubled) or as a checked number,
// so no value can end a literal early and change what the condition says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace expr {

// 'text' with every single quote doubled: evaluates back to exactly text.
std::string quoteText(std::string_view text);

// The number as the condition should hold it (blanks trimmed), or nothing when
// the text is not a plain number (optional sign, digits, at most one point).
std::optional<std::string> numberLiteral(std::string_view text);

}  // namespace expr
