// Recursive-descent parser of the run-time expression language.
#include "platform/expr/Parser.h"

#include <algorithm>
#include <charconv>

#include "platform/expr/Lexer.h"
#include "platform/expr/NameKey.h"

namespace expr {

namespace {

// Expression text becomes a tree of nodes that refer to each other, to literals and to names by
// index. Each precedence level is a method that calls the next tighter one, from OR down to single
// values, and looks at one token of lookahead. Children are stored before their parents, so a
// parent can work out its depth from theirs. The first failure is thrown and turned into a result
// at the parse entry point, so a partly built tree is not handed out.
bool isKeyword(const Token& token, std::string_view keyword) noexcept {
    if (token.type != Token::Type::Name || token.text.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (asciiUpper(token.text[i]) != keyword[i]) return false;
    return true;
}

// Whole digits an exact decimal holds; a longer number would be silently capped.
constexpr std::size_t kMaxWholeDigits = 38;

// Carries a failure from any depth of the recursion straight to parse(), which catches it; callers
// of parse() see a result instead.
struct SyntaxFailure {
    Error error;
};

// Serves one text and one run(). Between methods, current_ is the first token not yet consumed,
// and each parse method leaves it just after what it took.
class Parser {
  public:
    explicit Parser(std::string_view text) : lexer_(text) {
        tree_ = std::make_shared<SyntaxTree>();
        tree_->source = std::string(text);
        // Loads the first token, which run() tests before anything else.
        advance();
    }

    std::shared_ptr<const SyntaxTree> run() {
        if (current_.type == Token::Type::End) fail("the expression is empty", "die uitdrukking is leeg");
        tree_->root = parseOr();
        // Without this test "A B" would be accepted as the name A and the rest ignored.
        if (current_.type != Token::Type::End) unexpected();
        return tree_;
    }

  private:
    void advance() { current_ = lexer_.next(); }

    [[noreturn]] void fail(const std::string& what, const std::string& afrikaans, int code = BadSyntax) {
        const bool complex = code == TooComplex;
        throw SyntaxFailure{
            Error{code, (complex ? "Expression too complex: " : "Bad expression syntax: ") + what,
                  (complex ? "Uitdrukking te ingewikkeld: " : "Foutiewe uitdrukking: ") + afrikaans}};
    }
    // An End token has no text to quote, so it gets its own wording. For "A = )" the message names
    // ")" at position 5.
    [[noreturn]] void unexpected() {
        if (current_.type == Token::Type::End)
            fail("unexpected end of the expression", "onverwagte einde van die uitdrukking");
        const std::string position = std::to_string(current_.position);
        fail("unexpected \"" + current_.text + "\" at position " + position,
             "onverwagte \"" + current_.text + "\" by posisie " + position);
    }

    // Guards the parser's own recursion (parentheses, prefix operators).
    struct Nesting {
        // Must be created before the recursive call it guards. When it throws, its destructor does
        // not run and the count stays raised, which has no effect because the failure ends the
        // parse.
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > kMaxDepth)
                parser_.fail("nested too deeply", "te diep genestel", TooComplex);
        }
        ~Nesting() { --parser_.nesting_; }
        Parser& parser_;
    };

    // The children must already be stored, as their heights are read from depths_. A node without
    // children gets height 1.
    std::uint32_t add(Node node, std::initializer_list<std::uint32_t> children) {
        int depth = 0;
        for (std::uint32_t child : children) depth = std::max(depth, depths_[child]);
        return push(node, depth + 1);
    }
    std::uint32_t addWithArguments(Node node, const std::vector<std::uint32_t>& operands) {
        int depth = 0;
        for (std::uint32_t child : operands) depth = std::max(depth, depths_[child]);
        // An operand's own list is complete before its parent's is appended, so each list stays
        // contiguous. For "A OR B AND C" the AND takes first 0, count 2, and the OR then takes
        // first 2, count 2.
        node.first = static_cast<std::uint32_t>(tree_->arguments.size());
        node.count = static_cast<std::uint32_t>(operands.size());
        tree_->arguments.insert(tree_->arguments.end(), operands.begin(), operands.end());
        return push(node, depth + 1);
    }
    std::uint32_t push(const Node& node, int depth) {
        // Nesting does not see this case: a long "1 + 1 + 1" is parsed in a loop, yet each step
        // puts the tree so far under a new node. The limit bounds the recursion of code that walks
        // the tree.
        if (depth > kMaxDepth) fail("nested too deeply", "te diep genestel", TooComplex);
        tree_->nodes.push_back(node);
        // Kept in step with nodes, so that one index serves both.
        depths_.push_back(depth);
        return static_cast<std::uint32_t>(tree_->nodes.size() - 1);
    }
    std::uint32_t binary(Node::Op op, std::uint32_t left, std::uint32_t right) {
        Node node;
        node.op = op;
        node.left = left;
        node.right = right;
        return add(node, {left, right});
    }
    std::uint32_t literal(Value value) {
        Node node;
        node.op = Node::Op::Literal;
        node.index = static_cast<std::uint32_t>(tree_->literals.size());
        tree_->literals.push_back(std::move(value));
        return add(node, {});
    }
    // Gives each distinct name one entry, whatever its case: "Loc:X" and "LOC:x" share an index.
    // Procedure names go into the same list.
    std::uint32_t nameIndex(const std::string& label) {
        const std::string key = nameKey(label);
        auto& names = tree_->names;
        const auto found = std::find(names.begin(), names.end(), key);
        if (found != names.end()) return static_cast<std::uint32_t>(found - names.begin());
        names.push_back(key);
        return static_cast<std::uint32_t>(names.size() - 1);
    }

    // Serves both levels: an OR takes AND junctions as operands, an AND takes NOT expressions. The
    // operands of a chain become one flat node, so "A AND B AND C" has count 3 and adds one level
    // of depth however long it grows.
    std::uint32_t parseJunction(Node::Op op, std::string_view keyword) {
        const bool isOr = op == Node::Op::Or;
        std::vector<std::uint32_t> operands{isOr ? parseJunction(Node::Op::And, "AND") : parseNot()};
        while (isKeyword(current_, keyword)) {
            advance();
            operands.push_back(isOr ? parseJunction(Node::Op::And, "AND") : parseNot());
        }
        // A lone operand is passed up as it is, so a text without AND or OR gets no junction
        // nodes.
        if (operands.size() == 1) return operands.front();
        Node node;
        node.op = op;
        return addWithArguments(node, operands);
    }
    std::uint32_t parseOr() { return parseJunction(Node::Op::Or, "OR"); }

    // NOT binds looser than a comparison: "NOT A = 1" negates the whole comparison. It is not
    // accepted as a right operand, so "A = NOT B" fails in parsePrimary.
    std::uint32_t parseNot() {
        if (current_.type == Token::Type::Tilde || isKeyword(current_, "NOT")) {
            Nesting nesting(*this);
            advance();
            Node node;
            node.op = Node::Op::Not;
            node.left = parseNot();
            return add(node, {node.left});
        }
        return parseComparison();
    }

    // Comparisons chain from the left, each result becoming the next left side: 5 > 3 > 1 is (5 >
    // 3) > 1, thus 1 > 1, which gives 0.
    std::uint32_t parseComparison() {
        std::uint32_t left = parseConcatenation();
        for (;;) {
            Node::Op op;
            switch (current_.type) {
                case Token::Type::Equal:
                    op = Node::Op::Equal;
                    break;
                case Token::Type::NotEqual:
                    op = Node::Op::NotEqual;
                    break;
                case Token::Type::Less:
                    op = Node::Op::Less;
                    break;
                case Token::Type::Greater:
                    op = Node::Op::Greater;
                    break;
                case Token::Type::LessEqual:
                    op = Node::Op::LessEqual;
                    break;
                case Token::Type::GreaterEqual:
                    op = Node::Op::GreaterEqual;
                    break;
                default:
                    return left;
            }
            advance();
            left = binary(op, left, parseConcatenation());
        }
    }

    // Looser than arithmetic, so 'A' & 1 + 2 joins 'A' with the sum 3.
    std::uint32_t parseConcatenation() {
        std::uint32_t left = parseAdditive();
        while (current_.type == Token::Type::Concatenate) {
            advance();
            left = binary(Node::Op::Concatenate, left, parseAdditive());
        }
        return left;
    }

    // The loop groups from the left: 10 - 3 - 2 is (10 - 3) - 2, which gives 5. Recursing on the
    // right side would give 9.
    std::uint32_t parseAdditive() {
        std::uint32_t left = parseTerm();
        while (current_.type == Token::Type::Plus || current_.type == Token::Type::Minus) {
            const Node::Op op = current_.type == Token::Type::Plus ? Node::Op::Add : Node::Op::Subtract;
            advance();
            left = binary(op, left, parseTerm());
        }
        return left;
    }

    // The three operators share one level and group from the left, so 7 % 4 * 2 is 3 * 2 = 6.
    std::uint32_t parseTerm() {
        std::uint32_t left = parseUnary();
        for (;;) {
            Node::Op op;
            switch (current_.type) {
                case Token::Type::Times:
                    op = Node::Op::Multiply;
                    break;
                case Token::Type::Divide:
                    op = Node::Op::Divide;
                    break;
                case Token::Type::Modulo:
                    op = Node::Op::Modulo;
                    break;
                default:
                    return left;
            }
            advance();
            left = binary(op, left, parseUnary());
        }
    }

    // A sign binds tighter than any two-sided operator and may be repeated. A plus leaves no node;
    // a minus becomes a Negate node, so number literals themselves are not negative.
    std::uint32_t parseUnary() {
        if (current_.type == Token::Type::Minus || current_.type == Token::Type::Plus) {
            Nesting nesting(*this);
            const bool negate = current_.type == Token::Type::Minus;
            advance();
            const std::uint32_t operand = parseUnary();
            if (!negate) return operand;
            Node node;
            node.op = Node::Op::Negate;
            node.left = operand;
            return add(node, {operand});
        }
        return parsePrimary();
    }

    std::uint32_t parsePrimary() {
        switch (current_.type) {
            case Token::Type::Number: {
                // The value must be built before advance(), which overwrites the token it is read
                // from.
                Value value = numberLiteral(current_.text);
                advance();
                return literal(std::move(value));
            }
            case Token::Type::Text:
            case Token::Type::Picture: {
                // A picture becomes an ordinary text literal. Its text can be moved out because
                // advance() replaces the token next.
                Value value = Value::text(std::move(current_.text));
                advance();
                return literal(std::move(value));
            }
            case Token::Type::LeftParen: {
                // Parentheses leave no node behind, so the depth test in push() cannot count them;
                // this guard alone bounds a long run of "(".
                Nesting nesting(*this);
                advance();
                const std::uint32_t inner = parseOr();
                expect(Token::Type::RightParen);
                return inner;
            }
            case Token::Type::Name:
                // The keywords are reserved in any case; otherwise "A AND OR" would read OR as a
                // name.
                if (isKeyword(current_, "AND") || isKeyword(current_, "OR") || isKeyword(current_, "NOT"))
                    unexpected();
                return parseNameOrCall();
            default:
                unexpected();
        }
    }

    std::uint32_t parseNameOrCall() {
        // Copied because the token after it decides between a name and a call. A function name
        // without "(" is a plain name.
        const Token name = current_;
        advance();
        Node node;
        if (current_.type != Token::Type::LeftParen) {
            node.op = Node::Op::Name;
            node.index = nameIndex(name.text);
            return add(node, {});
        }
        Nesting nesting(*this);
        advance();
        std::vector<std::uint32_t> operands;
        // An empty list is accepted here, so a procedure may be called as P(). A trailing comma is
        // not: in "P(1,)" parseOr meets the ")" and fails.
        if (current_.type != Token::Type::RightParen) {
            operands.push_back(parseOr());
            while (current_.type == Token::Type::Comma) {
                advance();
                operands.push_back(parseOr());
            }
        }
        expect(Token::Type::RightParen);
        // The fixed functions are looked up first, so a bound procedure of the same name is not
        // reached by a call.
        if (const auto info = findFunction(name.text)) {
            // callFunction relies on this test and does not repeat it. SUB(A, 1) fails here,
            // having 2 operands where at least 3 are needed.
            if (operands.size() < info->minArguments || operands.size() > info->maxArguments)
                throw SyntaxFailure{Error{WrongArguments,
                                          "Wrong number of arguments for " + nameKey(name.text),
                                          "Verkeerde aantal argumente vir " + nameKey(name.text)}};
            node.op = Node::Op::Call;
            node.function = info->function;
        } else {
            node.op = Node::Op::Procedure;  // resolved against the bound procedures when evaluated
            node.index = nameIndex(name.text);
        }
        return addWithArguments(node, operands);
    }

    Value numberLiteral(std::string digits) {
        if (digits.front() == '.') digits.insert(0, 1, '0');
        // "5." becomes "5" and so counts as an integer below, while ".5" has become "0.5" and
        // stays a decimal.
        if (digits.back() == '.') digits.pop_back();
        // Any 18 digits fit in 64 bits, so the conversion cannot overflow. Leading zeros count
        // toward the 18; a longer number goes on as a decimal.
        if (digits.find('.') == std::string::npos && digits.size() <= 18) {
            std::int64_t whole = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), whole);
            return Value::integer(whole);
        }
        // The min turns "not found" into the length, so the comparison below also works for a
        // number without a point or with zeros alone.
        const std::size_t leading = std::min(digits.find_first_not_of('0'), digits.size());
        const std::size_t whole = std::min(digits.find('.'), digits.size());
        rt::Decimal decimal;
        // Leading zeros do not count: 39 nines give whole 39 > 0 + 38 and fail, while one zero and
        // 38 nines give 39 > 1 + 38, which is false, and go on to the decimal parse.
        if (whole > leading + kMaxWholeDigits || !rt::Decimal::parse(digits, decimal))
            fail("the number " + digits + " has too many digits",
                 "die getal " + digits + " het te veel syfers");
        return Value::decimal(decimal);
    }

    void expect(Token::Type type) {
        if (current_.type != type) unexpected();
        advance();
    }

    Lexer lexer_;
    Token current_;
    std::shared_ptr<SyntaxTree> tree_;
    std::vector<int> depths_;  // per node: the height of its subtree
    // Levels of recursion now open, counted apart from depths_, which measures the finished tree.
    int nesting_ = 0;
};

}  // namespace

// Gives either a tree with an empty error or a null tree with the failure. Other exceptions, such
// as running out of memory, pass through to the caller.
ParseResult parse(std::string_view text) {
    try {
        Parser parser(text);
        return {parser.run(), {}};
    } catch (const SyntaxFailure& failure) {
        return {nullptr, failure.error};
    }
}

}  // namespace expr
