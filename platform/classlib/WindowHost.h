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

// What a graph's popup offers; the host carries each out itself.
enum class GraphCommand { Copy, SavePicture, Print, ShowLine, ShowBar, ShowPareto };
// The frame's Edit menu: acts on the entry that has the cursor.
enum class EditCommand { Cut, Copy, Paste };
// The frame's Window menu: arranges the windows inside the frame.
enum class Arrangement { Tile, Cascade, ArrangeIcons };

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
    virtual std::optional<FontSpec> fontDialog(Window& window, const std::string& title,
                                               const FontSpec& initial) = 0;

    // The busy cursor of a window went on or off (Window::setBusy).
    virtual void busyChanged(Window&, bool) {}
    // A graph's popup command (the graph's kind has already changed for ShowLine/ShowBar/ShowPareto).
    virtual void graphCommand(Window&, int, GraphCommand) {}
    virtual void editCommand(EditCommand) {}
    virtual void arrangeWindows(Arrangement) {}
    // The clipboard service: text in and out (an entry's Cut/Copy/Paste, a list's copy).
    virtual void setClipboardText(const std::string&) {}
    virtual std::string clipboardText() { return {}; }
    // The user's language ("en", "af"): the host's own dialogs and buttons follow it.
    virtual void setLanguage(const std::string&) {}
};

// The host in use (process-wide: fibers never run at the same time). Null
// when none is installed; dialogs then answer "cancelled" and popups 0.
void setWindowHost(WindowHost* host);
WindowHost* windowHost();

// Host services as procedures call them.
int popupMenu(Window& window, const std::string& menu);
std::optional<std::string> fileDialog(Window& window, const FileDialogRequest& request);
std::optional<std::string> folderDialog(Window& window, const std::string& title,
                                        const std::string& startFolder);
bool printerSetup(Window& window, const std::string& title);
std::optional<FontSpec> fontDialog(Window& window, const std::string& title, const FontSpec& initial);
// Carries out a graph's popup command; ShowLine/ShowBar/ShowPareto change the graph's kind first.
void graphCommand(Window& window, int graph, GraphCommand command);
void editCommand(EditCommand command);
void arrangeWindows(Arrangement arrangement);
void setClipboardText(const std::string& text);
std::string clipboardText();
// The user's language as a code ("en", "af"); the host is told at once and
// any host installed later is told when it is installed.
void setUserLanguage(const std::string& code);
const std::string& userLanguage();

}  // namespace classlib
