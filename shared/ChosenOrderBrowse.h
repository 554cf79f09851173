// A list whose order (and the range and filter that go with it) its window
// chooses each time the list is read: from the selected tab, the data set's
// sort-by-number setting, and whatever else the window keeps.
#pragma once

#include <functional>
#include <utility>

#include "platform/classlib/BrowseList.h"

namespace shared {

class ChosenOrderBrowse : public classlib::BrowseList {
  public:
    ChosenOrderBrowse(classlib::WindowManager& owner, int list, classlib::ViewSource& view,
                      std::function<int()> sort)
        : BrowseList(owner, list, view), sort_(std::move(sort)) {}
    int SetSort() override { return sort_(); }

  private:
    std::function<int()> sort_;
};

}  // namespace shared
