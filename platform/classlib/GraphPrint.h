// Printing several graphs of a window together on one page, one under
// another. The host on screen installs the printer that does it (the print
// dialog, then the page); without one each request is only noted, which is
// what tests read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/Window.h"

namespace classlib {

using GraphPrinter = std::function<void(Window&, const std::vector<int>&)>;

// Installs the printer (empty: none); returns the one it replaces.
GraphPrinter setGraphPrinter(GraphPrinter printer);
// Prints the window's graphs `graphs`, in that order, together on one page;
// controls that are not graphs of the window are left out.
void printGraphs(Window& window, const std::vector<int>& graphs);
// The requests made while no printer was installed, oldest first: the
// graphs' titles joined by " | ".
const std::vector<std::string>& notedGraphPrints();

}  // namespace classlib
