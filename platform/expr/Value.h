// A value of the run-time expression language: a whole number, an exact
// decimal, a real or a Windows-1252 text. Dates and times are whole numbers
// (day numbers, hundredths of a second since midnight plus one).
//
// Text values either own their bytes or borrow them from a record buffer or a
// syntax tree; a borrowed text is only valid while the evaluation that made it
// runs, so every Value that leaves the evaluator owns its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Decimal.h"

namespace expr {

class Value {
  public:
    enum class Kind : std::uint8_t { Integer, Decimal, Real, Text };

    Value() noexcept = default;
    static Value integer(std::int64_t value) noexcept;
    static Value decimal(const rt::Decimal& value) noexcept;
    static Value real(double value) noexcept;
    static Value text(std::string value);
    // Borrows the bytes: the caller keeps them alive while the Value is used.
    static Value borrowedText(std::string_view value) noexcept;
    static Value truth(bool value) noexcept { return integer(value ? 1 : 0); }

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() = default;

    Kind kind() const noexcept { return kind_; }
    bool isText() const noexcept { return kind_ == Kind::Text; }
    bool isNumber() const noexcept { return kind_ != Kind::Text; }

    std::int64_t integerValue() const noexcept { return integer_; }
    const rt::Decimal& decimalValue() const noexcept { return decimal_; }
    double realValue() const noexcept { return real_; }
    std::string_view textValue() const noexcept { return text_; }

    // The value as text: text unchanged, numbers without grouping or exponent,
    // trailing zero places dropped, a real as its shortest round-trip decimal.
    std::string toText() const;
    // The value as a number; a text is taken as a number (leading blanks, sign,
    // digits and one point up to the first other character; 0 when none).
    rt::Decimal toDecimal() const noexcept;
    double toDouble() const noexcept;
    // The number as a Value of a numeric kind (a text is converted as above).
    Value toNumber() const noexcept;

    // Truth in a condition: a number when it is not zero, a text when it is not blank.
    bool isTrue() const noexcept;
    // Whether the value can be stored into a numeric field: a number, or a text
    // that reads as one ("Result is not a numeric value" otherwise).
    bool isNumeric() const noexcept;

    // Makes a borrowed text owned, so the value outlives its source.
    void own();

  private:
    void copyScalars(const Value& other) noexcept;
    void adopt(const Value& other);
    void take(Value&& other) noexcept;

    Kind kind_ = Kind::Integer;
    bool owned_ = false;
    std::int64_t integer_ = 0;
    double real_ = 0;
    rt::Decimal decimal_;
    std::string_view text_;
    std::string storage_;
};

}  // namespace expr
