// Values of the run-time expression language and their conversions.
#include "platform/expr/Value.h"

#include <cmath>

#include "platform/runtime/Text.h"

namespace expr {

// Only the member that matches kind_ is set here and in the factories below; the others keep their
// defaults, so a caller checks kind() before reading a raw value.
Value Value::integer(std::int64_t value) noexcept {
    Value v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    return v;
}

Value Value::decimal(const rt::Decimal& value) noexcept {
    Value v;
    v.kind_ = Kind::Decimal;
    v.decimal_ = value;
    return v;
}

Value Value::real(double value) noexcept {
    Value v;
    v.kind_ = Kind::Real;
    v.real_ = value;
    return v;
}

Value Value::text(std::string value) {
    Value v;
    v.kind_ = Kind::Text;
    v.owned_ = true;
    v.storage_ = std::move(value);
    // The view is taken after the move, so it points at v's own storage_ and not at the
    // parameter's bytes.
    v.text_ = v.storage_;
    return v;
}

// owned_ stays false, and copies of the result go on viewing the same outside bytes until own() is
// called on them.
Value Value::borrowedText(std::string_view value) noexcept {
    Value v;
    v.kind_ = Kind::Text;
    v.text_ = value;
    return v;
}

// Copies text_ as it stands. For an owned text that view still points into the other value's
// storage_, so adopt() and take() must point it at their own afterwards.
void Value::copyScalars(const Value& other) noexcept {
    kind_ = other.kind_;
    owned_ = other.owned_;
    integer_ = other.integer_;
    real_ = other.real_;
    decimal_ = other.decimal_;
    text_ = other.text_;
}

void Value::adopt(const Value& other) {
    copyScalars(other);
    if (owned_) {
        storage_ = other.storage_;
        text_ = storage_;
    }
}

void Value::take(Value&& other) noexcept {
    copyScalars(other);
    if (owned_) {
        storage_ = std::move(other.storage_);
        text_ = storage_;  // a short string moves by copy: the view must follow it
    }
}

Value::Value(const Value& other) {
    adopt(other);
}

Value::Value(Value&& other) noexcept {
    take(std::move(other));
}

Value& Value::operator=(const Value& other) {
    if (this != &other) adopt(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) take(std::move(other));
    return *this;
}

// Numbers and texts already owned are left alone. The bytes are copied before text_ is moved over
// to them, since text_ is the source of the copy.
void Value::own() {
    if (kind_ != Kind::Text || owned_) return;
    storage_.assign(text_);
    text_ = storage_;
    owned_ = true;
}

std::string Value::toText() const {
    switch (kind_) {
        case Kind::Integer:
            return std::to_string(integer_);
        case Kind::Decimal:
            return decimal_.toString();
        case Kind::Real:
            if (!std::isfinite(real_)) return "0";
            return rt::Decimal(real_).toString();
        case Kind::Text:
            break;
    }
    return std::string(text_);
}

rt::Decimal Value::toDecimal() const noexcept {
    switch (kind_) {
        case Kind::Integer:
            return rt::Decimal(integer_);
        case Kind::Decimal:
            return decimal_;
        case Kind::Real:
            return std::isfinite(real_) ? rt::Decimal(real_) : rt::Decimal();
        case Kind::Text:
            break;
    }
    return rt::Decimal::fromText(text_);
}

double Value::toDouble() const noexcept {
    switch (kind_) {
        case Kind::Integer:
            return static_cast<double>(integer_);
        case Kind::Decimal:
            return decimal_.toDouble();
        case Kind::Real:
            return real_;
        case Kind::Text:
            break;
    }
    // Goes through Decimal so that a text gives the same number here as in toDecimal().
    return rt::Decimal::fromText(text_).toDouble();
}

// A number keeps its kind, so Integer 7 stays Integer, while the text "12.5" becomes a Decimal.
// copyScalars() is enough here because a number has no storage_ to bring along.
Value Value::toNumber() const noexcept {
    if (kind_ != Kind::Text) {
        Value v;
        v.copyScalars(*this);
        return v;
    }
    return decimal(rt::Decimal::fromText(text_));
}

bool Value::isTrue() const noexcept {
    switch (kind_) {
        case Kind::Integer:
            return integer_ != 0;
        case Kind::Decimal:
            return !decimal_.isZero();
        case Kind::Real:
            return real_ != 0;
        case Kind::Text:
            break;
    }
    // Only blankness counts for a text: "0" is true, although the number 0 is false.
    return !rt::clipView(text_).empty();
}

bool Value::isNumeric() const noexcept {
    return kind_ != Kind::Text || rt::isNumeric(text_);
}

}  // namespace expr
