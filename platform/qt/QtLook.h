// How a control's font, colours and icon look in Qt: the platform's font
// description (name, size in points, weight with italic/underline/strike
// bits) and colours as 0x00BBGGRR numbers, -1 for the default.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <string>

#include "platform/classlib/Window.h"

class QWidget;

namespace qthost {

// Style bits beside the weight.
inline constexpr int kFontItalic = 0x1000;
inline constexpr int kFontUnderline = 0x2000;
inline constexpr int kFontStrikeOut = 0x4000;

QFont toQFont(const classlib::FontSpec& wanted, const QFont& base);
classlib::FontSpec fromQFont(const QFont& font, long colour);
QColor toQColor(long colour);
// Applies the control's font and colours to its widget (nothing when it has none).
void applyLook(QWidget& widget, const classlib::Control& control);
// An icon from a file name, or for one of the system's icon names
// ("~Hist.Ico", "SmallTik.Ico") an icon of the program's icon theme (Tango,
// Debian's tango-icon-theme, set by the program, never the desktop's) or one
// of Qt's standard icons. Null when there is none: the control shows its text.
QIcon iconFor(const std::string& name);
extern const char* const kIconTheme;
void useIconTheme();
// The theme's name for a system icon name ("" for a standard icon or none).
std::string themeIconName(const std::string& name);
bool hasIconMapping(const std::string& name);

}  // namespace qthost
