// The type-ahead search of the table lists: letters and digits typed on the
// list (in lower case, at most 80) are looked for anywhere in the labels,
// from the selected row on and then from the top; Backspace takes the last
// one back, F3 moves one row down (from the last to the first) and searches
// again, Ctrl+Home clears the text. "Search:" is enabled while there is text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Window.h"

namespace tablebrowser {

class TypeAhead {
  public:
    // Enter or a double-click on the list presses `accept`.
    TypeAhead(classlib::Window& window, int list, int text, int prompt, int accept)
        : window_(window), list_(list), text_(text), prompt_(prompt), accept_(accept) {}

    // Makes the list report the search's keys, Enter and the double-click.
    void alertKeys();
    // Handles a key the list reported; true when it was one of these.
    bool key(int keyCode, const std::vector<std::string>& labels);
    // After the list's selection changed: Ctrl+Home clears the text.
    void newSelection(int keyCode);
    void clear();
    std::string& text() { return search_; }

    // The first row (1-based) from `selected` to the end, then from the top,
    // whose label holds `text` in lower case; 0 when none.
    static int locate(const std::vector<std::string>& labels, int selected, std::string_view text);

  private:
    void search(const std::vector<std::string>& labels);

    classlib::Window& window_;
    int list_, text_, prompt_, accept_;
    std::string search_;
};

}  // namespace tablebrowser
