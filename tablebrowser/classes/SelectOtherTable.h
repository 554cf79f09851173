// The browse window's two pickers: another table to open, and a key to sort by.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/Window.h"
#include "tablebrowser/classes/ZEDUZIRIDAZIVA.h"

namespace tablebrowser {

// Both show in `font`, the browse window's (none: the font chosen for them last).

// `current` is the row of the table to start on, and the chosen one after;
// the list's rows are `lineHeight` tall (0: its font's).
bool SelectOtherTable(const BrowserListQueue& tables, int& current, const classlib::FontSpec& font = {},
                      int lineHeight = 0);

struct SortKeyRow {
    std::string KEYLABEL;       // 64
    std::string KEYCOMPONENTS;  // 512, "+C10:ANIMALNUMBER, +C10:SEX"
};
// `current` is the row of the key in use (1-based), and the chosen one after.
bool SelectSortKey(const std::vector<SortKeyRow>& keys, int& current, const classlib::FontSpec& font = {});

}  // namespace tablebrowser
