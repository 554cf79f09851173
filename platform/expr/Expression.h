// EVALUATE: the value of an expression text against the names bound on the
// current logical thread, read as they are at the moment of evaluation.
//
// A text is parsed once per thread and kept; evaluating it again costs no
// parse. A comparison, NOT, AND or OR gives 1 or 0 ("1"/"0" as text); a name
// alone gives its value (text unchanged, numbers without grouping, a date or
// time as its stored number). A text that cannot be evaluated (bad syntax, an
// unknown name or function, wrong argument count) gives an empty value with an
// error code and text. Division or remainder by zero gives 0. Evaluation
// changes nothing: it reads bound storage and calls the fixed functions only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr/Binding.h"
#include "platform/expr/Error.h"
#include "platform/expr/SyntaxTree.h"
#include "platform/expr/Value.h"

namespace expr {

struct Result {
    Value value;  // owns its text
    Error error;

    bool ok() const noexcept { return !error; }
    // The value as text; empty when the evaluation failed.
    std::string text() const { return ok() ? value.toText() : std::string(); }
    // Truth in a filter: a number not zero, a text not blank; false on failure.
    bool isTrue() const noexcept { return ok() && value.isTrue(); }
    // Whether a numeric field may take the value; false on failure.
    bool isNumeric() const noexcept { return ok() && value.isNumeric(); }
};

class BindingTable;

// One expression text, parsed once, for evaluating many times (a filter over
// every row of a view, a column over every result row).
class Expression {
  public:
    Expression() = default;
    explicit Expression(std::string_view text);

    const std::string& text() const noexcept { return text_; }
    // The parsed form (null when the text is not an expression).
    const SyntaxTree* tree() const noexcept { return tree_.get(); }
    // The parse failure, if the text is not an expression.
    const Error& syntaxError() const noexcept { return syntaxError_; }
    // The failure the text has with the names bound now: its syntax error, an
    // unbound name or procedure; no error when it can be evaluated.
    Error check() const;

    Result evaluate() const;
    // Truth of the value; false when evaluation fails (the failure in *error).
    bool isTrue(Error* error = nullptr) const;

  private:
    bool resolve(Error& error) const;
    Value run() const;

    std::string text_;
    std::shared_ptr<const SyntaxTree> tree_;
    Error syntaxError_;
    // Bindings of tree_->names as last resolved, valid while the thread's
    // table and its generation are those noted here.
    mutable std::vector<const Binding*> resolved_;
    mutable const BindingTable* table_ = nullptr;
    mutable std::uint64_t generation_ = 0;
    mutable Error resolveError_;
};

// A filter run over many rows. It reports a failure once per run: a text that
// fails fails the same way on every row, so the caller asks for the failure
// to show and gets it the first time only.
class Filter {
  public:
    explicit Filter(std::string_view text) : expression_(text) {}

    // True when the row passes; false when it does not or cannot be evaluated.
    bool passes();
    // The first failure of the run, handed out once.
    std::optional<Error> takeError();
    bool failed() const noexcept { return static_cast<bool>(firstError_); }
    const Expression& expression() const noexcept { return expression_; }

  private:
    Expression expression_;
    Error firstError_;
    bool errorTaken_ = false;
};

// Evaluates a text once (through this thread's cache of parsed texts). Also
// records the outcome as the thread's last evaluation error.
Result evaluate(std::string_view text);
// The value as text, empty on failure; lastError() tells why.
std::string evaluateText(std::string_view text);
// The failure of this thread's last evaluate / evaluateText (code 0 when it succeeded).
const Error& lastError();

}  // namespace expr
