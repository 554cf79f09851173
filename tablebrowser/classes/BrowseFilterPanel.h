// The browse window's query-by-example panel "Data Filter Center": the
// filter rows (CFILTERLIST) in the list ?FILTERLIST, "Case sensitive search
// for string" (off and disabled), and the buttons that reset the rows, save
// them under their name or a new one, load saved ones, and apply them. The
// panel is hidden until the window shows it; a list cell dragged onto it
// ("FilterObj") becomes a row.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tablebrowser/classes/CFILTERLIST.h"

namespace classlib {
class Window;
class WindowManager;
}  // namespace classlib
namespace rt {
class IniClass;
}

namespace tablebrowser {

class BrowseFilterPanel {
  public:
    // Adds the panel's controls, hidden, to the window (where they stand in its order).
    void addControls(classlib::Window& window);
    // The filter object on the panel's list: its queries kept under "VodediRodOvoru" and the
    // table's label in `settings`; `apply` takes the text made of the rows (blank: no filter).
    CFILTERLIST& open(classlib::WindowManager& window, std::string_view table, rt::IniClass* settings,
                      std::function<void(const std::string&)> apply);
    // Before the window's files close.
    void close() { filter_.reset(); }

    bool shown() const;
    void show(bool shown);
    // Reset: no rows, and no filter from them.
    void reset();
    // The panel's buttons; false for any other control.
    bool takeAccepted(int field);

  private:
    void apply();

    std::unique_ptr<CFILTERLIST> filter_;
    std::function<void(const std::string&)> apply_;
    classlib::Window* window_ = nullptr;
    int group_ = 0, list_ = 0, reset_ = 0, save_ = 0, saveAs_ = 0, load_ = 0, applyButton_ = 0;
    std::uint8_t caseSensitive_ = 0;
};

}  // namespace tablebrowser
