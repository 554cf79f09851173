// The part of a condition that names only some of its names (see ImpliedCondition.h).
#include "platform/expr/ImpliedCondition.h"

#include <optional>
#include <vector>

#include "platform/expr/Compose.h"
#include "platform/expr/Expression.h"

namespace expr {

namespace {

// The names the language calls its functions by; a function missing here is
// never part of an implied condition.
constexpr std::string_view functionNames[] = {"INSTRING", "UPPER", "SUB",    "MATCH",    "INRANGE",
                                              "INLIST",   "NULL",  "FORMAT", "DEFORMAT", "LEFT"};

std::optional<std::string_view> nameOf(Function function) {
    for (std::string_view name : functionNames)
        if (const auto found = findFunction(name); found && found->function == function) return name;
    return std::nullopt;
}

const char* symbolOf(Node::Op op) {
    switch (op) {
        case Node::Op::Equal:
            return " = ";
        case Node::Op::NotEqual:
            return " <> ";
        case Node::Op::Less:
            return " < ";
        case Node::Op::Greater:
            return " > ";
        case Node::Op::LessEqual:
            return " <= ";
        case Node::Op::GreaterEqual:
            return " >= ";
        case Node::Op::Add:
            return " + ";
        case Node::Op::Subtract:
            return " - ";
        case Node::Op::Multiply:
            return " * ";
        case Node::Op::Divide:
            return " / ";
        case Node::Op::Modulo:
            return " % ";
        case Node::Op::Concatenate:
            return " & ";
        default:
            return nullptr;
    }
}

// Writes parts of a parsed text back as text, each operand that is not a
// single value, name or call in parentheses of its own.
class Parts {
  public:
    Parts(const SyntaxTree& tree, const std::function<bool(const std::string&)>& known)
        : tree_(tree), known_(known) {}

    // The part of the node that holds whenever the node holds.
    std::optional<std::string> implied(std::uint32_t index) const {
        if (auto all = whole(index)) return all;
        const Node& node = tree_.nodes[index];
        if (node.op != Node::Op::And && node.op != Node::Op::Or) return std::nullopt;
        std::vector<std::string> parts;
        for (std::uint32_t i = 0; i < node.count; ++i) {
            auto part = implied(tree_.arguments[node.first + i]);
            if (part)
                parts.push_back(std::move(*part));
            else if (node.op == Node::Op::Or)
                return std::nullopt;
        }
        if (parts.empty()) return std::nullopt;
        if (parts.size() == 1) return parts.front();
        std::string text;
        for (const std::string& part : parts) {
            if (!text.empty()) text += node.op == Node::Op::And ? " AND " : " OR ";
            text += "(" + part + ")";
        }
        return text;
    }

  private:
    // The node as text when it names known names alone.
    std::optional<std::string> whole(std::uint32_t index) const {
        const Node& node = tree_.nodes[index];
        switch (node.op) {
            case Node::Op::Literal:
                return literal(tree_.literals[node.index]);
            case Node::Op::Name: {
                const std::string& name = tree_.names[node.index];
                if (!known_(name)) return std::nullopt;
                return name;
            }
            case Node::Op::Procedure:
                return std::nullopt;
            case Node::Op::Call: {
                const auto name = nameOf(node.function);
                if (!name) return std::nullopt;
                std::string text(*name);
                text += "(";
                for (std::uint32_t i = 0; i < node.count; ++i) {
                    auto argument = whole(tree_.arguments[node.first + i]);
                    if (!argument) return std::nullopt;
                    text += (i ? ", " : "") + *argument;
                }
                return text + ")";
            }
            case Node::Op::Or:
            case Node::Op::And: {
                std::string text;
                for (std::uint32_t i = 0; i < node.count; ++i) {
                    auto operand = inner(tree_.arguments[node.first + i]);
                    if (!operand) return std::nullopt;
                    if (i) text += node.op == Node::Op::And ? " AND " : " OR ";
                    text += *operand;
                }
                return text;
            }
            case Node::Op::Not: {
                auto operand = inner(node.left);
                if (!operand) return std::nullopt;
                return "NOT " + *operand;
            }
            case Node::Op::Negate: {
                auto operand = inner(node.left);
                if (!operand) return std::nullopt;
                return "-" + *operand;
            }
            default: {
                const char* symbol = symbolOf(node.op);
                if (!symbol) return std::nullopt;
                auto left = inner(node.left);
                auto right = inner(node.right);
                if (!left || !right) return std::nullopt;
                return *left + symbol + *right;
            }
        }
    }

    // An operand: in parentheses unless it is one value, name or call.
    std::optional<std::string> inner(std::uint32_t index) const {
        auto text = whole(index);
        const Node::Op op = tree_.nodes[index].op;
        if (!text || op == Node::Op::Literal || op == Node::Op::Name || op == Node::Op::Call) return text;
        return "(" + *text + ")";
    }

    static std::optional<std::string> literal(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Integer:
                if (value.integerValue() < 0) return std::nullopt;  // the parser gives none
                return std::to_string(value.integerValue());
            case Value::Kind::Decimal: {
                const rt::Decimal& number = value.decimalValue();
                if (number < rt::Decimal()) return std::nullopt;
                // Its places kept: a result may keep the places of its operands.
                return number.toString(number.scale());
            }
            case Value::Kind::Text:
                return quoteText(value.textValue());
            default:
                return std::nullopt;
        }
    }

    const SyntaxTree& tree_;
    const std::function<bool(const std::string&)>& known_;
};

}  // namespace

std::string impliedCondition(std::string_view text, const std::function<bool(const std::string&)>& known) {
    const Expression whole(text);
    const SyntaxTree* tree = whole.tree();
    if (!tree) return {};
    const std::optional<std::string> part = Parts(*tree, known).implied(tree->root);
    // What cannot be read back (nested deeper than the language takes) tells nothing.
    if (!part || !Expression(*part).tree()) return {};
    return *part;
}

}  // namespace expr
