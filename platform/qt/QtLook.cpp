// Fonts, colours and icons (see QtLook.h).
#include "platform/qt/QtLook.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <array>
#include <utility>

#include "platform/qt/QtText.h"
#include "platform/runtime/Text.h"

namespace qthost {

QFont toQFont(const classlib::FontSpec& wanted, const QFont& base) {
    QFont font = base;
    if (!wanted.name.empty()) font.setFamily(toQt(rt::clip(wanted.name)));
    if (wanted.size > 0) font.setPointSize(wanted.size);
    const int weight = wanted.style & 0xFFF;
    if (weight >= 100 && weight <= 900) font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(wanted.style & kFontItalic);
    font.setUnderline(wanted.style & kFontUnderline);
    font.setStrikeOut(wanted.style & kFontStrikeOut);
    return font;
}

classlib::FontSpec fromQFont(const QFont& font, long colour) {
    classlib::FontSpec result;
    result.name = fromQt(font.family());
    result.size = font.pointSize() > 0 ? font.pointSize() : 8;
    result.style = static_cast<int>(font.weight()) | (font.italic() ? kFontItalic : 0) |
                 (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0);
    result.colour = colour;
    return result;
}

QColor toQColor(long colour) {
    if (colour < 0) return {};
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void applyLook(QWidget& widget, const classlib::Control& control) {
    const classlib::FontSpec& wanted = control.font;
    if (!wanted.name.empty() || wanted.size > 0 || wanted.style) widget.setFont(toQFont(wanted, QApplication::font()));
    const long text = control.textColour >= 0 ? control.textColour : wanted.colour;
    if (text < 0 && control.backColour < 0) return;
    QPalette palette = widget.palette();
    if (text >= 0) {
        palette.setColor(QPalette::WindowText, toQColor(text));
        palette.setColor(QPalette::Text, toQColor(text));
        palette.setColor(QPalette::ButtonText, toQColor(text));
    }
    if (control.backColour >= 0) {
        palette.setColor(QPalette::Window, toQColor(control.backColour));
        palette.setColor(QPalette::Base, toQColor(control.backColour));
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

QIcon iconFor(const std::string& name) {
    if (name.empty()) return {};
    const QString file = toQt(name);
    if (QFileInfo::exists(file)) return QIcon(file);
    static const std::array<std::pair<const char*, QStyle::StandardPixmap>, 11> standard{{
        {"smalltik.ico", QStyle::SP_DialogApplyButton},
        {"smcross.ico", QStyle::SP_DialogNoButton},
        {"ok.ico", QStyle::SP_DialogOkButton},
        {"cancel.ico", QStyle::SP_DialogCancelButton},
        {"close.ico", QStyle::SP_DialogCloseButton},
        {"delete.ico", QStyle::SP_TrashIcon},
        {"find.ico", QStyle::SP_FileDialogContentsView},
        {"print.ico", QStyle::SP_FileDialogDetailedView},
        {"select.ico", QStyle::SP_DialogApplyButton},
        {"insert.ico", QStyle::SP_FileDialogNewFolder},
        {"lookup.ico", QStyle::SP_FileDialogContentsView},
    }};
    std::string key = rt::lower(rt::clip(name));
    if (!key.empty() && key[0] == '~') key.erase(0, 1);
    for (const auto& [known, pixmap] : standard)
        if (key == known) return QApplication::style()->standardIcon(pixmap);
    return {};
}

}  // namespace qthost
