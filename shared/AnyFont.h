// The window-font adapter ANYFONT: shows a window and its controls in the
// user's font wherever they use the window's designed font, leaving alone
// what was set apart from it (a control with its own colour keeps it), and
// the menus and tool bar unless asked. The layout is kept in font units:
// every control's designed place and size (dialog units, which the hosts
// turn into pixels through the font) is recorded when the font is applied
// and put back, scaled by the width and height factors, so the whole layout
// grows or shrinks with the font; lists keep their column widths and line
// height, and their display styles follow the font change. The window keeps
// its minimum size in font units; a maximised window stays maximised, and a
// centred one can be put back on its old centre (NOWINDOWSAVE); the
// wallpaper placement is switched as AUTOWALLPAPER says. KILL puts the window
// back in its designed font and layout, the size it has in that font.
//
// The user's font settings (AnyFont:*) are read from and saved to the
// settings object or a named INI file. GETREG and PUTREG keep what the old
// platform kept in the Windows registry in an INI-format file instead (the
// registry store, in the user's configuration folder).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/WindowServices.h"
#include "platform/runtime/IniClass.h"

namespace shared {

class ANYFONT {
  public:
    struct Omit {
        bool noResize = false;
        bool noFontChange = false;
    };
    struct ColumnWidth {
        int width = 0;
        int group = 0;       // 1-based group of the column, 0 none
        int groupWidth = 0;  // kept for groups that carry one
    };
    // One recorded control (0: the window itself).
    struct ControlEntry {
        int CTRL = 0;
        int XPOS = 0, YPOS = 0, WIDTH = 0, HEIGHT = 0;
        int LINEHEIGHT = 0;
        int MINWIDTH = -1, MINHEIGHT = -1;  // the window's minimum size; -1 for controls
        std::vector<ColumnWidth> COLWIDTH;  // lists and combos
        bool NORESIZE = false;
        bool NOFONTCHANGE = false;
        classlib::FontSpec font;                 // the designed font
        std::vector<classlib::ListStyle> styles;  // the designed display styles
    };

    void ENABLE() { AFDISABLE = false; }
    void DISABLE() { AFDISABLE = true; }
    // Applies the font: an empty name or a value of -1 keeps the designed one.
    // Unless keepPositions, every recorded control goes back to its designed
    // place (times the factors); sizes and list columns likewise.
    void SETWINDOW(classlib::Window& window, const classlib::FontSpec& font, bool keepPositions = false,
                   const std::map<int, Omit>& omit = {});
    // Display styles 1 .. MAXSTYLE of every recorded list follow the font change.
    void SETLISTSTYLES(classlib::Window& window);
    // Puts the window back in its designed font and layout (only after SETWINDOW applied one).
    void KILL(classlib::Window& window);
    // REFRESH (which is KILL) when the window's current event is REFRESHEVENT.
    void TAKEEVENT(classlib::Window& window);
    void REFRESH(classlib::Window& window) { KILL(window); }
    void TRACE(const std::string& text) const;
    // True when the adapter's trace category is switched on (KOVANTRA_TRACE=anyfont).
    static bool tracing();

    // The registry operations over the registry store. Roots are the old
    // platform's numbers (0x80000001 the current user ...); value types 1, 2
    // and 7 are texts, 3 bytes, 4 and 5 32-bit numbers. GETREG gives the
    // value as text (a number in decimal), "0" when the key or value is not
    // there or of another type; PUTREG gives 0, or an error code when the
    // store could not be written (13: the type is not one of these).
    std::string GETREG(std::int64_t root, std::string_view key, std::string_view valueName) const;
    long PUTREG(std::int64_t root, std::string_view key, std::string_view valueName, std::string_view data,
                long valueType) const;

    bool AFDISABLE = false;
    bool INITED = false;
    bool PRESERVETOOLBAR = true;
    bool PRESERVEMENUBAR = true;
    int REFRESHEVENT = 2127;
    // 0x7A16 or 0x7A17 switch that wallpaper placement of the window on
    // (classlib::Prop), 0x7CEC switches both off, 0 leaves them.
    long AUTOWALLPAPER = 0;
    // A centred window goes back on its old centre after the font change.
    bool NOWINDOWSAVE = false;
    int MAXSTYLE = 20;
    double _WIDTHFACTOR = 1.0;
    double _HEIGHTFACTOR = 1.0;
    std::string REGISTRYFOLDER;  // for callers; the class does not use it
    struct {
        int X = 0, Y = 0;
    } _WINPOS;  // the window's place in pixels before the change
    struct {
        int W = 0, H = 0;
    } _WINSIZE;
    bool _MAX = false;           // the window was maximised
    classlib::FontSpec OLDFONT;  // the window's designed font
    classlib::FontSpec NEWFONT;
    std::vector<ControlEntry> _CTRLQ;

  private:
    bool preserved(const classlib::Window& window, const classlib::Control& control) const;
    void saveControl(const classlib::Window& window, const classlib::Control& control,
                     const std::map<int, Omit>& omit);
    void restoreControl(classlib::Window& window, const ControlEntry& entry, bool keepPositions);
    void restoreWindow(classlib::Window& window, const ControlEntry& entry);
    void setWallpaperPlacement(classlib::Window& window) const;
    void setControlListStyles(classlib::Window& window, const ControlEntry& entry);
};

// The adapter the windows reach through their services: one ANYFONT per open window.
class WindowFontAdapter : public classlib::FontAdapter {
  public:
    void SetWindow(classlib::Window& window, const classlib::FontSpec& font, bool keepPositions) override;
    void SetListStyles(classlib::Window& window) override;
    void Kill(classlib::Window& window) override;
    void TakeEvent(classlib::Window& window) override;

  private:
    std::map<const classlib::Window*, ANYFONT> adapters_;
};

// The registry store: "registry.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME or ~/.config, then "kovantra"), unless set otherwise.
std::string registryStoreFile();
void setRegistryStoreFile(std::string file);  // empty: the default again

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
