// Fonts, colours and icons (see QtLook.h).
#include "platform/qt/QtLook.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/qt/QtText.h"
#include "platform/runtime/Text.h"

namespace qthost {

// Turns the class library's font, colour and icon descriptions into Qt objects, and reads a Qt
// font back into a description. applyLook puts fonts and colours on a widget through toQFont and
// toQColor, and leaves alone what the control does not set; a negative colour means not set. For
// icons, iconFor reduces the name to a key with iconKey, finds its row in a fixed table and gets
// the picture from the theme, from the style or from tickBox. The application's font and style are
// read on the way, so a QApplication must exist.
QFont toQFont(const classlib::FontSpec& wanted, const QFont& base) {
    QFont font = base;
    if (!wanted.name.empty()) font.setFamily(toQt(rt::clip(wanted.name)));
    if (wanted.size > 0) font.setPointSize(wanted.size);
    // The low 12 bits of the style are read as the weight: 700 gives bold. A value outside 100 to
    // 900, such as the 0 of an unset style, keeps the base font's weight.
    const int weight = wanted.style & 0xFFF;
    if (weight >= 100 && weight <= 900) font.setWeight(static_cast<QFont::Weight>(weight));
    // These three are set either way, so a style without the flag also clears what the base font
    // had; name, size and weight are inherited instead.
    font.setItalic(wanted.style & kFontItalic);
    font.setUnderline(wanted.style & kFontUnderline);
    font.setStrikeOut(wanted.style & kFontStrikeOut);
    return font;
}

classlib::FontSpec fromQFont(const QFont& font, long colour) {
    classlib::FontSpec result;
    result.name = fromQt(font.family());
    // pointSize() is -1 for a font sized in pixels; 8 is reported then, so the size is positive in
    // every case.
    result.size = font.pointSize() > 0 ? font.pointSize() : 8;
    // Packed as toQFont unpacks it: a bold italic font becomes 700 | kFontItalic.
    result.style = static_cast<int>(font.weight()) | (font.italic() ? kFontItalic : 0) |
                   (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0);
    result.colour = colour;
    return result;
}

QColor toQColor(long colour) {
    // An invalid QColor stands for "not set"; 0 is black and counts as a colour.
    if (colour < 0) return {};
    // Red is in the lowest byte, the reverse of the usual RRGGBB: 0xFF8000 gives red 0, green 128,
    // blue 255.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void applyLook(QWidget& widget, const classlib::Control& control) {
    const classlib::FontSpec& wanted = control.font;
    // Built on the application's font, not the widget's current one, so repeated calls do not add
    // up. With nothing set, the widget goes on inheriting its font.
    if (!wanted.name.empty() || wanted.size > 0 || wanted.style)
        widget.setFont(toQFont(wanted, QApplication::font()));
    // The control's own text colour wins over the one in its font.
    const long text = control.textColour >= 0 ? control.textColour : wanted.colour;
    // With neither colour given the palette is not touched, and the widget keeps following its
    // parent and the style.
    if (text < 0 && control.backColour < 0) return;
    QPalette palette = widget.palette();
    if (text >= 0) {
        // Which role draws the text depends on the widget: labels use WindowText, entries and
        // lists Text, buttons ButtonText. Setting all three covers each kind.
        palette.setColor(QPalette::WindowText, toQColor(text));
        palette.setColor(QPalette::Text, toQColor(text));
        palette.setColor(QPalette::ButtonText, toQColor(text));
    }
    if (control.backColour >= 0) {
        palette.setColor(QPalette::Window, toQColor(control.backColour));
        palette.setColor(QPalette::Base, toQColor(control.backColour));
        // A child widget does not fill its background by default, so without this a label would
        // not show the Window colour.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

const char* const kIconTheme = "Tango";

namespace {

// The system's icon names (lower case, without "~" and ".ico") and what
// stands for each: an icon of the program's theme by its freedesktop name,
// or one of Qt's standard icons. A name not listed has no picture.
struct IconName {
    // Must be written as iconKey returns it; a row with a capital letter or ".ico" would never
    // match.
    const char* name;
    const char* theme;  // null: the standard icon
    // Read only when theme is null; rows with a theme name hold kNone.
    QStyle::StandardPixmap standard;
};

// Qt's built-in values all lie below SP_CustomBase, so this and the two tick box markers cannot
// clash with a real standard icon.
constexpr QStyle::StandardPixmap kNone = QStyle::SP_CustomBase;
// A tick box as the style draws a check box, ticked or not.
constexpr auto kTicked = static_cast<QStyle::StandardPixmap>(QStyle::SP_CustomBase + 1);
constexpr auto kUnticked = static_cast<QStyle::StandardPixmap>(QStyle::SP_CustomBase + 2);

// Keep the size equal to the number of rows: one too many does not compile, but one too few leaves
// a row with a null name, which the lookups would compare with a string. The search runs from the
// top and the first match wins.
const std::array<IconName, 84> kIcons{{
    {"smalltik", nullptr, QStyle::SP_DialogApplyButton},
    {"check", nullptr, QStyle::SP_DialogApplyButton},
    {"ok", nullptr, QStyle::SP_DialogOkButton},
    {"select", nullptr, QStyle::SP_DialogApplyButton},
    {"pvselect", nullptr, QStyle::SP_DialogApplyButton},
    {"prodct_select", nullptr, QStyle::SP_DialogApplyButton},
    {"smcross", nullptr, QStyle::SP_DialogCancelButton},
    {"xsmall", nullptr, QStyle::SP_DialogCancelButton},
    {"cancel", nullptr, QStyle::SP_DialogCancelButton},
    {"pvcancel", nullptr, QStyle::SP_DialogCancelButton},
    {"close", nullptr, QStyle::SP_DialogCloseButton},
    {"pvclose", nullptr, QStyle::SP_DialogCloseButton},
    {"find", "edit-find", kNone},
    {"browsefind", "edit-find", kNone},
    {"browsefindactive", "edit-find-replace", kNone},
    {"pvsearch", "edit-find", kNone},
    {"lookup", "system-search", kNone},
    {"delete", "edit-delete", kNone},
    {"insert", "list-add", kNone},
    {"edit", "accessories-text-editor", kNone},
    {"print", "document-print", kNone},
    {"pvprint", "document-print", kNone},
    {"pvselectprinter", "printer", kNone},
    {"pvpages", "document-print-preview", kNone},
    {"pages1", "document-print-preview", kNone},
    {"pages2", "document-print-preview", kNone},
    {"pages3", "document-print-preview", kNone},
    {"pages4", "document-print-preview", kNone},
    {"pages6", "document-print-preview", kNone},
    {"pvword", "x-office-document", kNone},
    {"pvexcel", "x-office-spreadsheet", kNone},
    {"pvpdf", "text-x-generic", kNone},
    {"pvemail", "mail-message-new", kNone},
    {"pvzoomin", "list-add", kNone},
    {"pvzoomout", "list-remove", kNone},
    {"pvdrop", "go-down", kNone},
    {"vcrfirst", "go-first", kNone},
    {"vcrprior", "go-previous", kNone},
    {"vcrnext", "go-next", kNone},
    {"vcrlast", "go-last", kNone},
    {"hist", "document-properties", kNone},
    {"cic", "emblem-favorite", kNone},
    {"notcic", "emblem-unreadable", kNone},
    {"browseboxon", nullptr, kTicked},    // the table browser's tag lists
    {"browseopen", "window-new", kNone},  // the table browser's toolbar
    {"browsesort", "format-justify-left", kNone},
    {"browsefilter", "system-search", kNone},
    {"browsereset", "edit-clear", kNone},
    {"browserelated", "go-jump", kNone},
    {"browseexport", "document-save-as", kNone},
    {"browsetools", "preferences-system", kNone},
    {"browseinfo", "dialog-information", kNone},
    {"browseactive", "media-playback-start", kNone},
    {"browsepgdn", "go-down", kNone},
    {"browsefont", "preferences-desktop-font", kNone},
    {"exit", "system-log-out", kNone},
    {"browseboxoff", nullptr, kUnticked},
    {"yrminus", "go-first", kNone},
    {"yrplus", "go-last", kNone},
    {"mominus", "media-skip-backward", kNone},
    {"moplus", "media-skip-forward", kNone},
    {"up", "go-up", kNone},  // moving a row up or down a list
    {"down", "go-down", kNone},
    {"wkminus", "go-up", kNone},
    {"wkplus", "go-down", kNone},
    {"dyminus", "go-previous", kNone},
    {"dyplus", "go-next", kNone},
    {"today", "x-office-calendar", kNone},
    {"exit1", "system-log-out", kNone},
    {"onoff", "system-shutdown", kNone},
    {"file", "folder", kNone},
    {"file1", "document-open", kNone},
    {"file2", "document-new", kNone},
    {"works", "system-users", kNone},
    {"works1", "system-users", kNone},
    {"heart1", "emblem-favorite", kNone},
    {"blitz01", "weather-storm", kNone},
    {"prodct_parent", "go-up", kNone},
    {"subs", "x-office-address-book", kNone},
    {"angus", "go-home", kNone},              // the frame: the farm
    {"cow", "x-office-address-book", kNone},  // the animal register
    {"breed", "appointment-new", kNone},      // calvings, each on its date
    {"w", "accessories-calculator", kNone},   // weighings
    {"vet", "emblem-important", kNone},       // veterinary treatments
}};

QIcon tickBox(bool ticked) {
    QStyle* style = QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_IndicatorWidth);
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined; the fill also keeps the area around the box
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton box;
    box.rect = QRect(0, 0, size, size);
    // Without State_Enabled the style would draw the box greyed out.
    box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    return QIcon(pixmap);
}

// The key an icon name is looked up by: "~Hist.Ico" -> "hist".
std::string iconKey(const std::string& name) {
    // Lower case comes first so that ".ICO" passes the extension test below.
    std::string key = rt::lower(rt::clip(name));
    if (!key.empty() && key[0] == '~') key.erase(0, 1);
    // The length test keeps a name that is nothing but ".ico" from becoming an empty key.
    if (key.size() > 4 && key.ends_with(".ico")) key.resize(key.size() - 4);
    return key;
}

}  // namespace

// Returns at once while the theme is in force, so iconFor can call it before each themed icon. If
// the theme was changed elsewhere, the next call sets it again.
void useIconTheme() {
    // The program's own theme, wherever the desktop's points; looked for
    // where Debian installs icon themes, whatever the platform plugin says.
    if (QIcon::themeName() == kIconTheme) return;
    QStringList paths = QIcon::themeSearchPaths();
    // Empty parts are skipped, or they would add "/icons" at the root. With
    // "/opt/share::/usr/share" the folders added are /opt/share/icons, /usr/share/icons and
    // /usr/local/share/icons, each once, after the paths Qt already had.
    QStringList data = qEnvironmentVariable("XDG_DATA_DIRS").split(':', Qt::SkipEmptyParts);
    data << "/usr/local/share"
         << "/usr/share";
    for (const QString& folder : data)
        if (!paths.contains(folder + "/icons")) paths << folder + "/icons";
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(kIconTheme);
}

// The answer is empty both for an unlisted name and for a listed one drawn by the style;
// hasIconMapping tells the two apart.
std::string themeIconName(const std::string& name) {
    const std::string key = iconKey(name);
    for (const IconName& icon : kIcons)
        if (key == icon.name) return icon.theme ? icon.theme : "";
    return {};
}

// Looks at the table only: a name that iconFor would load as a file is still false here if it has
// no row.
bool hasIconMapping(const std::string& name) {
    const std::string key = iconKey(name);
    return std::any_of(kIcons.begin(), kIcons.end(), [&](const IconName& icon) { return key == icon.name; });
}

QIcon iconFor(const std::string& name) {
    if (name.empty()) return {};
    const QString file = toQt(name);
    // A file on disk goes before the table and is looked up by the full name as given, "~"
    // included; a relative name counts from the current directory.
    if (QFileInfo::exists(file)) return QIcon(file);
    const std::string key = iconKey(name);
    for (const IconName& icon : kIcons) {
        if (key != icon.name) continue;
        // Must come before the theme test: the tick box rows have no theme name either, and their
        // markers mean nothing to standardIcon.
        if (icon.standard == kTicked || icon.standard == kUnticked) return tickBox(icon.standard == kTicked);
        if (!icon.theme) return QApplication::style()->standardIcon(icon.standard);
        useIconTheme();
        // Gives a null icon when the theme has no such picture; there is no second choice from the
        // style.
        return QIcon::fromTheme(QString::fromLatin1(icon.theme));
    }
    return {};
}

}  // namespace qthost
