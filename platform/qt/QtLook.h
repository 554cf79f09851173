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
// An icon from a file name; a few of the names windows use stand for the
// desktop's own icons. Null when there is none.
QIcon iconFor(const std::string& name);

}  // namespace qthost
