/*
 * Turns report values into decimals or text by visiting the variant with one overload per
 * alternative, and compares them on top of those two conversions. A double goes through
 * rt::Decimal even for its text, so both conversions start from the same decimal.
 */
#include "platform/report/Value.h"

#include "platform/runtime/Text.h"

namespace report {

rt::Decimal toDecimal(const Value& value) {
    struct {
        rt::Decimal operator()(std::monostate) const { return {}; }
        rt::Decimal operator()(const std::string& v) const { return rt::Decimal::fromText(v); }
        rt::Decimal operator()(std::int64_t v) const { return rt::Decimal(v); }
        rt::Decimal operator()(double v) const { return rt::Decimal(v); }
        rt::Decimal operator()(const rt::Decimal& v) const { return v; }
    } visitor;
    return std::visit(visitor, value);
}

std::string toText(const Value& value) {
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return rt::Decimal(v).toString(); }
        std::string operator()(const rt::Decimal& v) const { return v.toString(); }
    } visitor;
    return std::visit(visitor, value);
}

bool isNumber(const Value& value) noexcept {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value) ||
           std::holds_alternative<rt::Decimal>(value);
}

int compareValues(const Value& a, const Value& b) {
    // One number is enough to take both sides through toDecimal: an empty value against the whole
    // number 0 gives 0, equal, but against a text it is compared as an empty string.
    if (isNumber(a) || isNumber(b)) {
        const auto order = toDecimal(a) <=> toDecimal(b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    return rt::compareText(toText(a), toText(b));
}

}  // namespace report
