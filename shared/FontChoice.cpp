/*
 * Seeds the font dialog from the shared font settings, with `own` filling each unset value, and
 * stores the user's choice back before publishing it. The settings stay as they were when Disable
 * is set or the dialog is cancelled.
 */
#include "shared/FontChoice.h"

#include "platform/classlib/WindowHost.h"
#include "shared/AnyFont.h"
#include "shared/Globals.h"

namespace shared {

std::optional<classlib::FontSpec> chooseUserFont(classlib::Window& frame, const classlib::FontSpec& own) {
    AnyFontSettings& font = AnyFont();
    if (font.Disable) return std::nullopt;
    classlib::FontSpec initial;
    initial.name = font.Fontname.blank() ? own.name : font.Fontname.clipped();
    // Each value is tested by itself: a stored size of 12 with a colour of -1 opens the dialog at
    // 12 in the frame's colour.
    initial.size = font.FontSize == -1 ? own.size : static_cast<int>(font.FontSize);
    initial.colour = font.FontColor == -1 ? own.colour : font.FontColor;
    initial.style = font.FontStyle == -1 ? own.style : static_cast<int>(font.FontStyle);
    initial.charset = font.FontCharset == -1 ? own.charset : static_cast<int>(font.FontCharset);
    const auto chosen = classlib::fontDialog(frame, "Select Font", initial);
    if (!chosen) return std::nullopt;
    font.Fontname = chosen->name;
    font.FontSize = chosen->size;
    font.FontColor = chosen->colour;
    font.FontStyle = chosen->style;
    font.FontCharset = chosen->charset;
    publishFontSettings();
    return chosen;
}

}  // namespace shared
