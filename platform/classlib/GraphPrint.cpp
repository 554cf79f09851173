// Printing graphs together (see GraphPrint.h).
#include "platform/classlib/GraphPrint.h"

#include <utility>

namespace classlib {

namespace {
// Hands a window's graphs to one replaceable printer callback or, while none is set, notes their
// titles instead. The callback and the notes are function-local statics shared by all callers.
GraphPrinter& installed() {
    static GraphPrinter printer;
    return printer;
}
std::vector<std::string>& noted() {
    static std::vector<std::string> requests;
    return requests;
}
}  // namespace

// Returns the previous printer, so a caller can put it back later.
GraphPrinter setGraphPrinter(GraphPrinter printer) {
    return std::exchange(installed(), std::move(printer));
}

void printGraphs(Window& window, const std::vector<int>& graphs) {
    std::vector<int> shown;
    for (int graph : graphs)
        if (window.exists(graph) && window[graph].type == ControlType::Graph) shown.push_back(graph);
    if (shown.empty()) return;
    if (installed()) {
        installed()(window, shown);
        return;
    }
    std::string titles;
    // Titles "Sales" and "Costs" become "Sales | Costs", one entry per call.
    for (int graph : shown) titles += (titles.empty() ? "" : " | ") + window[graph].graph.title;
    noted().push_back(titles);
}

const std::vector<std::string>& notedGraphPrints() {
    return noted();
}

}  // namespace classlib
