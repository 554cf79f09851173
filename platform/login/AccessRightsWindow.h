// The access-rights editor: the users in a list and one check box per named
// right of the procedure, showing the highlighted user's access string.
// Supervisors run everything, so their check boxes show every right granted
// and are disabled.
// The kit decides who may open it and checks what comes back.
#pragma once

#include "platform/classlib/WindowManager.h"
#include "platform/login/LoginUi.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace login {

class AccessRightsWindow : public classlib::WindowManager {
  public:
    explicit AccessRightsWindow(const AccessEditRequest& request);

    classlib::Level Init() override;
    classlib::Level TakeNewSelection() override;
    // The entries whose access string changed, after the window completed;
    // nothing when cancelled.
    std::optional<std::vector<AccessEntry>> changes() const;

  private:
    AccessEntry* highlighted();
    void showHighlighted();

    std::vector<AccessEntry> original_;
    std::vector<AccessEntry> entries_;
    int users_ = 0;
    std::vector<int> rightChecks_;
};

}  // namespace login
