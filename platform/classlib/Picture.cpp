// Picture formatting for the window layer (see Picture.h).
#include "platform/classlib/Picture.h"

#include <cctype>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace classlib {
namespace {

struct NumberPicture {
    bool valid = false;
    bool zeroPad = false;
    bool blankZero = false;
    int width = 0;
    int places = 0;
};

NumberPicture parseNumber(std::string_view p) {
    NumberPicture n;
    std::size_t i = 1;
    if (i < p.size() && p[i] == '-') ++i;
    if (i < p.size() && p[i] == '0') {
        n.zeroPad = true;
        ++i;
    }
    if (i < p.size() && p[i] == '_') ++i;
    while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) n.width = n.width * 10 + (p[i++] - '0');
    if (i < p.size() && p[i] == '.') {
        ++i;
        while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])))
            n.places = n.places * 10 + (p[i++] - '0');
    }
    if (i < p.size() && (p[i] == 'b' || p[i] == 'B')) {
        n.blankZero = true;
        ++i;
    }
    n.valid = i == p.size();
    return n;
}

int textWidth(std::string_view p) {
    int width = 0;
    for (std::size_t i = 1; i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])); ++i)
        width = width * 10 + (p[i] - '0');
    return width;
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
    if (p[0] == 'n') {
        const NumberPicture n = parseNumber(p);
        if (!n.valid) return std::string(value);
        const rt::Decimal number = rt::Decimal::fromText(value);
        if (number.isZero() && n.blankZero) return {};
        std::string text = number.toString(n.places);
        if (n.zeroPad && n.width > 0) {
            const bool negative = !text.empty() && text[0] == '-';
            std::string digits = negative ? text.substr(1) : text;
            const std::size_t room = static_cast<std::size_t>(n.width) - (negative ? 1 : 0);
            std::string padded = negative ? std::string("-") : std::string();
            if (digits.size() < room) padded.append(room - digits.size(), '0');
            padded += digits;
            text = std::move(padded);
        }
        if (n.width > 0 && static_cast<int>(text.size()) > n.width) return std::string(n.width, '#');
        return text;
    }
    return std::string(value);
}

bool deformatPicture(std::string_view screen, std::string_view picture, std::string& value) {
    const std::string p = normalizePicture(picture);
    if (!p.empty() && p[0] == 'n') {
        const std::string text = rt::trim(screen);
        if (text.empty()) {
            value = "0";
            return true;
        }
        rt::Decimal number;
        if (!rt::Decimal::parse(text, number)) return false;
        value = number.toString();
        return true;
    }
    if (!p.empty() && p[0] == 's') {
        const int width = textWidth(p);
        value = width > 0 ? std::string(screen.substr(0, static_cast<std::size_t>(width))) : std::string(screen);
        return true;
    }
    value = std::string(screen);
    return true;
}

}  // namespace classlib
