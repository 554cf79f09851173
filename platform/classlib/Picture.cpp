// Picture formatting for the window layer (see Picture.h). The pictures
// themselves are the runtime's; this file only turns their fixed-width output
// into what an entry or a list cell shows, and refuses typed text that is no
// value of the picture.
#include "platform/classlib/Picture.h"

#include <cctype>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"

namespace classlib {
namespace {

int textWidth(std::string_view p) {
    int width = 0;
    for (std::size_t i = 1; i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])); ++i)
        width = width * 10 + (p[i] - '0');
    return width;
}

bool hasDigit(std::string_view text) {
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    return false;
}

// What a person may type into a number entry besides digits: sign, separators,
// currency and the brackets of a negative amount.
bool looksLikeNumber(std::string_view text) {
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && std::string_view(" .,-+()$").find(c) == std::string_view::npos)
            return false;
    return hasDigit(text);
}

}  // namespace

std::string normalizePicture(std::string_view picture) {
    std::string p(rt::trim(picture));
    if (!p.empty() && p.front() == '@') p.erase(0, 1);
    if (!p.empty() && p.back() == '@') p.pop_back();
    if (!p.empty()) p[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
    return p;
}

std::string formatPicture(std::string_view value, std::string_view picture) {
    const std::string p = normalizePicture(picture);
    if (p.empty()) return std::string(value);
    if (p[0] == 's') {
        const int width = textWidth(p);
        return width > 0 ? rt::clip(value.substr(0, static_cast<std::size_t>(width))) : std::string(value);
    }
    if (p[0] == 'n' || p[0] == 'd' || p[0] == 't' || p[0] == 'e' || p[0] == 'p') {
        // An entry shows the picture's text without the blanks that align it.
        return rt::trim(rt::format(rt::Decimal::fromText(value), "@" + p));
    }
    if (p[0] == 'k') return rt::format(value, "@" + p);
    return std::string(value);
}

bool deformatPicture(std::string_view screen, std::string_view picture, std::string& value) {
    const std::string p = normalizePicture(picture);
    const std::string text = rt::trim(screen);
    if (p.empty()) {
        value = std::string(screen);
        return true;
    }
    switch (p[0]) {
        case 's': {
            const int width = textWidth(p);
            value = width > 0 ? std::string(screen.substr(0, static_cast<std::size_t>(width))) : std::string(screen);
            return true;
        }
        case 'n':
        case 'e': {
            if (text.empty()) {
                value = "0";
                return true;
            }
            rt::Decimal number;
            if (rt::Decimal::parse(text, number)) {
                value = number.toString();
                return true;
            }
            if (!looksLikeNumber(text)) return false;
            value = rt::deformat(text, "@" + p);
            return true;
        }
        case 'd':
        case 't':
            // A blank entry is "no date"; typed text that reads as no date or time is refused.
            value = text.empty() ? "0" : rt::deformat(text, "@" + p);
            return text.empty() || value != "0" || text.find_first_not_of("0:/.- ") == std::string::npos;
        default:
            value = rt::deformat(screen, "@" + p);
            return true;
    }
}

}  // namespace classlib
