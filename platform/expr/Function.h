// The fixed list of functions an expression may call. None of them reads or
// writes anything but its arguments: no file, setting, program or procedure is
// reachable from expression text, which comes from shared, user-editable data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/expr/Value.h"

namespace expr {

enum class Function : std::uint8_t {
    Instring,  // INSTRING(sub, text [, step [, start]]): position of sub, 0 when absent
    Upper,     // UPPER(text)
    Sub,       // SUB(text, start, length): 1-based slice
    Match,     // MATCH(text, pattern): "*" any run, "?" any one character
    InRange,   // INRANGE(x, low, high)
    InList,    // INLIST(x, v1, ..., vn): position of x among the v, 0 when absent
    Null,      // NULL(x): always 0, record buffers hold no nulls
    Format,    // FORMAT(value, picture)
    Deformat,  // DEFORMAT(text, picture)
    Left,      // LEFT(text): leading blanks moved to the end
};

struct FunctionInfo {
    Function function;
    std::uint8_t minArguments;
    std::uint8_t maxArguments;  // 255: no limit
};

// The function of that name (any case), if it is one of the list.
std::optional<FunctionInfo> findFunction(std::string_view name) noexcept;

// Calls a function with arguments already checked against its counts.
Value callFunction(Function function, std::span<const Value> arguments);

// -1, 0, 1 as a sorts before, equals, after b: numerically when either side is
// a number (a text side taken as a number), else as texts (byte order,
// trailing blanks not significant, case significant).
int compareValues(const Value& a, const Value& b) noexcept;

// Wildcard match of a whole text: "*" any run of characters, "?" any one;
// trailing blanks of both are not significant.
bool matchPattern(std::string_view text, std::string_view pattern) noexcept;

}  // namespace expr
