// The access-rights editor: the users in a list and one check box per named
// right of the procedure, showing the highlighted user's access string.
// Supervisors run everything, so their check boxes show every right granted
// and are disabled. Beside the rights it adds a user, disables or enables the
// highlighted one and sets his password; each of these is asked of the kit
// at once, which decides, and a refusal is shown with its reason.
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
    classlib::Level TakeAccepted() override;
    // The entries whose access string changed, after the window completed;
    // nothing when cancelled.
    std::optional<std::vector<AccessEntry>> changes() const;

  private:
    AccessEntry* highlighted();
    void showHighlighted();
    classlib::ListRow rowOf(const AccessEntry& entry) const;
    void addUser();
    void switchDisabled();
    void setPassword();
    void setAccessCodes();
    void refuse(MessageId reason);

    Language language_;
    FontSpec font_;
    UserActions actions_;
    int addUser_ = 0, disable_ = 0, setPassword_ = 0, accessCodes_ = 0;
    std::vector<AccessEntry> original_;
    std::vector<AccessEntry> entries_;
    int users_ = 0;
    std::vector<int> rightChecks_;
};

}  // namespace login
