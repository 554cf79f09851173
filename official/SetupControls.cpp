// The set-up windows' shared controls (see SetupControls.h).
#include "official/SetupControls.h"

#include "platform/classlib/Window.h"
#include "platform/classlib/WindowUse.h"

namespace vlk3b {

int dateEntry(classlib::Window& window, const char* equate, std::int32_t& value, const char* tip) {
    const int id = window.add(classlib::ControlType::Entry, equate);
    window.setUse(id, classlib::UseBinding::of(value));
    window[id].picture = "@d17";
    if (tip) window[id].tip = tip;
    return id;
}

int checkBox(classlib::Window& window, const char* equate, const char* text, int& value) {
    const int id = window.add(classlib::ControlType::Check, equate, text);
    window.setUse(id, classlib::UseBinding::of(value));
    // Assigned by character: g++ 12 misreads a literal assignment here (GCC bug 105329).
    window[id].trueValue.assign(1, '1');
    window[id].falseValue.assign(1, '0');
    return id;
}

}  // namespace vlk3b
