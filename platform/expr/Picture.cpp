// FORMAT and DEFORMAT through the runtime's pictures.
#include "platform/expr/Picture.h"

namespace expr {

Value formatValue(const Value& value, std::string_view) { return Value::text(value.toText()); }

Value deformatText(std::string_view text, std::string_view) { return Value::decimal(rt::Decimal::fromText(text)); }

}  // namespace expr
