// The Fonts command of a program's frame: the font dialog "Select Font"
// opened on the user's font settings (each one still unset taken from the
// frame's own font), the choice kept in the AnyFont settings and published to
// the windows. The caller applies it to its frame and saves it where it keeps it.
#pragma once

#include <optional>

#include "platform/classlib/Window.h"

namespace shared {

std::optional<classlib::FontSpec> chooseUserFont(classlib::Window& frame, const classlib::FontSpec& own);

}  // namespace shared
