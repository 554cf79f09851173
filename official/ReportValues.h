// The values the official reports' controls print: a stored text clipped, a
// whole number, and nothing (a column the form leaves for the breeder).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/report/Value.h"
#include "platform/runtime/Text.h"

namespace vlk3b {

inline report::Value text(std::string_view value) {
    return report::Value{rt::clip(std::string(value))};
}
inline report::Value whole(std::int64_t value) {
    return report::Value{value};
}
inline report::Value none() {
    return report::Value{std::string()};
}

}  // namespace vlk3b
