// Cell kinds of a browse list's in-place editing beyond the plain text entry,
// set on a list after it is built and before its window runs:
// - check-box cells: the list column shows icon 1 of the list's icon table
//   (an "I" column of the format) while its value is not 0, never as text;
//   in place Space or a click toggles the value between 1 and 0, and typed
//   text is ignored;
// - cells whose picture the row chooses (a value typed in the picture of the
//   row's own field): shown formatted, typed text read back through it and
//   refused when it is no value of it, with a hook told of each refusal;
// - drop-list cells: the cell is edited by choosing one of a list of items
//   in a drop list over it (no typing); Tab, Shift+Tab, Enter and Esc leave
//   it as they leave an entry, the arrows move in the items.
// A window whose lists both edit in place gives each its own cell editor.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/ViewSource.h"

namespace classlib {

class BrowseList;

namespace Prop {
// On a list's cell editor: the number of the list it edits (hosts put it over that list's cell).
inline constexpr int EditInPlaceOf = 0x7D02;
}  // namespace Prop

// The items of a drop-list cell: the text shown and the value stored.
using DropItems = std::vector<std::pair<std::string, std::string>>;

struct BrowseCells {
    std::set<int> checkColumns;  // 1-based list columns
    // The picture of a cell for a row; empty: the column's entry picture or its own.
    std::function<std::string(int column, const ViewRow& row)> picture;
    // Told when a typed text is no value of the cell's picture (the text stays in the cell).
    std::function<void(int column)> refused;
    // Drop-list cells by 1-based list column: the items, asked for each time the cell is edited.
    std::map<int, std::function<DropItems()>> dropLists;
    // The equate of the list's cell editor (empty: "?EditInPlace", shared by
    // the window's lists); its drop-list cells are edited in the drop list
    // named the same + "Drop".
    std::string editor;
};

// The cell kinds of `list`; a list starts with none.
BrowseCells& browseCells(const BrowseList& list);

}  // namespace classlib
