// A value a report control shows or a total accumulates: nothing, a
// Windows-1252 text, a whole number, a REAL, or an exact decimal. Sums and
// averages are kept as exact decimals so that DECIMAL columns add up to the
// cent.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/runtime/Decimal.h"

namespace report {

using Value = std::variant<std::monostate, std::string, std::int64_t, double, rt::Decimal>;

// The value as a decimal number (texts taken as numbers, nothing as 0).
rt::Decimal toDecimal(const Value& value);
// The value as plain text: numbers without grouping, decimals without trailing zeros.
std::string toText(const Value& value);
bool isNumber(const Value& value) noexcept;
// Numbers compare by value, texts as texts (trailing blanks not significant);
// a number and a text compare as numbers.
int compareValues(const Value& a, const Value& b);
inline bool sameValue(const Value& a, const Value& b) { return compareValues(a, b) == 0; }

}  // namespace report
