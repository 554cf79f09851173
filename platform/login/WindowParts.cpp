/*
 * Adds the shared controls to a window and wipes typed passwords from them again. addEntry returns
 * the control number that wipe later needs to reach the entry's screen text. applyFont sets only
 * the controls that exist when it runs, so it has to follow the calls that add them.
 */
#include "platform/login/WindowParts.h"

#include "platform/login/UserRules.h"

#include <sodium.h>

#include <algorithm>

namespace login::windowparts {

namespace {

// Overwrites before clearing: clear() alone sets the length to 0 and leaves the characters in the
// buffer. The compiler may not drop sodium_memzero as it might a plain memset.
void zero(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

}  // namespace

int addEntry(classlib::Window& window, std::string equate, std::string_view label, std::string& value,
             bool password, std::string picture) {
    using classlib::ControlType;
    window.add(ControlType::Prompt, equate + ":Prompt", std::string(label));
    // The prompt goes in first because it still needs equate, which this line moves away.
    const int entry = window.add(ControlType::Entry, std::move(equate));
    window[entry].picture = std::move(picture);
    if (password) {
        window[entry].password = true;
        // Room for the longest password, so typing never leaves a copy behind in a freed buffer.
        value.reserve(kPasswordMax + 1);
        // Both lambdas hold value by reference, so the caller's string has to outlive this
        // binding.
        window.setUse(entry, classlib::UseBinding::custom([&value] { return value; },
                                                          [&value](std::string_view text) {
                                                              value.assign(text);
                                                              return true;
                                                          }));
    } else {
        window.setUse(entry, classlib::UseBinding::of(value));
    }
    return entry;
}

void addMessage(classlib::Window& window, std::string_view message) {
    std::string text(message);
    std::ranges::replace(text, '|', '\n');
    const int id = window.add(classlib::ControlType::Prompt, "?Message", std::move(text));
    window.hide(id, message.empty());
}

void addButtons(classlib::WindowManager& manager, Language language) {
    using classlib::ControlType;
    manager.SetOkControl(manager.window.add(ControlType::Button, "?OK", "&OK"));
    manager.SetCancelControl(manager.window.add(ControlType::Button, "?Cancel",
                                                std::string(inLanguage(language, "&Cancel", "&Kanselleer"))));
}

void applyFont(classlib::Window& window, const FontSpec& font) {
    if (font.name.empty()) return;
    // A colour of 0 is what the set-up passes when it names none.
    const classlib::FontSpec controlFont{font.name, font.size, font.color ? font.color : -1,
                                         font.weight + font.style, font.charset};
    for (auto& control : window.controls()) control.font = controlFont;
}

void wipe(classlib::Window& window, int entry, std::string& value) {
    zero(value);
    // The entry's screen text is wiped separately from value; entry 0 or a control that no longer
    // exists skips this step.
    if (entry && window.exists(entry)) zero(window[entry].screen);
}

}  // namespace login::windowparts
