// The window-font adapter ANYFONT: shows a window and its controls in the
// user's font wherever they use the window's designed font, leaving alone
// what was set apart from it (a control with its own colour keeps it), and
// the menus and tool bar unless asked. The user's font settings (AnyFont:*)
// are read from and saved to the settings object or a named INI file.
//
// The old platform's registry operations are not offered: nothing calls them,
// and settings live in INI files here.
#pragma once

#include <map>
#include <string>

#include "platform/classlib/WindowServices.h"
#include "platform/runtime/IniClass.h"

namespace shared {

class ANYFONT {
public:
    struct Omit {
        bool noResize = false;
        bool noFontChange = false;
    };

    void ENABLE() { AFDISABLE = false; }
    void DISABLE() { AFDISABLE = true; }
    // Applies the font: an empty name or a value of -1 keeps the designed one.
    void SETWINDOW(classlib::Window& window, const classlib::FontSpec& font, bool keepPositions = false,
                   const std::map<int, Omit>& omit = {});
    void SETLISTSTYLES(classlib::Window& window);
    // Puts the window back in its designed font (only after SETWINDOW applied one).
    void KILL(classlib::Window& window);
    void TRACE(const std::string& text) const;

    bool AFDISABLE = false;
    bool INITED = false;
    bool PRESERVETOOLBAR = true;
    bool PRESERVEMENUBAR = true;
    classlib::FontSpec OLDFONT;  // the window's designed font
    classlib::FontSpec NEWFONT;

private:
    bool preserved(const classlib::Window& window, const classlib::Control& control) const;
    std::map<int, classlib::FontSpec> designed_;  // each changed control's designed font
};

// The adapter the windows reach through their services: one ANYFONT per open window.
class WindowFontAdapter : public classlib::FontAdapter {
public:
    void SetWindow(classlib::Window& window, const classlib::FontSpec& font, bool keepPositions) override;
    void SetListStyles(classlib::Window& window) override;
    void Kill(classlib::Window& window) override;

private:
    std::map<const classlib::Window*, ANYFONT> adapters_;
};

// The user's font as a font for SETWINDOW (from AnyFont:*).
classlib::FontSpec userFont();
// Reads the six font keys of section AnyFont:SaveSection from the settings
// object once (bit 4 of AnyFont:Save marks it done); missing keys leave the values.
void readFontSettings(const rt::IniClass& settings);
// Saves the five font values: bits 1 and 2 of AnyFont:Save - into the settings
// object's section AnyFont:SaveSection; bit 1 alone - into the INI file named
// AnyFont:SaveName (same section); otherwise nothing. False when a write failed.
bool saveFontSettings(rt::IniClass& settings);
// Installs the adapter for every window and passes the user's font settings on.
void installFontAdapter();
void publishFontSettings();

}  // namespace shared
