// The settings object; see IniClass.h.
#include "platform/runtime/IniClass.h"

#include <charconv>
#include <optional>

#include "platform/runtime/IniFile.h"

namespace rt {

namespace {

// Keys of a window's place within its section.
constexpr std::string_view kXPos = "XPos";
constexpr std::string_view kYPos = "YPos";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";
constexpr std::string_view kMaximize = "Maximize";

// Accepts a text only if all of it is one decimal number that fits an int. "-8" gives -8, while
// "12px", " 5", "+5" and an empty text give no value.
std::optional<int> asInt(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string IniClass::fetch(std::string_view section, std::string_view key,
                            std::string_view defaultValue) const {
    return getIni(section, key, defaultValue, fileName_);
}

bool IniClass::update(std::string_view section, std::string_view key, std::string_view value) {
    return putIni(section, key, value, fileName_);
}

// Position and size are needed together: if one is absent or not a number, the result is false and
// placement keeps its old values. A missing or unreadable Maximize only means not maximized.
bool IniClass::fetchWindow(std::string_view procedureName, WindowPlacement& placement) const {
    auto x = asInt(tryFetch(procedureName, kXPos));
    auto y = asInt(tryFetch(procedureName, kYPos));
    auto width = asInt(tryFetch(procedureName, kWidth));
    auto height = asInt(tryFetch(procedureName, kHeight));
    if (!x || !y || !width || !height) return false;
    placement = {*x, *y, *width, *height, asInt(tryFetch(procedureName, kMaximize)).value_or(0) != 0};
    return true;
}

// Stops at the first write that fails and returns false; keys written before it keep their new
// values. The numbers are stored as plain decimals, the form asInt reads back.
bool IniClass::updateWindow(std::string_view procedureName, const WindowPlacement& placement) {
    return update(procedureName, kXPos, std::to_string(placement.x)) &&
           update(procedureName, kYPos, std::to_string(placement.y)) &&
           update(procedureName, kWidth, std::to_string(placement.width)) &&
           update(procedureName, kHeight, std::to_string(placement.height)) &&
           update(procedureName, kMaximize, placement.maximized ? "1" : "0");
}

}  // namespace rt
