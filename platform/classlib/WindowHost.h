// What a host (the headless host in tests, the Qt host on screen) provides to
// the window layer: it is told when windows open and close, and it serves the
// dialogs a procedure asks for. Dialog calls come from the procedure's fiber;
// the host answers them (a Qt host suspends the fiber until the user has
// answered), so to the procedure they are plain calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/Window.h"

namespace classlib {

struct FileFilter {
    std::string description;  // "Comma separated values"
    std::string pattern;      // "*.csv"
};

struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;
    std::string title;
    std::vector<FileFilter> filters;
    std::string startFolder;
    std::string fileName;          // preset name (may be empty)
    std::string defaultExtension;  // appended to a saved name that has none
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void windowOpened(Window&) {}
    virtual void windowClosed(Window&) {}
    // A popup menu from its text ("Tag|Tag All|-|Untag All"); the number of the
    // chosen item, separators not counted; 0 when nothing was chosen.
    virtual int popup(Window& window, const std::string& menu) = 0;
    // The chosen file's full name; nothing when the user cancelled.
    virtual std::optional<std::string> fileDialog(Window& window, const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> folderDialog(Window& window, const std::string& title,
                                                    const std::string& startFolder) = 0;
    // True when the user confirmed the printer set-up.
    virtual bool printerSetup(Window& window, const std::string& title) = 0;
    virtual std::optional<FontSpec> fontDialog(Window& window, const std::string& title, const FontSpec& initial) = 0;
};

// The host in use (process-wide: fibers never run at the same time). Null
// when none is installed; dialogs then answer "cancelled" and popups 0.
void setWindowHost(WindowHost* host);
WindowHost* windowHost();

// Host services as procedures call them.
int popupMenu(Window& window, const std::string& menu);
std::optional<std::string> fileDialog(Window& window, const FileDialogRequest& request);
std::optional<std::string> folderDialog(Window& window, const std::string& title, const std::string& startFolder);
bool printerSetup(Window& window, const std::string& title);
std::optional<FontSpec> fontDialog(Window& window, const std::string& title, const FontSpec& initial);

}  // namespace classlib
