// Cell kinds of a browse list's in-place editing beyond the plain text entry,
// set on a list after it is built and before its window runs:
// - check-box cells: the list column shows icon 1 of the list's icon table
//   (an "I" column of the format) while its value is not 0, never as text;
//   in place Space or a click toggles the value between 1 and 0, and typed
//   text is ignored;
// - cells whose picture the row chooses (a value typed in the picture of the
//   row's own field): shown formatted, typed text read back through it and
//   refused when it is no value of it, with a hook told of each refusal.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/classlib/ViewSource.h"

namespace classlib {

class BrowseList;

struct BrowseCells {
    std::set<int> checkColumns;  // 1-based list columns
    // The picture of a cell for a row; empty: the column's entry picture or its own.
    std::function<std::string(int column, const ViewRow& row)> picture;
    // Told when a typed text is no value of the cell's picture (the text stays in the cell).
    std::function<void(int column)> refused;
};

// The cell kinds of `list`; a list starts with none.
BrowseCells& browseCells(const BrowseList& list);

}  // namespace classlib
