// Drop lists filled from a view (see ViewDropList.h).
#include "platform/classlib/ViewDropList.h"

namespace classlib {

// Pages through the source from its first row, pairing two fields of each, until a page comes back
// empty or the limit is reached.
int fillDropList(Window& window, int control, ViewSource& source, int textField, int valueField, int limit) {
    std::vector<std::pair<std::string, std::string>> items;
    const auto t = static_cast<std::size_t>(textField), v = static_cast<std::size_t>(valueField);
    std::vector<ViewRow> page = source.read(nullptr, std::min(limit, 500), true);
    while (!page.empty() && static_cast<int>(items.size()) < limit) {
        for (const ViewRow& row : page) {
            // Later pages are not shortened: with a limit of 1200, a full third page brings 500
            // rows and 200 are taken.
            if (static_cast<int>(items.size()) >= limit) break;
            items.emplace_back(row.fields.at(t), row.fields.at(v));
        }
        page = source.read(&page.back(), std::min(limit, 500), true);
    }
    const int count = static_cast<int>(items.size());
    window.setItems(control, std::move(items));
    window.display(control);
    return count;
}

}  // namespace classlib
