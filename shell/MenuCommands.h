// The frame's command vocabulary: the menu bar and the toolbar with their
// texts, in design order, what each starts, and the toolbar's popups.
//
// Every menu item and toolbar control has a negative control number, counted
// down in design order from the menu bar (-1) to the last toolbar panel
// (-246); the frame dispatches by that number, and the language file keeps
// the frame's texts under it. A command whose procedure is not part of
// the program yet stays disabled, so the menus show what the program can do.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/Window.h"

namespace shell {

enum class EntryKind { Menu, Item, Separator, Toolbar, ToolButton, ToolPanel };

// What an entry does when accepted.
enum class Action {
    None,
    StartProcedure,  // starts `target` on a new logical thread
    Backup,          // runs VlkBack from the program folder
    ConvertTarnHolt, // runs Legconv from the program folder
    PrintSetup,
    Fonts,
    Exit,
    EditCut,         // the entry with the cursor, through the host's clipboard
    EditCopy,
    EditPaste,
    TileWindows,     // the frame's windows side by side
    CascadeWindows,
    ArrangeIcons,    // minimised windows along the bottom
    Standard,        // help: no help files ship, so these stay disabled
    Popup,           // a toolbar popup; `popup` says which
};

struct MenuEntry {
    int depth;  // 0 the menu bar's own menus and the toolbar; n inside a menu of depth n-1
    EntryKind kind;
    std::string_view text;     // menu text, or toolbar tooltip
    Action action = Action::None;
    std::string_view target;   // the procedure started
    std::string_view library;  // where that procedure lives
    std::string_view message;  // status-bar text
    std::string_view icon;     // toolbar icon
    int popup = 0;             // toolbar popup number 1..5
};

// The menu bar and toolbar in design order; an entry belongs to the newest
// menu before it whose depth is one less.
std::span<const MenuEntry> menuEntries();

// Control number of entry `index` of menuEntries(): the menus count down
// from the menu bar (-1), the toolbar counts back from its last panel.
int controlOf(std::size_t index);
inline constexpr int kMenuBar = -1;
inline constexpr int kLastFrameControl = -246;
// The control of "&Select a Data Set".
inline constexpr int kSelectDataSet = -3;

// A toolbar popup's text in the language (2 Afrikaans) and the procedures its
// items start, in item order (separators "-" not counted).
struct ToolbarPopup {
    std::string_view english;
    std::string_view afrikaans;
    std::span<const std::string_view> targets;
};
const ToolbarPopup& toolbarPopup(int number);

// The procedures the program can start, by name: the procedure registry the
// libraries fill at their INIT. A name without one is a command not built yet.
using Procedure = classlib::Procedure;
inline const Procedure* findProcedure(std::string_view name) {
    return classlib::findProcedure(name);
}
inline void registerProcedure(std::string_view name, Procedure procedure) {
    classlib::registerProcedure(name, std::move(procedure));
}
inline void unregisterProcedure(std::string_view name) {
    classlib::unregisterProcedure(name);
}

}  // namespace shell
