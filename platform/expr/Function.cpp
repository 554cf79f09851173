// The functions of the expression language and the comparison of values.
#include "platform/expr/Function.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/expr/NameKey.h"
#include "platform/expr/Picture.h"
#include "platform/runtime/MatchPattern.h"
#include "platform/runtime/Text.h"

namespace expr {

namespace {

// Function names are looked up in one constant table, and the argument counts stored there are
// what the parser checks before it stores a call. callFunction then works on values already
// computed, turning each into a text or a whole number where the function needs one. INRANGE and
// INLIST decide through compareValues, so a mix of texts and numbers follows the order of its
// branches. No state is kept between calls.
constexpr std::uint8_t kUnlimited = 255;

struct NamedFunction {
    std::string_view name;
    FunctionInfo info;
};

// callFunction reads the required arguments without testing the size, so lowering a minimum here
// would let it read past the span. The names must be upper case, since findFunction folds only the
// caller's spelling.
constexpr std::array<NamedFunction, 10> kFunctions{{
    {"INSTRING", {Function::Instring, 2, 4}},
    {"UPPER", {Function::Upper, 1, 1}},
    {"SUB", {Function::Sub, 3, 3}},
    {"MATCH", {Function::Match, 2, 2}},
    {"INRANGE", {Function::InRange, 3, 3}},
    {"INLIST", {Function::InList, 2, kUnlimited}},
    {"NULL", {Function::Null, 1, 1}},
    {"FORMAT", {Function::Format, 2, 2}},
    {"DEFORMAT", {Function::Deformat, 2, 2}},
    {"LEFT", {Function::Left, 1, 1}},
}};

// A text argument: the text itself, or a number's text kept in `scratch`.
std::string_view textOf(const Value& value, std::string& scratch) {
    // The view borrows from the value or from scratch, so both must outlive it, and two arguments
    // in use together need a scratch each.
    if (value.isText()) return value.textValue();
    scratch = value.toText();
    return scratch;
}

// A whole-number argument (positions, lengths, steps), held to the range of long.
long wholeOf(const Value& value) noexcept {
    if (value.kind() == Value::Kind::Integer) return static_cast<long>(value.integerValue());
    return static_cast<long>(value.toDecimal().toInt64());
}

}  // namespace

std::optional<FunctionInfo> findFunction(std::string_view name) noexcept {
    for (const NamedFunction& entry : kFunctions) {
        // The lengths must agree first: std::equal takes its count from the name alone and would
        // run past a shorter entry.
        if (entry.name.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), entry.name.begin(),
                       [](char a, char b) { return asciiUpper(a) == b; }))
            return entry.info;
    }
    return std::nullopt;
}

int compareValues(const Value& a, const Value& b) noexcept {
    using Kind = Value::Kind;
    if (a.kind() == Kind::Integer && b.kind() == Kind::Integer)
        return a.integerValue() < b.integerValue() ? -1 : a.integerValue() > b.integerValue() ? 1 : 0;
    // Two texts are not read as numbers: '10' sorts before '9' here, while the text '10' against
    // the number 9 falls through to a numeric comparison and sorts after it.
    if (a.isText() && b.isText()) {
        const int c = rt::compareText(a.textValue(), b.textValue());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // One Real side takes both to double. The mixes left after this are compared as exact
    // decimals, so Integer 2 against Decimal 2.50 gives -1.
    if (a.kind() == Kind::Real || b.kind() == Kind::Real) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const auto order = a.toDecimal() <=> b.toDecimal();
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool matchPattern(std::string_view text, std::string_view pattern) noexcept {
    return rt::matchPattern(text, pattern);
}

Value callFunction(Function function, std::span<const Value> arguments) {
    std::string scratch, scratch2;
    switch (function) {
        case Function::Instring: {
            const std::string_view needle = textOf(arguments[0], scratch);
            const std::string_view text = textOf(arguments[1], scratch2);
            if (needle.empty()) return Value::integer(0);  // an empty "Contains" value selects nothing
            const long step = arguments.size() > 2 ? wholeOf(arguments[2]) : 1;
            const long start = arguments.size() > 3 ? wholeOf(arguments[3]) : 1;
            // An empty text ends here too, as the default start 1 is above its size 0. A start
            // below 1 passes and is raised to 1 in the call.
            if (start > static_cast<long>(text.size())) return Value::integer(0);
            return Value::integer(
                static_cast<std::int64_t>(rt::instring(needle, text, step, std::max(start, 1L))));
        }
        case Function::Upper:
            return Value::text(rt::upper(textOf(arguments[0], scratch)));
        case Function::Sub: {
            const std::string_view text = textOf(arguments[0], scratch);
            const long length = wholeOf(arguments[2]);
            if (length <= 0) return Value::text({});
            return Value::text(rt::sub(text, wholeOf(arguments[1]), length));
        }
        case Function::Match:
            return Value::truth(matchPattern(textOf(arguments[0], scratch), textOf(arguments[1], scratch2)));
        case Function::InRange:
            // Both bounds are included. With low above high no x passes: INRANGE(5, 9, 1) already
            // fails at 9 <= 5.
            return Value::truth(compareValues(arguments[1], arguments[0]) <= 0 &&
                                compareValues(arguments[0], arguments[2]) <= 0);
        case Function::InList:
            // Index 0 holds x, so i is already the 1-based position: INLIST(3, 7, 3, 3) stops at i
            // = 2 and gives 2, the first match.
            for (std::size_t i = 1; i < arguments.size(); ++i)
                if (compareValues(arguments[0], arguments[i]) == 0)
                    return Value::integer(static_cast<std::int64_t>(i));
            return Value::integer(0);
        case Function::Null:
            return Value::integer(0);
        case Function::Format:
            return formatValue(arguments[0], textOf(arguments[1], scratch));
        case Function::Deformat:
            return deformatText(textOf(arguments[0], scratch), textOf(arguments[1], scratch2));
        case Function::Left: {
            const std::string_view text = textOf(arguments[0], scratch);
            return Value::text(rt::left(text, text.size()));
        }
    }
    return Value::integer(0);
}

}  // namespace expr
