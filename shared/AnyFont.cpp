// The window-font adapter, the registry store and the user's font settings.
#include "shared/AnyFont.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/runtime/IniFile.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"

namespace shared {
namespace {

// Puts the user's font on a window and its controls, takes it off again, keeps registry-style
// values in an INI file, and loads and saves the font settings. SETWINDOW records the window and
// its controls in _CTRLQ before it changes anything; SETLISTSTYLES and KILL work from that record,
// so they need an earlier SETWINDOW, and KILL empties it. WindowFontAdapter holds one ANYFONT per
// window address and passes the window's calls to it. GETREG and PUTREG share a "type:value" text
// form. The settings reach the windows through publishFontSettings, which hands on the font that
// userFont builds.
constexpr int kList = 14, kCombo = 15, kMenu = 19, kMenuItem = 20, kMenuBar = 22, kToolbar = 128,
              kKeepsFont = 40;
constexpr long kWallpaperOff = 0x7CEC;

bool isListOrCombo(int type) {
    return type == kList || type == kCombo;
}

// Each attribute that is the window's designed one takes the new font's.
classlib::FontSpec merged(const classlib::FontSpec& own, const classlib::FontSpec& oldFont,
                          const classlib::FontSpec& newFont) {
    // The attributes are compared one by one. If the old size is 8 and the new one 10, a control
    // of size 8 with a colour of its own becomes size 10 and keeps its colour.
    classlib::FontSpec font = own;
    if (own.name == oldFont.name) font.name = newFont.name;
    if (own.size == oldFont.size) font.size = newFont.size;
    if (own.colour == oldFont.colour) font.colour = newFont.colour;
    if (own.style == oldFont.style) font.style = newFont.style;
    if (own.charset == oldFont.charset) font.charset = newFont.charset;
    return font;
}

// Compares the same five attributes that merged can change, so a font merged left as it was counts
// as the same and the control is not touched.
bool sameFont(const classlib::FontSpec& a, const classlib::FontSpec& b) {
    return a.name == b.name && a.size == b.size && a.colour == b.colour && a.style == b.style &&
           a.charset == b.charset;
}

int scaled(int value, double factor) {
    // Rounds to the nearest unit, halves away from zero: 15 at a factor of 1.5 is 22.5 and becomes
    // 23. A factor of 1.0 leaves the value as it is.
    return static_cast<int>(std::lround(value * factor));
}

// Sets a list's column widths (a recorded list of them) back into its format.
void putColumnWidths(classlib::Window& window, int id, const std::vector<ANYFONT::ColumnWidth>& widths) {
    classlib::Control& control = window[id];
    // The widths are changed in a copy; the window gets them only through setFormat at the end,
    // and only if one differed.
    classlib::ListFormat format = control.format;
    bool changed = false;
    // Stops at the shorter of the two lists, so columns added since the recording keep their
    // width. A negative recorded width is passed over.
    for (std::size_t i = 0; i < widths.size() && i < format.columns.size(); ++i) {
        if (widths[i].width >= 0 && format.columns[i].width != widths[i].width) {
            format.columns[i].width = widths[i].width;
            changed = true;
        }
    }
    if (changed) window.setFormat(id, format.format());
}

}  // namespace

// The adapter's traces are a category of their own, off unless the
// environment's KOVANTRA_TRACE names "anyfont" (a user never sees them).
bool ANYFONT::tracing() {
    // The environment is read at the first call only, so changing the variable later has no
    // effect. The word may stand anywhere in the value, in lower case.
    static const bool on = [] {
        const char* wanted = std::getenv("KOVANTRA_TRACE");
        return wanted && std::string_view(wanted).find("anyfont") != std::string_view::npos;
    }();
    return on;
}

void ANYFONT::TRACE(const std::string& text) const {
    if (tracing()) rt::trace("[anyfont] " + rt::clip(text));
}

bool ANYFONT::preserved(const classlib::Window& window, const classlib::Control& control) const {
    const int type = classlib::controlTypeCode(control.type);
    // These two types are left alone whatever the PRESERVE flags say.
    if (type == 270 || type == 271) return true;
    if (PRESERVEMENUBAR && (type == kMenu || type == kMenuItem || type == kMenuBar)) return true;
    if (PRESERVETOOLBAR) {
        if (type == kToolbar) return true;
        // Walks up through the parents, so a control nested several levels deep in a tool bar is
        // preserved along with it.
        for (int parent = control.parent; parent != 0 && window.exists(parent);
             parent = window[parent].parent) {
            if (classlib::controlTypeCode(window[parent].type) == kToolbar) return true;
            // A control that names itself as its parent would keep this loop running for ever.
            if (parent == window[parent].parent) break;
        }
    }
    return false;
}

void ANYFONT::saveControl(const classlib::Window& window, const classlib::Control& control,
                          const std::map<int, Omit>& omit) {
    // A preserved control never enters _CTRLQ, so the font, layout and list style passes and KILL
    // all pass it by. The PRESERVE flags therefore have to be set before SETWINDOW.
    if (preserved(window, control)) return;
    ControlEntry entry;
    entry.CTRL = control.id;
    entry.XPOS = control.x;
    entry.YPOS = control.y;
    entry.WIDTH = control.width;
    entry.HEIGHT = control.height;
    entry.font = control.font;
    entry.styles = control.styles;
    if (isListOrCombo(classlib::controlTypeCode(control.type))) {
        entry.LINEHEIGHT = control.lineHeight;
        for (const classlib::ListColumn& column : control.format.columns)
            entry.COLWIDTH.push_back({column.width, column.group, 0});
    }
    // The omissions are looked up by control id; a control without one keeps both flags false and
    // follows the font fully.
    if (const auto o = omit.find(control.id); o != omit.end()) {
        entry.NORESIZE = o->second.noResize;
        entry.NOFONTCHANGE = o->second.noFontChange;
    }
    _CTRLQ.push_back(std::move(entry));
}

void ANYFONT::restoreControl(classlib::Window& window, const ControlEntry& entry, bool keepPositions) {
    if (!window.exists(entry.CTRL)) return;
    classlib::Control& control = window[entry.CTRL];
    bool changed = false;
    // Notes whether anything really differed, so that a control already in place is not touched.
    auto put = [&changed](int& field, int value) {
        if (field != value) field = value, changed = true;
    };
    if (!keepPositions) {
        // Positions below 1 are not written back. An XPOS of 40 at a width factor of 1.25 gives
        // 50.
        if (entry.XPOS >= 1) put(control.x, scaled(entry.XPOS, _WIDTHFACTOR));
        if (entry.YPOS >= 1) put(control.y, scaled(entry.YPOS, _HEIGHTFACTOR));
    }
    // Sizes do not depend on keepPositions; only NORESIZE holds them back.
    if (!entry.NORESIZE) {
        if (entry.WIDTH >= 1) put(control.width, scaled(entry.WIDTH, _WIDTHFACTOR));
        if (entry.HEIGHT >= 1) put(control.height, scaled(entry.HEIGHT, _HEIGHTFACTOR));
    }
    // Line height and column widths go back as recorded, without the width and height factors.
    if (isListOrCombo(classlib::controlTypeCode(control.type)) && !keepPositions && !entry.NOFONTCHANGE) {
        put(control.lineHeight, entry.LINEHEIGHT);
        putColumnWidths(window, entry.CTRL, entry.COLWIDTH);
    }
    if (changed) window.touch(entry.CTRL);
}

// The window's own entry: its minimum size goes back where it was changed
// (in font units, so it follows the font); a maximised window keeps its size.
void ANYFONT::restoreWindow(classlib::Window& window, const ControlEntry& entry) {
    if (!entry.NORESIZE) {
        // A recorded minimum below 1 counts as none, and the window's present minimum stands in
        // for it.
        const int width = entry.MINWIDTH >= 1 ? entry.MINWIDTH : window.minimumWidth();
        const int height = entry.MINHEIGHT >= 1 ? entry.MINHEIGHT : window.minimumHeight();
        if (width != window.minimumWidth() || height != window.minimumHeight())
            window.setMinimumSize(width, height);
    }
}

void ANYFONT::setWallpaperPlacement(classlib::Window& window) const {
    // Any value other than the three tested here, 0 among them, leaves the window's wallpaper
    // properties alone.
    if (AUTOWALLPAPER == classlib::Prop::WallpaperTiled || AUTOWALLPAPER == classlib::Prop::WallpaperCentred) {
        window.setProperty(static_cast<int>(AUTOWALLPAPER), "1");
    } else if (AUTOWALLPAPER == kWallpaperOff) {
        window.setProperty(classlib::Prop::WallpaperTiled, "");
        window.setProperty(classlib::Prop::WallpaperCentred, "");
    }
}

void ANYFONT::SETWINDOW(classlib::Window& window, const classlib::FontSpec& font, bool keepPositions,
                        const std::map<int, Omit>& omit) {
    // Leaves before anything is recorded, so an earlier record and INITED stay as they were and
    // KILL can still undo that font.
    if (AFDISABLE) return;
    // The window model's designed font is the platform default every control
    // starts with; a control showing anything else was set apart from it.
    OLDFONT = classlib::FontSpec{};
    // Starting from the old font means an attribute the caller did not give is equal in both, and
    // merged then leaves it unchanged in the controls.
    NEWFONT = OLDFONT;
    if (!font.name.empty()) NEWFONT.name = font.name;
    if (font.size != -1) NEWFONT.size = font.size;
    if (font.colour != -1) NEWFONT.colour = font.colour;
    if (font.style != -1) NEWFONT.style = font.style;
    if (font.charset != -1) NEWFONT.charset = font.charset;

    // Read before any change, since recentring and maximising at the end need the place the window
    // had on entry.
    const classlib::WindowPlace before = window.place();
    _WINPOS = {before.x, before.y};
    _WINSIZE = {before.width, before.height};
    _MAX = before.maximized;
    // The record is rebuilt from the window as it stands at this call, so KILL goes back to the
    // state the latest SETWINDOW found.
    _CTRLQ.clear();
    ControlEntry self;  // the window itself
    self.MINWIDTH = window.minimumWidth();
    self.MINHEIGHT = window.minimumHeight();
    // Key 0 in the omissions stands for the window itself; only its noResize is used.
    if (const auto o = omit.find(0); o != omit.end()) self.NORESIZE = o->second.noResize;
    // Goes in first, so the backward passes below reach the window after all its controls.
    _CTRLQ.push_back(self);
    for (const classlib::Control& control : window.controls()) saveControl(window, control, omit);
    setWallpaperPlacement(window);

    for (auto entry = _CTRLQ.rbegin(); entry != _CTRLQ.rend(); ++entry) {
        if (entry->CTRL == 0 || entry->NOFONTCHANGE || !window.exists(entry->CTRL)) continue;
        classlib::Control& control = window[entry->CTRL];
        const int type = classlib::controlTypeCode(control.type);
        // Only the font change is skipped; the layout pass below still handles this control.
        if (type == kKeepsFont) continue;
        const bool menu = type == kMenu || type == kMenuItem || type == kMenuBar;
        // Menus take the new font whole, even where they had attributes of their own. They get
        // here only when PRESERVEMENUBAR is off, as otherwise they were not recorded.
        const classlib::FontSpec changed = menu ? NEWFONT : merged(control.font, OLDFONT, NEWFONT);
        if (sameFont(changed, control.font)) continue;
        control.font = changed;
        window.touch(control.id);
    }
    for (auto entry = _CTRLQ.rbegin(); entry != _CTRLQ.rend(); ++entry) {
        if (entry->CTRL == 0)
            restoreWindow(window, *entry);
        else
            restoreControl(window, *entry, keepPositions);
    }
    // Only a window already shown has a centre to go back to.
    if (!window.place().maximized && window.centred() && NOWINDOWSAVE && before.width > 0)
        window.recentre(before);
    if (_MAX) window.maximize();
    // Lets KILL act; without it KILL returns at once.
    INITED = true;
    TRACE("SetWindow " + NEWFONT.name + " " + std::to_string(NEWFONT.size));
}

void ANYFONT::setControlListStyles(classlib::Window& window, const ControlEntry& entry) {
    classlib::Control& control = window[entry.CTRL];
    bool changed = false;
    // The test on MAXSTYLE comes before the conversion to an unsigned type, where a negative value
    // would turn into a huge count. With 25 styles and a MAXSTYLE of 20, the first 20 are handled.
    const std::size_t count = std::min<std::size_t>(control.styles.size(), MAXSTYLE > 0 ? MAXSTYLE : 0);
    for (std::size_t i = 0; i < count; ++i) {
        classlib::FontSpec& style = control.styles[i].font;
        classlib::FontSpec font = style;
        // An attribute the style leaves open, by an empty name or a negative number, is filled
        // from the control's font, which SETWINDOW has already changed. With sizes 8 (old) and 10
        // (new), an open size becomes 10 here, and a size of 8 set in the style becomes 10 through
        // merged below.
        if (font.name.empty()) font.name = control.font.name;
        if (font.size < 0) font.size = control.font.size;
        if (font.colour < 0) font.colour = control.font.colour;
        if (font.style < 0) font.style = control.font.style;
        if (font.charset < 0) font.charset = control.font.charset;
        font = merged(font, OLDFONT, NEWFONT);
        if (font.name.empty()) font.name = style.name;
        if (!sameFont(font, style)) {
            style = font;
            changed = true;
        }
    }
    if (changed) window.touch(entry.CTRL);
}

// Does nothing while _CTRLQ is empty, that is before SETWINDOW and after KILL.
void ANYFONT::SETLISTSTYLES(classlib::Window& window) {
    for (const ControlEntry& entry : _CTRLQ) {
        if (entry.CTRL == 0 || entry.NOFONTCHANGE || !window.exists(entry.CTRL)) continue;
        if (isListOrCombo(classlib::controlTypeCode(window[entry.CTRL].type)))
            setControlListStyles(window, entry);
    }
}

void ANYFONT::KILL(classlib::Window& window) {
    if (!INITED) return;
    // Cleared first, so a second KILL without a new SETWINDOW changes nothing.
    INITED = false;
    // Designed fonts, places, sizes and list layouts: the window as it is in
    // its designed font, which is the size the hosts give it there; a
    // minimum size raised since then no longer holds it larger.
    for (const ControlEntry& entry : _CTRLQ) {
        if (entry.CTRL == 0) {
            // The smaller of the present and the recorded minimum wins, so this can lower the
            // minimum but not raise it: 260 now and 200 recorded gives 200, while 150 now stays
            // 150. A negative recorded value counts as 0.
            const int width = std::min(window.minimumWidth(), std::max(0, entry.MINWIDTH));
            const int height = std::min(window.minimumHeight(), std::max(0, entry.MINHEIGHT));
            if (width != window.minimumWidth() || height != window.minimumHeight())
                window.setMinimumSize(width, height);
            continue;
        }
        // The control may have been removed from the window since it was recorded.
        if (!window.exists(entry.CTRL)) continue;
        classlib::Control& control = window[entry.CTRL];
        // The recorded values go back directly, without the factors and whatever NORESIZE and
        // NOFONTCHANGE say.
        control.font = entry.font;
        control.styles = entry.styles;
        control.x = entry.XPOS;
        control.y = entry.YPOS;
        control.width = entry.WIDTH;
        control.height = entry.HEIGHT;
        if (isListOrCombo(classlib::controlTypeCode(control.type))) {
            control.lineHeight = entry.LINEHEIGHT;
            putColumnWidths(window, entry.CTRL, entry.COLWIDTH);
        }
        window.touch(entry.CTRL);
    }
    _CTRLQ.clear();
}

void ANYFONT::TAKEEVENT(classlib::Window& window) {
    if (window.field() == 0 && window.event() == REFRESHEVENT) REFRESH(window);
}

// ---- the registry store ---------------------------------------------------------------

namespace {

std::string& registryFileSetting() {
    // Created at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::string file;
    return file;
}

std::string registrySection(std::int64_t root, std::string_view key) {
    char hex[24];
    // Keeps the low 32 bits, so a root passed as a sign-extended negative number names the same
    // section as the positive one: -2147483647 and 0x80000001 both give "80000001".
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(root) & 0xFFFFFFFFull);
    return std::string(hex) + "\\" + rt::clip(key);
}

std::string valueKey(std::string_view name) {
    const std::string clipped = rt::clip(name);
    return clipped.empty() ? "@" : clipped;  // the key's default value
}

std::string toHex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte above 127 in a signed char would give a negative index
    // into the digits.
    for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
    return out;
}

std::string fromHex(std::string_view hex) {
    std::string out;
    // Takes the digits in pairs, "41" giving the byte for "A"; a single digit left at the end is
    // dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16));
    return out;
}

}  // namespace

std::string registryStoreFile() {
    // A file set by setRegistryStoreFile comes first, then XDG_CONFIG_HOME, then HOME, then the
    // temporary folder. A variable that is set but empty counts as not set.
    if (!registryFileSetting().empty()) return registryFileSetting();
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".config";
    else
        folder = std::filesystem::temp_directory_path();
    return rt::fromUtf8((folder / "kovantra" / "registry.ini").string());
}

void setRegistryStoreFile(std::string file) {
    registryFileSetting() = std::move(file);
}

std::string ANYFONT::GETREG(std::int64_t root, std::string_view key, std::string_view valueName) const {
    const std::string stored =
        rt::getIni(registrySection(root, key), valueKey(valueName), "", registryStoreFile());
    const std::size_t colon = stored.find(':');
    if (colon == std::string::npos) return "0";
    const long type = std::atol(stored.substr(0, colon).c_str());
    // Splits at the first colon only, so text with colons of its own comes back whole: "1:C:\Data"
    // gives "C:\Data".
    const std::string data = stored.substr(colon + 1);
    switch (type) {
        case 1:
        case 2:
        case 7:
            return data;
        case 3:
            return fromHex(data);
        case 4:
        case 5:
            // Numbers come back as signed 32-bit values, so a stored 4294967295 reads as "-1".
            // PUTREG makes the same conversion when it stores one.
            return std::to_string(static_cast<std::int32_t>(std::strtoll(data.c_str(), nullptr, 10)));
        default:
            return "0";
    }
}

long ANYFONT::PUTREG(std::int64_t root, std::string_view key, std::string_view valueName,
                     std::string_view data, long valueType) const {
    std::string value;
    switch (valueType) {
        case 1:
        case 2:
        case 7:
            value = rt::clip(data);
            break;
        case 4:
        case 5:
            value =
                std::to_string(static_cast<std::int32_t>(std::strtoll(rt::clip(data).c_str(), nullptr, 10)));
            break;
        default:
            value = toHex(rt::clip(data));
            break;  // bytes, and types kept but not read back
    }
    const std::string file = registryStoreFile();
    // With an error code, create_directories reports a failure there instead of throwing a
    // filesystem error; the result of putIni alone decides what is returned.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(rt::toUtf8(file)).parent_path(), ignored);
    // The type goes in front of the value so that GETREG knows how to read it back: type 4 with
    // "42" is stored as "4:42".
    const bool written = rt::putIni(registrySection(root, key), valueKey(valueName),
                                    std::to_string(valueType) + ":" + value, file);
    return written ? 0 : 5;  // 5: access denied, as the registry would say
}

// ---- the windows' adapter ----------------------------------------------------------------

void WindowFontAdapter::SetWindow(classlib::Window& window, const classlib::FontSpec& font,
                                  bool keepPositions) {
    // Creates the adapter at the window's first use. The key is the window's address, so Kill has
    // to run before the window goes away, or a later window at the same address would meet the old
    // record.
    ANYFONT& adapter = adapters_[&window];
    adapter.AUTOWALLPAPER = kWallpaperOff;  // the libraries' windows show no wallpaper placement
    adapter.SETWINDOW(window, font, keepPositions);
}

void WindowFontAdapter::SetListStyles(classlib::Window& window) {
    adapters_[&window].SETLISTSTYLES(window);
}

void WindowFontAdapter::Kill(classlib::Window& window) {
    // Uses find, not the index operator, so that a window which never had a font applied does not
    // gain an adapter here.
    const auto found = adapters_.find(&window);
    if (found == adapters_.end()) return;
    found->second.KILL(window);
    adapters_.erase(found);
}

void WindowFontAdapter::TakeEvent(classlib::Window& window) {
    if (const auto found = adapters_.find(&window); found != adapters_.end()) found->second.TAKEEVENT(window);
}

// ---- the user's font settings ------------------------------------------------------------

classlib::FontSpec userFont() {
    const AnyFontSettings& s = AnyFont();
    classlib::FontSpec font;
    // A name that clips to nothing reaches SETWINDOW as empty, which keeps the designed name.
    font.name = s.Fontname.clipped();
    font.size = static_cast<int>(s.FontSize);
    font.colour = s.FontColor;
    font.style = static_cast<int>(s.FontStyle);
    font.charset = static_cast<int>(s.FontCharset);
    return font;
}

void readFontSettings(const rt::IniClass& settings) {
    AnyFontSettings& s = AnyFont();
    if (s.Save & 4) return;
    const std::string section = s.SaveSection.clipped();
    const auto number = [&](const char* key, long& value) {
        const std::string text = settings.fetch(section, key);
        // Only an empty text keeps the present value; a text that does not start with a number
        // sets it to 0.
        if (!text.empty()) value = std::atol(text.c_str());
    };
    if (const std::string name = settings.fetch(section, "FontName"); !name.empty()) s.Fontname = name;
    number("FontSize", s.FontSize);
    number("FontColor", s.FontColor);
    number("FontStyle", s.FontStyle);
    number("FontCharset", s.FontCharset);
    number("Disable", s.Disable);
    // Adding works as setting the bit, because the test at the top has returned if it was already
    // there: 3 becomes 7. The two low bits that saveFontSettings reads stay the same.
    s.Save += 4;
}

bool saveFontSettings(rt::IniClass& settings) {
    const AnyFontSettings& s = AnyFont();
    const std::string section = s.SaveSection.clipped();
    const std::pair<const char*, std::string> values[] = {
        {"FontName", s.Fontname.clipped()},
        {"FontSize", std::to_string(s.FontSize)},
        {"FontColor", std::to_string(s.FontColor)},
        {"FontStyle", std::to_string(s.FontStyle)},
        {"FontCharset", std::to_string(s.FontCharset)},
    };
    // Bit 4 plays no part here: a Save of 3 or 7 writes to the settings object, 1 or 5 to the
    // named file, and 0 or 2 to neither, which counts as success.
    const bool toSettings = (s.Save & 3) == 3;
    const bool toNamedFile = !toSettings && (s.Save & 1);
    if (!toSettings && !toNamedFile) return true;
    const std::string file = s.SaveName.clipped();
    if (toNamedFile && file.empty()) return false;
    for (const auto& [key, value] : values) {
        const bool written =
            toSettings ? settings.update(section, key, value) : rt::putIni(section, key, value, file);
        // Stops at the first failure; the values written before it stay written.
        if (!written) return false;
    }
    return true;
}

void installFontAdapter() {
    // Static, because the window services keep a pointer to it after this function has returned.
    static WindowFontAdapter adapter;
    classlib::windowServices().fontAdapter = &adapter;
    publishFontSettings();
}

// Passes on the settings as they are at this moment, so it has to be called again after they
// change.
void publishFontSettings() {
    classlib::WindowServices& services = classlib::windowServices();
    services.font = userFont();
    services.fontAdapterDisabled = AnyFont().Disable != 0;
}

}  // namespace shared
