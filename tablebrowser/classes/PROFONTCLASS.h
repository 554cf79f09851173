// PROFONTCLASS: gives one window of the table browser a font of the user's
// choice and works out every control's place and size under it in proportion
// to the font's character cell, so a larger font keeps the layout. The font
// is handed in by the caller (the browse window passes its own to its
// secondary windows) or kept per window name in the named settings
// "font_" + name, saved whenever it changes and when the window closes.
//
// Every figure starts from what INIT recorded, so changing the font again and
// again never piles up rounding. The window model places controls in dialog
// units, which follow the font, so the host shows the worked-out pixel
// places without the model's units being rewritten.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Window.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"

namespace tablebrowser {

struct LISTSTYLEQTYPE {
    std::string OLDFONTNAME;  // 80
    std::int32_t OLDFONTSIZE = 0;
};

struct LISTCOLUMNQTYPE {
    std::int32_t COLUMNNO = 0;
    std::int32_t OLDWIDTH = 0;
    std::int32_t NEWWIDTH = 0;
};

struct FONTCONTROLQTYPE {
    std::int32_t FEQ = 0;
    std::int32_t CONTROLTYPE = 0;
    std::string OLDFONTNAME;
    std::int32_t OLDFONTSIZE = 0;
    std::int32_t OLDXPOS = 0, OLDYPOS = 0, OLDWIDTH = 0, OLDHEIGHT = 0, OLDLINEHEIGHT = 0;
    std::int32_t NEWXPOS = 0, NEWYPOS = 0, NEWWIDTH = 0, NEWHEIGHT = 0, NEWLINEHEIGHT = 0;
    std::vector<LISTCOLUMNQTYPE> LISTCOLUMNQ;  // list-type controls only
    std::vector<LISTSTYLEQTYPE> LISTSTYLEQ;
};

class PROFONTCLASS {
  public:
    PROFONTCLASS() = default;
    // Saves the font when it is kept in the settings.
    virtual ~PROFONTCLASS();
    PROFONTCLASS(const PROFONTCLASS&) = delete;
    PROFONTCLASS& operator=(const PROFONTCLASS&) = delete;

    // Pixel size of a 100 x 100 dialog-unit cell in the window's current font.
    virtual void GETSTANDARDDIMENSIONS(std::int32_t& width, std::int32_t& height);
    // Records the layout, then applies the given font, or the one kept for
    // `windowName` (the layout font when none is kept yet).
    virtual void INIT(classlib::Window& window, std::string_view windowName = {},
                      std::string_view fontName = {}, std::int32_t fontSize = 0);
    virtual void KILL() {}
    // The list's styles 1..255 up to the first without a font name.
    virtual void SAVELISTSTYLES(std::int32_t feq, std::vector<LISTSTYLEQTYPE>& queue);
    // "Select new font" (refused while the window is maximised).
    virtual void SELECT();
    virtual void SET(std::string_view fontName, std::int32_t fontSize);
    virtual void VIEWPROPERTIES();

    bool DEBUGON = false;
    std::string DEFAULTFONTNAME;
    std::int32_t DEFAULTFONTSIZE = 0;
    std::string FONTNAME;
    std::int32_t FONTSIZE = 0;
    classlib::Window* THEWINDOW = nullptr;
    std::vector<FONTCONTROLQTYPE> FONTCONTROLQ;
    std::int32_t PWINDOWWIDTH = 0, PWINDOWHEIGHT = 0;
    std::int32_t POLDWIDTH = 0, POLDHEIGHT = 0;
    std::int32_t PNEWWIDTH = 0, PNEWHEIGHT = 0;
    std::int32_t DUMMYFEQ = 4096;
    bool ATTRIBUTEINITIALIZED = false;

    // The settings the font is kept in: each window its own, so two open
    // windows' fonts never mix.
    const PROATTRIBUTECLASS* settings() const { return settings_.get(); }

  private:
    void showControls(const std::string& title);
    std::unique_ptr<PROATTRIBUTECLASS> settings_;
};

// List boxes, combo boxes, drop lists and drop combos.
bool isListType(classlib::ControlType type);
// The font a window shows in: its controls' where they carry one, else the
// platform's design font "MS Sans Serif" 8.
classlib::FontSpec windowFont(const classlib::Window& window);

}  // namespace tablebrowser
