// The evaluator: walks a parsed tree over the current values of bound names.
#include "platform/expr/Expression.h"

#include <cmath>
#include <limits>

#include "platform/expr/ThreadState.h"

namespace expr {

namespace {

// Arithmetic over numbers: whole numbers while they stay whole and in range,
// exact decimals otherwise, reals as soon as a real takes part.
enum class Arithmetic { Add, Subtract, Multiply, Divide, Modulo };

// Turns both operands into numbers and tries the kinds in turn: real if either is real, whole if
// both are whole, decimal for the rest. Dividing by zero, or taking a remainder by zero, gives 0
// in every kind and is no error.
Value arithmetic(Arithmetic op, const Value& leftValue, const Value& rightValue) {
    const Value a = leftValue.toNumber();
    const Value b = rightValue.toNumber();
    using Kind = Value::Kind;
    if (a.kind() == Kind::Real || b.kind() == Kind::Real) {
        const double x = a.toDouble(), y = b.toDouble();
        switch (op) {
            case Arithmetic::Add:
                return Value::real(x + y);
            case Arithmetic::Subtract:
                return Value::real(x - y);
            case Arithmetic::Multiply:
                return Value::real(x * y);
            case Arithmetic::Divide:
                return Value::real(y == 0 ? 0 : x / y);
            case Arithmetic::Modulo:
                return Value::real(y == 0 ? 0 : std::fmod(x, y));
        }
    }
    if (a.kind() == Kind::Integer && b.kind() == Kind::Integer) {
        const std::int64_t x = a.integerValue(), y = b.integerValue();
        std::int64_t r = 0;
        switch (op) {
            case Arithmetic::Add:
                // On overflow the `break` leaves only this switch, and the sum is made again as a
                // decimal further down. Subtraction and multiplication do the same.
                if (!__builtin_add_overflow(x, y, &r)) return Value::integer(r);
                break;
            case Arithmetic::Subtract:
                if (!__builtin_sub_overflow(x, y, &r)) return Value::integer(r);
                break;
            case Arithmetic::Multiply:
                if (!__builtin_mul_overflow(x, y, &r)) return Value::integer(r);
                break;
            case Arithmetic::Divide:
                if (y == 0) return Value::integer(0);
                // 6 / 3 stays whole and gives 2, while 7 / 2 leaves a remainder and goes on to
                // decimal division. A divisor of -1 is tested first, because the smallest 64-bit
                // number divided by -1 overflows, in `%` as well as in `/`; it goes to decimals
                // too.
                if (y != -1 && x % y == 0) return Value::integer(x / y);
                break;
            case Arithmetic::Modulo:
                // Every whole number has remainder 0 by -1, so answering here avoids that same
                // overflow. Otherwise the remainder takes the sign of the left operand: -7 by 3
                // gives -1.
                if (y == 0 || y == -1) return Value::integer(0);
                return Value::integer(x % y);
        }
    }
    // Reached with at least one decimal operand, or with two whole numbers whose result did not
    // fit or did not come out whole.
    const rt::Decimal x = a.toDecimal(), y = b.toDecimal();
    switch (op) {
        case Arithmetic::Add:
            return Value::decimal(x + y);
        case Arithmetic::Subtract:
            return Value::decimal(x - y);
        case Arithmetic::Multiply:
            return Value::decimal(x * y);
        case Arithmetic::Divide:
            return Value::decimal(y.isZero() ? rt::Decimal() : x / y);
        case Arithmetic::Modulo:
            if (y.isZero()) return Value::integer(0);
            // The quotient is cut to a whole number and multiplied back: for 7.5 by 2, 3.75
            // becomes 3, and 7.5 - 6 leaves 1.5.
            return Value::decimal(x - (x / y).truncated(0) * y);
    }
    return Value::integer(0);
}

Value negate(const Value& operand) {
    const Value n = operand.toNumber();
    switch (n.kind()) {
        case Value::Kind::Integer:
            if (n.integerValue() != std::numeric_limits<std::int64_t>::min())
                return Value::integer(-n.integerValue());
            // The smallest 64-bit number has no positive counterpart in 64 bits, so it is negated
            // as a decimal.
            return Value::decimal(-rt::Decimal(n.integerValue()));
        case Value::Kind::Real:
            return Value::real(-n.realValue());
        default:
            return Value::decimal(-n.toDecimal());
    }
}

// Text operands are joined byte for byte, blanks included; other kinds are first written out as
// text.
Value concatenate(const Value& a, const Value& b) {
    std::string text = a.isText() ? std::string(a.textValue()) : a.toText();
    if (b.isText())
        text += b.textValue();
    else
        text += b.toText();
    return Value::text(std::move(text));
}

// Evaluates one tree by recursion over node indexes. It holds references only, so tree and
// bindings must outlive it, and it tests no binding for null: Expression::resolve must have
// succeeded first.
class Walker {
  public:
    Walker(const SyntaxTree& tree, const std::vector<const Binding*>& bindings)
        : tree_(tree), bindings_(bindings) {}

    // May return text borrowed from the tree or from bound storage, so a caller that keeps the
    // value has to make it own its text.
    Value eval(std::uint32_t index) const {
        const Node& node = tree_.nodes[index];
        switch (node.op) {
            case Node::Op::Literal: {
                const Value& literal = tree_.literals[node.index];
                return literal.isText() ? Value::borrowedText(literal.textValue()) : literal;
            }
            case Node::Op::Name:
                return readBinding(*bindings_[node.index]);
            case Node::Op::Call:
                return callFunction(node.function, evalArguments(node));
            case Node::Op::Procedure: {
                Value result = bindings_[node.index]->procedure(evalArguments(node));
                // The result is made to own its text before evaluation goes on, so a later call
                // that changes the storage behind it cannot change this value.
                result.own();
                return result;
            }
            case Node::Op::Or:
            case Node::Op::And:
            case Node::Op::Not:
            case Node::Op::Equal:
            case Node::Op::NotEqual:
            case Node::Op::Less:
            case Node::Op::Greater:
            case Node::Op::LessEqual:
            case Node::Op::GreaterEqual:
                // Conditions are decided in `truth`, which hands every other operator back to
                // `eval`. The two sets of operators must stay disjoint, or the two methods would
                // call each other without end.
                return Value::truth(truth(index));
            case Node::Op::Negate:
                return negate(eval(node.left));
            case Node::Op::Add:
                // C++ does not fix which of two function arguments is evaluated first, so for the
                // binary operators the order in which procedures in the two operands run is open.
                return arithmetic(Arithmetic::Add, eval(node.left), eval(node.right));
            case Node::Op::Subtract:
                return arithmetic(Arithmetic::Subtract, eval(node.left), eval(node.right));
            case Node::Op::Multiply:
                return arithmetic(Arithmetic::Multiply, eval(node.left), eval(node.right));
            case Node::Op::Divide:
                return arithmetic(Arithmetic::Divide, eval(node.left), eval(node.right));
            case Node::Op::Modulo:
                return arithmetic(Arithmetic::Modulo, eval(node.left), eval(node.right));
            case Node::Op::Concatenate:
                return concatenate(eval(node.left), eval(node.right));
        }
        return Value();
    }

    // Truth of a node in a condition, without building values for the
    // conditions and comparisons on the way.
    bool truth(std::uint32_t index) const {
        const Node& node = tree_.nodes[index];
        switch (node.op) {
            // Operands are tried in order and the first true one decides, so procedures in later
            // operands are not called. And below stops in the same way at the first false one.
            case Node::Op::Or:
                for (std::uint32_t i = 0; i < node.count; ++i)
                    if (truth(tree_.arguments[node.first + i])) return true;
                return false;
            case Node::Op::And:
                for (std::uint32_t i = 0; i < node.count; ++i)
                    if (!truth(tree_.arguments[node.first + i])) return false;
                return true;
            case Node::Op::Not:
                return !truth(node.left);
            case Node::Op::Equal:
                return compare(node) == 0;
            case Node::Op::NotEqual:
                return compare(node) != 0;
            case Node::Op::Less:
                return compare(node) < 0;
            case Node::Op::Greater:
                return compare(node) > 0;
            case Node::Op::LessEqual:
                return compare(node) <= 0;
            case Node::Op::GreaterEqual:
                return compare(node) >= 0;
            default:
                return eval(index).isTrue();
        }
    }

  private:
    // Gives a negative, zero or positive result, as the comparison operators in `truth` expect.
    // The direct route needs both sides to be whole numbers: a field holding 5 against the literal
    // 7 gives -1. If either side is not, both are evaluated afresh as values.
    int compare(const Node& node) const {
        std::int64_t left = 0, right = 0;
        if (wholeNumber(node.left, left) && wholeNumber(node.right, right))
            return left < right ? -1 : left > right ? 1 : 0;
        return compareValues(eval(node.left), eval(node.right));
    }

    // The common filter compares a numeric field with a whole number: that
    // case is read straight from the buffer, without building values.
    bool wholeNumber(std::uint32_t index, std::int64_t& number) const {
        const Node& node = tree_.nodes[index];
        if (node.op == Node::Op::Literal) {
            const Value& literal = tree_.literals[node.index];
            // A decimal, real or text literal sends the comparison to compareValues.
            if (literal.kind() != Value::Kind::Integer) return false;
            number = literal.integerValue();
            return true;
        }
        if (node.op != Node::Op::Name) return false;
        const Binding& binding = *bindings_[node.index];
        return binding.kind == Binding::Kind::Field && readWholeNumber(binding, number);
    }

    // Arguments are evaluated one by one from left to right, so procedures called among them run
    // in the order written.
    std::vector<Value> evalArguments(const Node& node) const {
        std::vector<Value> values;
        values.reserve(node.count);
        for (std::uint32_t i = 0; i < node.count; ++i)
            values.push_back(eval(tree_.arguments[node.first + i]));
        return values;
    }

    const SyntaxTree& tree_;
    const std::vector<const Binding*>& bindings_;
};

}  // namespace

// Never fails on bad text: the parser's error is kept and reported by each later resolve.
Expression::Expression(std::string_view text) : text_(text) {
    const ParseResult& parsed = parseCached(text);
    tree_ = parsed.tree;
    syntaxError_ = parsed.error;
}

// Looks up the names of the tree in the current thread's table and keeps the result, so evaluating
// once per record costs two comparisons while no binding changes. True means every name and
// procedure node has a binding of the right kind.
bool Expression::resolve(Error& error) const {
    if (!tree_) {
        // No tree and no error code means there was nothing to parse, which is reported as bad
        // syntax as well.
        error = syntaxError_.code ? syntaxError_
                                  : Error{BadSyntax, "Bad expression syntax: the expression is empty",
                                          "Foutiewe uitdrukking: die uitdrukking is leeg"};
        return false;
    }
    const BindingTable& table = threadBindings();
    // Both must match, since the same expression may be evaluated under another thread's table. A
    // failure is remembered too, so an unknown name is not looked up again until a binding
    // changes.
    if (table_ == &table && generation_ == table.generation()) {
        error = resolveError_;
        return !error;
    }
    // One slot for each entry in the tree's name list; nodes refer to slots by index, so nodes
    // that share an index share one lookup.
    resolved_.assign(tree_->names.size(), nullptr);
    resolveError_ = {};
    for (std::size_t i = 0; i < tree_->names.size(); ++i) resolved_[i] = table.find(tree_->names[i]);
    for (const Node& node : tree_->nodes) {
        if (node.op != Node::Op::Name && node.op != Node::Op::Procedure) continue;
        const Binding* binding = resolved_[node.index];
        const bool isProcedure = binding && binding->kind == Binding::Kind::Procedure;
        // A procedure used as a plain name counts as unknown, and so does a variable used as a
        // call: either would send the Walker to a binding of the wrong kind.
        if (node.op == Node::Op::Name && !isProcedure && binding) continue;
        if (node.op == Node::Op::Procedure && isProcedure) continue;
        const std::string& name = tree_->names[node.index];
        resolveError_ = node.op == Node::Op::Name
                            ? Error{UnknownName, "Unknown name in expression: " + name,
                                    "Onbekende naam in uitdrukking: " + name}
                            : Error{UnknownFunction, "Unknown function in expression: " + name,
                                    "Onbekende funksie in uitdrukking: " + name};
        // Only the first failing node, in the order the tree stores them, is reported.
        break;
    }
    // Recorded after a failure as well, which is what lets the test above return the remembered
    // error.
    table_ = &table;
    generation_ = table.generation();
    error = resolveError_;
    return !error;
}

Error Expression::check() const {
    Error error;
    resolve(error);
    return error;
}

// Call only after resolve has returned true, as `tree_` and the bindings are used untested. The
// value may still borrow its text.
Value Expression::run() const {
    return Walker(*tree_, resolved_).eval(tree_->root);
}

Result Expression::evaluate() const {
    Result result;
    if (!resolve(result.error)) return result;
    result.value = run();
    // The caller may hold the result after the next record has been read into the buffer, so it
    // must not go on borrowing from there.
    result.value.own();
    return result;
}

// False means either a false condition or a failure; only `error` tells them apart. It is cleared
// on success, so an error from an earlier call does not linger.
bool Expression::isTrue(Error* error) const {
    Error failure;
    if (!resolve(failure)) {
        if (error) *error = std::move(failure);
        return false;
    }
    if (error) *error = {};
    return Walker(*tree_, resolved_).truth(tree_->root);
}

// A record whose condition cannot be evaluated does not pass. Only the first error is kept,
// however many records fail after it.
bool Filter::passes() {
    Error error;
    const bool passed = expression_.isTrue(&error);
    if (error && !firstError_) firstError_ = std::move(error);
    return passed;
}

// Hands the error out once. `firstError_` stays set afterwards, so later failures neither replace
// it nor get reported again.
std::optional<Error> Filter::takeError() {
    if (!firstError_ || errorTaken_) return std::nullopt;
    errorTaken_ = true;
    return firstError_;
}

Result evaluate(std::string_view text) {
    Result result = Expression(text).evaluate();
    // Stored on success too, so lastError speaks of the latest call and not of an earlier failure.
    threadState().lastError = result.error;
    return result;
}

// The text alone does not show a failure; the caller learns of one from lastError.
std::string evaluateText(std::string_view text) {
    return evaluate(text).text();
}

// Refers to the thread's own state, so the next evaluate on this thread changes what the reference
// shows.
const Error& lastError() {
    return threadState().lastError;
}

}  // namespace expr
