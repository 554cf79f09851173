// EditGlobalSettings: the window "Global Settings" over the settings every
// browse window of the table browser shares (the set "browse"): the export's
// list separator, the wildcards of columns that are not edited, the filter
// method, the edit mode (the record form or edit in place) and, from
// "Configure EIP", what editing in place does. "Save" stores them all and
// saves the set; "Cancel" stores nothing, also not what "Configure EIP" changed.
#pragma once

#include <cstdint>

#include "tablebrowser/classes/EditEIPSettings.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"

namespace tablebrowser {

// The browse window's live state the window shows and changes.
struct GlobalSettingsState {
    std::int32_t filterMethod = 1;  // 1 typed expressions, 2 the query-by-example panel
    std::int32_t askProcedure = 1;  // 1 the record form, 0 edit in place
    EIPSettings eip;                // what editing in place does
    bool separatorChanged = false;
    bool wildcardsChanged = false;
    classlib::FontSpec font;  // the browse window's (none: the font chosen for "GlobalSettings" last)
};

// True after "Save".
bool EditGlobalSettings(PROATTRIBUTECLASS& settings, GlobalSettingsState& state);

}  // namespace tablebrowser
