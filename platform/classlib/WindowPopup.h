// Popup menus given as one text: items separated by "|", "-" a separator
// (not counted), a leading "~" a disabled item, a leading "+" a check mark, "&" before the hot key, and an
// optional "[...(file.ico)]" prefix naming the item's icon. The chosen item is
// numbered from 1 without the separators; 0 means nothing was chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace classlib {

struct PopupItem {
    std::string text;  // as shown, "&" kept
    bool separator = false;
    bool checked = false;
    bool disabled = false;  // shown, but cannot be chosen
    std::string icon;
    char hotKey = 0;  // the letter after "&", upper-cased; 0 when none
    int number = 0;   // 1-based among the items that are not separators
};

std::vector<PopupItem> parsePopup(std::string_view menu);
// The text of item `number` (without "&"), empty when there is none.
std::string popupItemText(std::string_view menu, int number);

}  // namespace classlib
