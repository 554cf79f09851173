// FORMAT and DEFORMAT of the expression language over the runtime's pictures.
#pragma once

#include <string_view>

#include "platform/expr/Value.h"

namespace expr {

// The value written with a display picture ("@d17", "@n-10.2", "@t04").
Value formatValue(const Value& value, std::string_view picture);
// The number (a date's day number, a time's hundredths) a text shows under a picture.
Value deformatText(std::string_view text, std::string_view picture);

}  // namespace expr
