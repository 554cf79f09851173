// What a browse list does as a row edited in place is left, set on a list
// after it is built (a list starts with the defaults, which are what every
// list did before these could be chosen). Each action is one byte:
// - bits 0-2 the save action: 0 default and 1 always save the row, 2 never
//   (the row's changes are dropped), 4 prompted (the AskSave hook decides);
// - 8 "remain editing": after the row is done, editing goes on in the row
//   below (above for Up), from its first editable column;
// - 16 "retain column" (arrows only): ... in the column that was edited.
// Tab counts at the end of a row; Enter and the arrows at once. Focus loss
// (another row clicked, another control, the window closing) takes the save
// action only.
#pragma once

#include <functional>

namespace classlib {

class BrowseList;

namespace eip_action {
inline constexpr int SaveMask = 7;
inline constexpr int SaveDefault = 0;
inline constexpr int SaveAlways = 1;
inline constexpr int SaveNever = 2;
inline constexpr int SavePrompted = 4;
inline constexpr int RemainEditing = 8;
inline constexpr int RetainColumn = 16;
}  // namespace eip_action

struct BrowseEditActions {
    int tab = 0;
    int enter = 0;
    int arrow = eip_action::RemainEditing | eip_action::RetainColumn;
    int focusLoss = 0;
    // Asked when the save action is "prompted": 1 save, 2 drop the changes,
    // anything else keeps the row in editing. Without it the row is saved.
    std::function<int()> AskSave;
};

// The actions of `list`; a list starts with the defaults.
BrowseEditActions& browseEditActions(const BrowseList& list);

}  // namespace classlib
