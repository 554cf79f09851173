// The window's toolbar: buttons that act on the window's list (insert,
// change, delete, select, moving through it) or on the window itself (field
// recall, close). Buttons follow the list: what the list cannot do now is
// disabled on the toolbar too.
#pragma once

#include <vector>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowManager.h"

namespace classlib {

enum class ToolbarAction { Insert, Change, Delete, Select, Top, PageUp, Up, Down, PageDown, Bottom, History, Close };

class WindowToolbar : public WindowComponent {
public:
    explicit WindowToolbar(WindowManager& manager);
    void AddButton(int control, ToolbarAction action);
    // The list the buttons act on (none: only History and Close work).
    void SetTarget(BrowseList* list) { target_ = list; }

    Level TakeEvent(WindowManager& manager) override;

private:
    void followTarget();
    WindowManager& manager_;
    BrowseList* target_ = nullptr;
    std::vector<std::pair<int, ToolbarAction>> buttons_;
};

}  // namespace classlib
