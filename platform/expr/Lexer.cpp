// Tokens of the run-time expression language.
#include "platform/expr/Lexer.h"

namespace expr {

namespace {

// Each call of next() skips blanks, picks the kind of token from the first character and moves the
// position past it, so the caller pulls tokens one at a time until it gets End. The source is only
// viewed and must outlive the lexer, while token texts are copies. Nothing is thrown: bad input
// comes back as an Invalid token for the parser to report.
bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool isLabelStart(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// A digit may continue a label or follow its colon but not begin one, so "2AB" splits into the
// number 2 and the name AB.
bool isLabelChar(char c) noexcept {
    return isLabelStart(c) || isDigit(c);
}

Token::Type operatorType(char c, char following) noexcept {
    switch (c) {
        case '=':
            return Token::Type::Equal;
        case '<':
            if (following == '>') return Token::Type::NotEqual;
            if (following == '=') return Token::Type::LessEqual;
            return Token::Type::Less;
        case '>':
            return following == '=' ? Token::Type::GreaterEqual : Token::Type::Greater;
        case '+':
            return Token::Type::Plus;
        case '-':
            return Token::Type::Minus;
        case '*':
            return Token::Type::Times;
        case '/':
            return Token::Type::Divide;
        case '%':
            return Token::Type::Modulo;
        case '&':
            return Token::Type::Concatenate;
        case '~':
            return Token::Type::Tilde;
        case '(':
            return Token::Type::LeftParen;
        case ')':
            return Token::Type::RightParen;
        case ',':
            return Token::Type::Comma;
        default:
            return Token::Type::Invalid;
    }
}

}  // namespace

Token Lexer::next() {
    while (pos_ < source_.size() && isBlank(source_[pos_])) ++pos_;
    Token token;
    // Set before the end test, so an End token also has a position, one past the last character.
    token.position = pos_ + 1;
    if (pos_ >= source_.size()) return token;

    const std::size_t start = pos_;
    const char c = source_[pos_];

    if (isLabelStart(c)) {
        while (pos_ < source_.size() && isLabelChar(source_[pos_])) ++pos_;
        // The colon is taken only when a label character follows, and only once: "A:B:C" gives the
        // name "A:B" and then an Invalid ":".
        if (pos_ + 1 < source_.size() && source_[pos_] == ':' && isLabelChar(source_[pos_ + 1])) {
            ++pos_;
            while (pos_ < source_.size() && isLabelChar(source_[pos_])) ++pos_;
        }
        token.type = Token::Type::Name;
        token.text = std::string(source_.substr(start, pos_ - start));
        return token;
    }
    // A lone "." fails this test and ends as Invalid. A second point starts a new token, so
    // "1.2.3" gives "1.2" and ".3".
    if (isDigit(c) || (c == '.' && pos_ + 1 < source_.size() && isDigit(source_[pos_ + 1]))) {
        while (pos_ < source_.size() && isDigit(source_[pos_])) ++pos_;
        if (pos_ < source_.size() && source_[pos_] == '.') {
            ++pos_;
            while (pos_ < source_.size() && isDigit(source_[pos_])) ++pos_;
        }
        token.type = Token::Type::Number;
        token.text = std::string(source_.substr(start, pos_ - start));
        return token;
    }
    if (c == '\'') {
        ++pos_;
        while (pos_ < source_.size()) {
            if (source_[pos_] == '\'') {
                // The look ahead must come before closing the literal: in 'it''s' the first inner
                // quote sees a second one, adds a single quote and skips both.
                if (pos_ + 1 < source_.size() && source_[pos_ + 1] == '\'') {
                    token.text += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                token.type = Token::Type::Text;
                return token;
            }
            token.text += source_[pos_++];
        }
        token.type = Token::Type::Invalid;  // no closing quote
        // The rest of the source is already consumed; the text is cut back to the opening quote so
        // that a message quotes just that.
        token.text = std::string(source_.substr(start, 1));
        return token;
    }
    if (c == '@') {
        while (pos_ < source_.size() && source_[pos_] != ',' && source_[pos_] != ')' &&
               !isBlank(source_[pos_]))
            ++pos_;
        token.type = Token::Type::Picture;
        token.text = std::string(source_.substr(start, pos_ - start));
        return token;
    }
    const char following = pos_ + 1 < source_.size() ? source_[pos_ + 1] : '\0';
    token.type = operatorType(c, following);
    // An Invalid character also moves the position by one, so repeated calls reach the end.
    pos_ += token.type == Token::Type::NotEqual || token.type == Token::Type::LessEqual ||
                    token.type == Token::Type::GreaterEqual
                ? 2
                : 1;
    token.text = std::string(source_.substr(start, pos_ - start));
    return token;
}

}  // namespace expr
