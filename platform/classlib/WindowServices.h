// The services every window uses on opening and closing that belong to other
// parts of the system: the error object's procedure name, the translator,
// the font adapter, window positions in the settings object, and the
// styling object. The window manager calls them at the points the opening
// and closing order fixes; whoever provides one installs it here. Until then
// each is a no-op.
#pragma once

#include <functional>
#include <string>

#include "platform/classlib/Window.h"

namespace rt {
class ErrorClass;
class IniClass;
}

namespace classlib {

// The styling object (`ThisMakeover`): kinds 1 lists and pickers, 2 forms,
// 4 table browser, 8 reports.
class Makeover {
public:
    virtual ~Makeover() = default;
    virtual void SetWindow(Window& window, int kind) = 0;
    // Colours a sheet; returns the tab to select.
    virtual int SheetColor(Window& window, int kind, int tab, int sheet) = 0;
    virtual void Refresh(Window& window, int kind) = 0;
    // Sees every event before the window's own handling.
    virtual void TakeEvent(Window& window, int kind) = 0;
};

// The font adapter (`ANYFONT`) as windows call it.
class FontAdapter {
public:
    virtual ~FontAdapter() = default;
    virtual void SetWindow(Window& window, const FontSpec& font, bool keepPositions) = 0;
    virtual void SetListStyles(Window& window) = 0;
    // Returns the window to its designed-font size.
    virtual void Kill(Window& window) = 0;
    // Sees every event of a window it adapted (the font refresh event among them).
    virtual void TakeEvent(Window&) {}
};

struct WindowServices {
    // Sets the error object's procedure name; returns the previous one.
    std::function<std::string(const std::string& procedure)> enterProcedure;
    std::function<void(const std::string& previous)> leaveProcedure;
    // Translates the window's texts (library, procedure, structure, last control).
    std::function<void(Window& window, const std::string& procedure)> translate;
    // A text a window shows after it was translated (a popup item, a status
    // text), in the user's language.
    std::function<std::string(const std::string& procedure, const std::string& text)> translateText;
    // A window's size and place, kept in `settings` under `section` (see positionSettings).
    std::function<void(Window& window, const std::string& section, rt::IniClass& settings)> restorePosition;
    std::function<void(Window& window, const std::string& section, rt::IniClass& settings)> storePosition;
    Makeover* makeover = nullptr;        // ThisMakeover
    FontAdapter* fontAdapter = nullptr;  // applied unless a window opts out
    FontSpec font;                       // the user's font settings
    bool fontAdapterDisabled = false;    // AnyFont:Disable
    rt::ErrorClass* errors = nullptr;    // the program's error object
    // The settings object in use: lists keep their header sort in it
    // (section = procedure name). Null: nothing is remembered.
    rt::IniClass* settings = nullptr;
};

// Process-wide (fibers never run at the same time).
WindowServices& windowServices();

// The settings object a window of `procedure` keeps its place in: the one in
// use of the library that registered the procedure (its own "<library>.INI"
// until its INIT adopted the program's), else the program's (`settings`
// above); null when there is neither.
rt::IniClass* positionSettings(const std::string& procedure);

// The program's error object, or a standard one while none is installed.
rt::ErrorClass& errorObject();

// A procedure's text in the user's language through translateText; the text itself without one.
std::string translateText(const std::string& procedure, const std::string& text);

// What a declared procedure without a window of its own does: message 30
// ("Procedure not defined") naming it, the key code of the calling thread's
// newest window cleared, and GlobalResponse Cancelled.
void procedureNotDefined(const std::string& procedure);

}  // namespace classlib
