// A condition on a keyed file's own fields that SQLite can test while it
// reads the file in order: a field compared with a constant, and AND / OR of
// such conditions. The constants are bound to the statement as parameters;
// they never become part of its text.
//
// What SQLite compares must be exactly what the record would show: whole
// numbers (BYTE ... ULONG, DATE, TIME) with every comparison, and STRING
// fields for equality only (clipped, byte for byte), and a STRING field's
// upper-cased text holding a constant, as Instring(constant, Upper(field))
// finds it; and a STRING or whole-number field (a number in its plain decimal
// text), upper-cased or not, fitting a wildcard pattern or not, as the
// expression language's MATCH decides it. Anything else is not a field condition; a view keeps testing it
// itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace storage {

struct FieldCondition {
    enum class Kind : std::uint8_t { Compare, And, Or };
    enum class Op : std::uint8_t { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Contains, Match, NoMatch };

    Kind kind = Kind::Compare;
    // Compare: the declared field, the operator and the constant (field op
    // constant). Contains: the constant is not empty and ends in no blank.
    // Match, NoMatch: the constant is the pattern; `upper` matches the
    // field's upper-cased text.
    int field = 0;
    Op op = Op::Equal;
    bool isText = false;
    std::int64_t number = 0;
    std::string text;  // Windows-1252, as the record holds it
    bool upper = false;
    // And, Or: two or more conditions.
    std::vector<FieldCondition> operands;
};

}  // namespace storage
