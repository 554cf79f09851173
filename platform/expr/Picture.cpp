// FORMAT and DEFORMAT through the runtime's pictures.
#include "platform/expr/Picture.h"

#include "platform/runtime/Picture.h"

namespace expr {

Value formatValue(const Value& value, std::string_view picture) {
    switch (value.kind()) {
        case Value::Kind::Integer:
            return Value::text(rt::format(value.integerValue(), picture));
        case Value::Kind::Decimal:
            return Value::text(rt::format(value.decimalValue(), picture));
        case Value::Kind::Real:
            return Value::text(rt::format(value.realValue(), picture));
        case Value::Kind::Text:
            break;
    }
    return Value::text(rt::format(value.textValue(), picture));
}

Value deformatText(std::string_view text, std::string_view picture) {
    // Text pictures give text back; every other picture gives a number (a
    // date's day number), which then compares numerically with a date field.
    using Kind = rt::Picture::Kind;
    const Kind kind = rt::Picture::parse(picture).kind;
    if (kind == Kind::Plain || kind == Kind::Text || kind == Kind::KeyIn)
        return Value::text(rt::deformat(text, picture));
    return Value::decimal(rt::deformatNumber(text, picture));
}

}  // namespace expr
