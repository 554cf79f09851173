// The window-font adapter and the user's font settings.
#include "shared/AnyFont.h"

#include <cstdlib>

#include "platform/runtime/IniFile.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"

namespace shared {
namespace {

constexpr int kMenu = 19, kMenuItem = 20, kMenuBar = 22, kToolbar = 128, kKeepsFont = 40;

bool sameFont(const classlib::FontSpec& a, const classlib::FontSpec& b) {
    return a.name == b.name && a.size == b.size && a.colour == b.colour && a.style == b.style && a.charset == b.charset;
}

// Each attribute that is the window's designed one takes the new font's.
classlib::FontSpec merged(const classlib::FontSpec& own, const classlib::FontSpec& oldFont,
                          const classlib::FontSpec& newFont) {
    classlib::FontSpec font = own;
    if (own.name == oldFont.name) font.name = newFont.name;
    if (own.size == oldFont.size) font.size = newFont.size;
    if (own.colour == oldFont.colour) font.colour = newFont.colour;
    if (own.style == oldFont.style) font.style = newFont.style;
    if (own.charset == oldFont.charset) font.charset = newFont.charset;
    return font;
}

}  // namespace

void ANYFONT::TRACE(const std::string& text) const { rt::trace("[anyfont] " + rt::clip(text)); }

bool ANYFONT::preserved(const classlib::Window& window, const classlib::Control& control) const {
    const int type = classlib::controlTypeCode(control.type);
    if (type == kKeepsFont) return true;
    if (PRESERVEMENUBAR && (type == kMenu || type == kMenuItem || type == kMenuBar)) return true;
    if (PRESERVETOOLBAR) {
        if (type == kToolbar) return true;
        for (int parent = control.parent; parent != 0 && window.exists(parent); parent = window[parent].parent) {
            if (classlib::controlTypeCode(window[parent].type) == kToolbar) return true;
            if (parent == window[parent].parent) break;
        }
    }
    return false;
}

void ANYFONT::SETWINDOW(classlib::Window& window, const classlib::FontSpec& font, bool,
                        const std::map<int, Omit>& omit) {
    if (AFDISABLE) return;
    // The window model's designed font is the platform default every control
    // starts with; a control showing anything else was set apart from it.
    OLDFONT = classlib::FontSpec{};
    NEWFONT = OLDFONT;
    if (!font.name.empty()) NEWFONT.name = font.name;
    if (font.size != -1) NEWFONT.size = font.size;
    if (font.colour != -1) NEWFONT.colour = font.colour;
    if (font.style != -1) NEWFONT.style = font.style;
    if (font.charset != -1) NEWFONT.charset = font.charset;
    for (classlib::Control& control : window.controls()) {
        if (preserved(window, control)) continue;
        if (const auto o = omit.find(control.id); o != omit.end() && o->second.noFontChange) continue;
        const classlib::FontSpec changed = merged(control.font, OLDFONT, NEWFONT);
        if (sameFont(changed, control.font)) continue;
        designed_.try_emplace(control.id, control.font);
        control.font = changed;
        window.touch(control.id);
    }
    INITED = true;
    TRACE("SetWindow " + NEWFONT.name + " " + std::to_string(NEWFONT.size));
}

void ANYFONT::SETLISTSTYLES(classlib::Window&) {
    // List display styles carry no font of their own in the window model:
    // a list's rows follow the list's font.
}

void ANYFONT::KILL(classlib::Window& window) {
    if (!INITED) return;
    INITED = false;
    for (const auto& [id, font] : designed_) {
        if (!window.exists(id)) continue;
        window[id].font = font;
        window.touch(id);
    }
    designed_.clear();
}

void WindowFontAdapter::SetWindow(classlib::Window& window, const classlib::FontSpec& font, bool keepPositions) {
    adapters_[&window].SETWINDOW(window, font, keepPositions);
}

void WindowFontAdapter::SetListStyles(classlib::Window& window) { adapters_[&window].SETLISTSTYLES(window); }

void WindowFontAdapter::Kill(classlib::Window& window) {
    const auto found = adapters_.find(&window);
    if (found == adapters_.end()) return;
    found->second.KILL(window);
    adapters_.erase(found);
}

classlib::FontSpec userFont() {
    const AnyFontSettings& s = AnyFont();
    classlib::FontSpec font;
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
        if (!text.empty()) value = std::atol(text.c_str());
    };
    if (const std::string name = settings.fetch(section, "FontName"); !name.empty()) s.Fontname = name;
    number("FontSize", s.FontSize);
    number("FontColor", s.FontColor);
    number("FontStyle", s.FontStyle);
    number("FontCharset", s.FontCharset);
    number("Disable", s.Disable);
    s.Save += 4;
}

bool saveFontSettings(rt::IniClass& settings) {
    const AnyFontSettings& s = AnyFont();
    const std::string section = s.SaveSection.clipped();
    const std::pair<const char*, std::string> values[] = {
        {"FontName", s.Fontname.clipped()},          {"FontSize", std::to_string(s.FontSize)},
        {"FontColor", std::to_string(s.FontColor)},  {"FontStyle", std::to_string(s.FontStyle)},
        {"FontCharset", std::to_string(s.FontCharset)},
    };
    const bool toSettings = (s.Save & 3) == 3;
    const bool toNamedFile = !toSettings && (s.Save & 1);
    if (!toSettings && !toNamedFile) return true;
    const std::string file = s.SaveName.clipped();
    if (toNamedFile && file.empty()) return false;
    for (const auto& [key, value] : values) {
        const bool written = toSettings ? settings.update(section, key, value) : rt::putIni(section, key, value, file);
        if (!written) return false;
    }
    return true;
}

void installFontAdapter() {
    static WindowFontAdapter adapter;
    classlib::windowServices().fontAdapter = &adapter;
    publishFontSettings();
}

void publishFontSettings() {
    classlib::WindowServices& services = classlib::windowServices();
    services.font = userFont();
    services.fontAdapterDisabled = AnyFont().Disable != 0;
}

}  // namespace shared
