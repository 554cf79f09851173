// Drop lists filled from a view: each row gives the text shown and the value
// stored (a code shown by its description). Rows come in the view's order.
#pragma once

#include "platform/classlib/ViewSource.h"
#include "platform/classlib/Window.h"

namespace classlib {

// Fills the items of a drop list or combo; returns how many. The control's
// variable is shown again afterwards (an unknown value selects nothing).
int fillDropList(Window& window, int control, ViewSource& source, int textField, int valueField,
                 int limit = 10000);

}  // namespace classlib
