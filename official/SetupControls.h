// The controls the official reports' set-up windows share: date entries in
// the user's short date form and check boxes that hold 1 when ticked.
#pragma once

#include <cstdint>

namespace classlib {
class Window;
}

namespace vlk3b {

// A date entry (@d17) on `value`; `tip` when given.
int dateEntry(classlib::Window& window, const char* equate, std::int32_t& value, const char* tip = nullptr);
// A check box on `value`: 1 ticked, 0 not.
int checkBox(classlib::Window& window, const char* equate, const char* text, int& value);

}  // namespace vlk3b
