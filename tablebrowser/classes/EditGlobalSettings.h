// EditGlobalSettings: the window "Global Settings" over the settings every
// browse window of the table browser shares (the set "browse"): the export's
// list separator, the wildcards of columns that are not edited, the filter
// method and the edit mode (the record form or edit in place). "Save" stores
// them all and saves the set; "Cancel" stores nothing.
#pragma once

#include <cstdint>

#include "tablebrowser/classes/PROATTRIBUTECLASS.h"

namespace tablebrowser {

// The browse window's live state the window shows and changes.
struct GlobalSettingsState {
    std::int32_t filterMethod = 1;  // 1 typed expressions, 2 the query-by-example panel
    std::int32_t askProcedure = 1;  // 1 the record form, 0 edit in place
    bool separatorChanged = false;
    bool wildcardsChanged = false;
};

// True after "Save".
bool EditGlobalSettings(PROATTRIBUTECLASS& settings, GlobalSettingsState& state);

}  // namespace tablebrowser
