// Parses expression text into a syntax tree.
//
// Precedence, loosest first: OR; AND; NOT and "~" (prefix); the comparisons
// = <> < > <= >=; "&" (concatenation); + and -; *, / and %; unary - and +.
// So "~A = 9 AND B < 101" is (NOT (A = 9)) AND (B < 101), and
// "A AND B OR C" is (A AND B) OR C. Keywords and function names are matched
// without regard to case. Any other operator sign ("~=", "==", "!=", "=<") is
// a syntax error.
#pragma once

#include <memory>
#include <string_view>

#include "platform/expr/Error.h"
#include "platform/expr/SyntaxTree.h"

namespace expr {

// Deepest nesting of operators, parentheses and calls accepted; deeper text is
// refused (TooComplex) so that no text can exhaust a logical thread's stack.
inline constexpr int kMaxDepth = 200;

struct ParseResult {
    std::shared_ptr<const SyntaxTree> tree;  // null when error is set
    Error error;
};

ParseResult parse(std::string_view text);

}  // namespace expr
