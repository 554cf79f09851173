// The host's services as procedures call them (see WindowHost.h): with no
// host installed, dialogs answer "cancelled" and popups 0.
#include "platform/classlib/WindowHost.h"

namespace classlib {

// Passes requests for dialogs, menus, graphs, editing and the clipboard on to the installed host
// and gives a neutral answer when there is none. Two calls also do work of their own: the file
// dialog completes a saved name, and the graph command changes the graph's kind before the host
// hears of it. The user's language is the one piece of state kept here, so it can be set and read
// without a host.
int popupMenu(Window& window, const std::string& menu) {
    return windowHost() ? windowHost()->popup(window, menu) : 0;
}
std::optional<std::string> fileDialog(Window& window, const FileDialogRequest& request) {
    if (!windowHost()) return std::nullopt;
    auto name = windowHost()->fileDialog(window, request);
    // A saved name without an extension gets the default one.
    if (name && request.kind == FileDialogRequest::Kind::Save && !request.defaultExtension.empty()) {
        // A dot counts as an extension only when it stands after the last slash. With "csv" as the
        // default, "C:\data.v2\report" becomes "C:\data.v2\report.csv", while "report.txt" keeps
        // its name.
        const auto slash = name->find_last_of("/\\");
        const auto dot = name->find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
            std::string ext = request.defaultExtension;
            // The default may be given as "csv" or ".csv". Reading its first character relies on
            // the check above that it is not empty.
            if (ext[0] != '.') ext.insert(0, ".");
            *name += ext;
        }
    }
    return name;
}
std::optional<std::string> folderDialog(Window& window, const std::string& title,
                                        const std::string& startFolder) {
    return windowHost() ? windowHost()->folderDialog(window, title, startFolder) : std::nullopt;
}
bool printerSetup(Window& window, const std::string& title) {
    return windowHost() ? windowHost()->printerSetup(window, title) : false;
}
std::optional<FontSpec> fontDialog(Window& window, const std::string& title, const FontSpec& initial) {
    return windowHost() ? windowHost()->fontDialog(window, title, initial) : std::nullopt;
}

void graphCommand(Window& window, int graph, GraphCommand command) {
    if (!window.exists(graph)) return;
    GraphKind kind = window[graph].graph.kind;
    switch (command) {
        case GraphCommand::ShowLine:
            kind = GraphKind::Line;
            break;
        case GraphCommand::ShowBar:
            kind = GraphKind::Bar;
            break;
        case GraphCommand::ShowPareto:
            kind = GraphKind::Pareto;
            break;
        default:
            break;
    }
    // The data is copied and set again only when the kind differs; ShowBar on a bar graph leaves
    // the window alone and still reaches the host.
    if (kind != window[graph].graph.kind) {
        GraphData data = window[graph].graph;
        data.kind = kind;
        window.setGraph(graph, std::move(data));
    }
    if (windowHost()) windowHost()->graphCommand(window, graph, command);
}

void editCommand(EditCommand command) {
    if (windowHost()) windowHost()->editCommand(command);
}

void arrangeWindows(Arrangement arrangement) {
    if (windowHost()) windowHost()->arrangeWindows(arrangement);
}

void setClipboardText(const std::string& text) {
    if (windowHost()) windowHost()->setClipboardText(text);
}

std::string clipboardText() {
    return windowHost() ? windowHost()->clipboardText() : std::string();
}

namespace {
// A static inside the function exists from the first call on, whatever the order in which other
// files' globals are set up.
std::string& languageCode() {
    static std::string code = "en";
    return code;
}
}  // namespace

void setUserLanguage(const std::string& code) {
    languageCode() = code;
    if (windowHost()) windowHost()->setLanguage(code);
}

const std::string& userLanguage() {
    return languageCode();
}

}  // namespace classlib
