// The settings object: an INI file named once, read and written by section and
// key, and the place where every window keeps its position and size (section
// = the procedure's name).
//
// The name is kept as given (".\mavro.INI") and resolved at every access, so
// settings follow the current folder: the program folder until a data set is
// chosen, the data set's folder afterwards.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// A window's place on the screen, as stored under its procedure's section.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

class IniClass {
  public:
    IniClass() = default;
    explicit IniClass(std::string fileName) : fileName_(std::move(fileName)) {}

    void init(std::string fileName) { fileName_ = std::move(fileName); }
    void kill() { fileName_.clear(); }
    const std::string& fileName() const { return fileName_; }

    // The stored value, or defaultValue when there is none.
    std::string fetch(std::string_view section, std::string_view key,
                      std::string_view defaultValue = {}) const;
    // The stored value; an absent entry gives an empty text.
    std::string tryFetch(std::string_view section, std::string_view key) const { return fetch(section, key); }
    // False when the file could not be written (the thread's error status says why).
    bool update(std::string_view section, std::string_view key, std::string_view value);

    // A window's stored place; false, and `placement` untouched, unless
    // position and size are all stored as numbers.
    bool fetchWindow(std::string_view procedureName, WindowPlacement& placement) const;
    bool updateWindow(std::string_view procedureName, const WindowPlacement& placement);

  private:
    std::string fileName_;
};

}  // namespace rt
