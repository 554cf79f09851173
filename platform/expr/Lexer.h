// Splits expression text into tokens.
//
// Labels are letters, digits and underscores with at most one ":" between a
// prefix and a name ("C10DAM:ANIMALNUMBER", "Loc:Line"); a label ends at the
// first other character, so "C10:SEX>= 300" splits into label, ">=", number.
// Text literals are in single quotes with a doubled quote standing for one.
// A picture ("@n-10.2", "@d17") runs from its "@" to the next ",", ")" or
// blank. Blanks, tabs, carriage returns and line feeds separate tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace expr {

struct Token {
    enum class Type {
        End,
        Name,     // a label, spelled as written
        Number,   // digits with at most one "."
        Text,     // a quoted literal, quotes removed and doubled quotes undone
        Picture,  // "@..." as written
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Plus,
        Minus,
        Times,
        Divide,
        Modulo,
        Concatenate,
        Tilde,
        LeftParen,
        RightParen,
        Comma,
        Invalid,  // a character the language does not know, or an unterminated literal
    };
    Type type = Type::End;
    std::string text;
    std::size_t position = 0;  // 1-based column of the token's first character
};

class Lexer {
  public:
    explicit Lexer(std::string_view source) noexcept : source_(source) {}
    Token next();

  private:
    std::string_view source_;
    std::size_t pos_ = 0;
};

}  // namespace expr
