// The parsed form of an expression text. Parsed once per distinct text and
// evaluated many times, it holds nodes in one array (children before their
// parent), the literals and the names it refers to; it never changes after the
// parse, so one tree can serve every evaluation on a thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/expr/Function.h"
#include "platform/expr/Value.h"

namespace expr {

struct Node {
    enum class Op : std::uint8_t {
        Literal,    // literals[index]
        Name,       // names[index]: a bound field or variable
        Call,       // function (built in), arguments[first .. first+count)
        Procedure,  // names[index]: a bound procedure, arguments as for Call
        Or,         // arguments[first .. first+count), at least two
        And,        // as Or
        Not,
        Negate,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Add,
        Subtract,
        Multiply,
        Divide,
        Modulo,
        Concatenate,
    };
    Op op = Op::Literal;
    Function function = Function::Null;
    std::uint32_t left = 0;   // operand of a unary or binary operator
    std::uint32_t right = 0;  // second operand of a binary operator
    std::uint32_t index = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct SyntaxTree {
    std::string source;
    std::vector<Node> nodes;
    std::uint32_t root = 0;
    std::vector<Value> literals;           // texts owned here
    std::vector<std::string> names;        // upper case, each once
    std::vector<std::uint32_t> arguments;  // node indexes of call and AND/OR operands
};

}  // namespace expr
