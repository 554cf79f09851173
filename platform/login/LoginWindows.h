// The kit's user interface on the window model: the login window, the
// first-user window, the access-rights editor and the kit's message boxes.
// The windows run on the calling logical thread; the caller's request
// globals are kept as they were, because the frame logs in before it takes
// over its own request.
#pragma once

#include "platform/login/LoginUi.h"

namespace login {

class LoginWindows : public LoginUi {
  public:
    std::optional<Credentials> askCredentials(const LoginPrompt& prompt) override;
    std::optional<NewUser> askFirstUser(const FirstUserPrompt& prompt) override;
    std::optional<std::vector<AccessEntry>> editAccess(const AccessEditRequest& request) override;
    void showMessage(std::string_view title, std::string_view text) override;
};

}  // namespace login
