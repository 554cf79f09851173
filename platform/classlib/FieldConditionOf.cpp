// The part of a filter text SQLite can test (see FieldConditionOf.h).
#include "platform/classlib/FieldConditionOf.h"

#include "platform/expr/Value.h"
#include "platform/runtime/Text.h"

namespace classlib {

namespace {

using storage::FieldCondition;

// Turns a parsed filter into a FieldCondition by walking its syntax tree from a node down. The
// result may be weaker than the filter but is never meant to be stricter: a row that fails it also
// fails the filter, while a row that passes may still fail a part that was left out. Empty means
// that nothing of the subtree could be turned into a condition.
class ConditionOf {
  public:
    ConditionOf(const expr::SyntaxTree& tree, const storage::KeyedFile& file) : tree_(tree), file_(file) {}

    // Recursive: And and Or call this again for their operands, the other operators go to one of
    // the helpers below. The index must be a valid position in the tree's nodes, as it is not
    // checked.
    std::optional<FieldCondition> operator()(std::uint32_t index) const {
        const expr::Node& node = tree_.nodes[index];
        using Op = expr::Node::Op;
        switch (node.op) {
            case Op::And:
            case Op::Or: {
                FieldCondition joined;
                joined.kind = node.op == Op::And ? FieldCondition::Kind::And : FieldCondition::Kind::Or;
                for (std::uint32_t i = 0; i < node.count; ++i) {
                    // An operand is found in two steps: first + i is a position in arguments, and
                    // the value there is the index of the node.
                    auto operand = (*this)(tree_.arguments[node.first + i]);
                    // An And may lose an operand, which only lets more rows through; an Or may
                    // not, since rows that hold by the lost operand alone would be shut out. With
                    // F(B) untranslatable, "A = 1 and F(B)" becomes A = 1, but "A = 1 or F(B)"
                    // becomes nothing.
                    if (operand)
                        joined.operands.push_back(std::move(*operand));
                    else if (node.op == Op::Or)
                        return std::nullopt;
                }
                // Reached with no operands when an And could translate none of them; an empty join
                // would be no condition at all.
                if (joined.operands.empty()) return std::nullopt;
                // A single remaining operand stands for itself, without a join around it.
                if (joined.operands.size() == 1) return std::move(joined.operands.front());
                return joined;
            }
            case Op::Equal:
                return compare(node, FieldCondition::Op::Equal, FieldCondition::Op::Equal);
            case Op::NotEqual:
                // Instring may stand on either side of the 0, so both orders are tried before the
                // plain comparison.
                if (auto found = contains(node.left, node.right)) return found;
                if (auto found = contains(node.right, node.left)) return found;
                return compare(node, FieldCondition::Op::NotEqual, FieldCondition::Op::NotEqual);
            case Op::Less:
                // Only "0 < Instring(...)" means that the text was found, so the call is taken
                // from the right; Greater below is the mirror image.
                if (auto found = contains(node.right, node.left)) return found;
                // The second operator is used when the constant comes first: "5 < Qty" is kept as
                // Qty > 5.
                return compare(node, FieldCondition::Op::Less, FieldCondition::Op::Greater);
            case Op::Greater:
                if (auto found = contains(node.left, node.right)) return found;
                return compare(node, FieldCondition::Op::Greater, FieldCondition::Op::Less);
            case Op::LessEqual:
                return compare(node, FieldCondition::Op::LessEqual, FieldCondition::Op::GreaterEqual);
            case Op::GreaterEqual:
                return compare(node, FieldCondition::Op::GreaterEqual, FieldCondition::Op::LessEqual);
            case Op::Name:
                return truthOf(node);
            case Op::Call:
                return match(node, false);
            case Op::Not: {
                const expr::Node& operand = tree_.nodes[node.left];
                // Only a Match is negated, because it is translated whole or not at all. Negating
                // an operand that lost a part would turn weaker into stricter: from "not (A = 1
                // and F(B))" it would make "not A = 1" and shut out rows where A is 1 and F(B) is
                // false.
                if (operand.op == Op::Call) return match(operand, true);
                return std::nullopt;
            }
            default:
                return std::nullopt;
        }
    }

  private:
    // field op constant, or constant op field (turned round).
    std::optional<FieldCondition> compare(const expr::Node& node, FieldCondition::Op op,
                                          FieldCondition::Op turned) const {
        const expr::Node* name = &tree_.nodes[node.left];
        const expr::Node* literal = &tree_.nodes[node.right];
        // Swapping the sides has to turn the operator as well. Two fields or two constants pass
        // through here and are refused by the next test.
        if (name->op != expr::Node::Op::Name) {
            std::swap(name, literal);
            op = turned;
        }
        if (name->op != expr::Node::Op::Name || literal->op != expr::Node::Op::Literal) return std::nullopt;
        const int field = fieldNamed(tree_.names[name->index]);
        if (field < 0) return std::nullopt;
        const expr::Value& value = tree_.literals[literal->index];
        FieldCondition comparison;
        comparison.field = field;
        comparison.op = op;
        if (value.kind() == expr::Value::Kind::Integer) {
            comparison.number = value.integerValue();
        } else if (value.isText()) {
            comparison.isText = true;
            comparison.text = std::string(value.textValue());
        } else {
            // Values that are neither integer nor text are left untranslated.
            return std::nullopt;
        }
        // The file has the last word on whether it can test this field with this operator and
        // value; each helper asks it before giving a condition out.
        if (!file_.comparable(comparison)) return std::nullopt;
        return comparison;
    }

    // "Instring('text', Upper(field), 1, 1)" (step and start 1, or left
    // out) against 0: the field's upper-cased text holds the constant (a
    // query's "Contains"). `call` is the Instring, `zero` the other side.
    std::optional<FieldCondition> contains(std::uint32_t call, std::uint32_t zero) const {
        const expr::Node& instring = tree_.nodes[call];
        const expr::Node& other = tree_.nodes[zero];
        if (instring.op != expr::Node::Op::Call || instring.function != expr::Function::Instring ||
            instring.count < 2 || !isWhole(other, 0))
            return std::nullopt;
        // Starts at the third argument, so it does nothing when step and start are left out. Any
        // other step or start would look at different places in the text than a plain "contains"
        // does.
        for (std::uint32_t i = 2; i < instring.count; ++i)
            if (!isWhole(tree_.nodes[tree_.arguments[instring.first + i]], 1)) return std::nullopt;
        const expr::Node& literal = tree_.nodes[tree_.arguments[instring.first]];
        const expr::Node& upper = tree_.nodes[tree_.arguments[instring.first + 1]];
        if (literal.op != expr::Node::Op::Literal || !tree_.literals[literal.index].isText() ||
            upper.op != expr::Node::Op::Call || upper.function != expr::Function::Upper || upper.count != 1)
            return std::nullopt;
        const expr::Node& name = tree_.nodes[tree_.arguments[upper.first]];
        if (name.op != expr::Node::Op::Name) return std::nullopt;
        FieldCondition holds;
        holds.field = fieldNamed(tree_.names[name.index]);
        if (holds.field < 0) return std::nullopt;
        holds.op = FieldCondition::Op::Contains;
        holds.isText = true;
        holds.text = std::string(tree_.literals[literal.index].textValue());
        if (!file_.comparable(holds)) return std::nullopt;
        return holds;
    }

    // MATCH(field, 'pattern') or MATCH(UPPER(field), 'pattern'), or its NOT.
    std::optional<FieldCondition> match(const expr::Node& call, bool negated) const {
        if (call.function != expr::Function::Match || call.count != 2) return std::nullopt;
        const expr::Node* name = &tree_.nodes[tree_.arguments[call.first]];
        const expr::Node& literal = tree_.nodes[tree_.arguments[call.first + 1]];
        bool upper = false;
        // Steps through Upper to the field inside it and remembers that in the flag, so both forms
        // share the checks that follow.
        if (name->op == expr::Node::Op::Call && name->function == expr::Function::Upper && name->count == 1) {
            upper = true;
            name = &tree_.nodes[tree_.arguments[name->first]];
        }
        if (name->op != expr::Node::Op::Name || literal.op != expr::Node::Op::Literal) return std::nullopt;
        const expr::Value& pattern = tree_.literals[literal.index];
        if (!pattern.isText() && pattern.kind() != expr::Value::Kind::Integer) return std::nullopt;
        FieldCondition fits;
        fits.field = fieldNamed(tree_.names[name->index]);
        if (fits.field < 0) return std::nullopt;
        fits.op = negated ? FieldCondition::Op::NoMatch : FieldCondition::Op::Match;
        fits.isText = true;
        fits.upper = upper;
        fits.text = pattern.toText();  // a number's text, as MATCH reads it
        if (!file_.comparable(fits)) return std::nullopt;
        return fits;
    }

    // True only for an integer constant of exactly this value; a text such as '0' or a calculated
    // 0 does not count.
    bool isWhole(const expr::Node& node, std::int64_t number) const {
        if (node.op != expr::Node::Op::Literal) return false;
        const expr::Value& value = tree_.literals[node.index];
        return value.kind() == expr::Value::Kind::Integer && value.integerValue() == number;
    }

    // A field alone holds when it is not blank (a string) or not 0 (a number).
    std::optional<FieldCondition> truthOf(const expr::Node& name) const {
        const int field = fieldNamed(tree_.names[name.index]);
        if (field < 0) return std::nullopt;
        FieldCondition truth;
        truth.field = field;
        // The field's declared type decides whether it is compared as text or with the number 0.
        truth.op = FieldCondition::Op::NotEqual;
        truth.isText =
            file_.declaration().fields[static_cast<std::size_t>(field)].type == storage::FieldType::String;
        truth.number = 0;
        if (!file_.comparable(truth)) return std::nullopt;
        return truth;
    }

    // Gives the 0-based position of the first field whose label matches without regard to case, or
    // -1. Only the label is upper-cased here, so the name must come in capitals already. Callers
    // test for -1 before using the result as an index.
    int fieldNamed(const std::string& upperName) const {
        const auto& fields = file_.declaration().fields;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (rt::upper(fields[f].label) == upperName) return static_cast<int>(f);
        return -1;
    }

    // Both are references, so the tree and the file must outlive this object.
    const expr::SyntaxTree& tree_;
    const storage::KeyedFile& file_;
};

}  // namespace

// Starts at the tree's root, which must be a valid node. Because parts joined by And may be
// missing from the result, it can narrow the rows down but cannot replace the filter itself.
std::optional<FieldCondition> fieldConditionOf(const expr::SyntaxTree& tree, const storage::KeyedFile& file) {
    return ConditionOf(tree, file)(tree.root);
}

}  // namespace classlib
