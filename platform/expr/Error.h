// The failures of expression evaluation: a code and a text, as the platform's
// error code and error text report them, and the same text in Afrikaans for a
// message shown to a user who works in Afrikaans. Code 0 means no failure.
#pragma once

#include <string>

namespace expr {

enum ErrorCode : int {
    NoError = 0,
    BadSyntax = 800,        // the text is not an expression of the language
    UnknownName = 801,      // a name that is not bound on this thread
    UnknownFunction = 802,  // a function outside the fixed list
    WrongArguments = 803,   // a function called with too few or too many arguments
    TooComplex = 804,       // nesting beyond what the evaluator accepts
};

struct Error {
    int code = NoError;
    std::string text;
    std::string afrikaansText;

    explicit operator bool() const noexcept { return code != NoError; }
    const std::string& textIn(bool afrikaans) const noexcept { return afrikaans ? afrikaansText : text; }
    friend bool operator==(const Error&, const Error&) = default;
};

}  // namespace expr
