// Pieces the kit's windows share: labelled entries, the reason line, OK and
// Cancel, and wiping the copies of a typed password.
#pragma once

#include "platform/classlib/WindowManager.h"
#include "platform/login/LoginTexts.h"
#include "platform/login/LoginUi.h"

#include <string>
#include <string_view>

namespace login::windowparts {

// A prompt with an entry bound to `value`; returns the entry's number.
// A password entry shows no text and keeps exactly what was typed.
int addEntry(classlib::Window& window, std::string equate, std::string_view label, std::string& value,
             bool password = false, std::string picture = {});
// The kit's reason for asking again, hidden while there is none; "|" starts a new line.
void addMessage(classlib::Window& window, std::string_view message);
// OK and Cancel, given their roles.
void addButtons(classlib::WindowManager& manager, Language language);
// Gives every control the kit's font, when the program set one up.
void applyFont(classlib::Window& window, const FontSpec& font);
// Overwrites a password's text in the variable and in its entry.
void wipe(classlib::Window& window, int entry, std::string& value);

}  // namespace login::windowparts
