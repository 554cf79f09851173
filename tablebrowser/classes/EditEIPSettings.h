// The edit-in-place settings of the table browser: the six values of the set
// "browse" ("TabAction", "EnterAction", "ArrowAction", "FocusLossAction",
// "EIPInsert", "DeleteAction"), read defensively (the file is outside input)
// and edited in the window "Edit-In-Place Settings".
#pragma once

#include <cstdint>

#include "platform/classlib/BrowseEditActions.h"
#include "platform/classlib/Window.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"

namespace tablebrowser {

struct EIPSettings {
    std::int32_t tabAction = 0;
    std::int32_t enterAction = 0;
    std::int32_t arrowAction = 24;
    std::int32_t focusLossAction = 0;
    std::int32_t eipInsert = 0;     // 9 before, 0 after, 10 append
    std::int32_t deleteAction = 1;  // 1 always, 4 prompted, 2 never
};

// The stored values: an action byte keeps only its bits (an unknown save
// action is the default; "retain column" only on the arrow action), an
// unknown insertion point or delete action takes the default.
EIPSettings readEIPSettings(const PROATTRIBUTECLASS& settings);
// The six values SET in the order the window stores them (not saved).
void storeEIPSettings(PROATTRIBUTECLASS& settings, const EIPSettings& values);
// What a browse list acts on.
void applyEIPSettings(classlib::BrowseEditActions& actions, const EIPSettings& values);

// The window "Edit-In-Place Settings" over a copy of the values; "Close" puts
// the copy back. It shows in `font`, the browse window's (none: the font
// chosen for "GlobalSettings" last).
void EditEIPSettings(EIPSettings& values, const classlib::FontSpec& font = {});

}  // namespace tablebrowser
