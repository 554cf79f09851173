// The login window: login name and password, with the reason when the kit
// asks again. The typed password leaves the window only as a Secret; the
// window's own copies are wiped when it is taken.
#pragma once

#include "platform/classlib/WindowManager.h"
#include "platform/login/LoginUi.h"

#include <optional>
#include <string>

namespace login {

class LoginWindow : public classlib::WindowManager {
  public:
    explicit LoginWindow(const LoginPrompt& prompt);
    ~LoginWindow() override;

    classlib::Level Init() override;
    // What the user typed, once after the window completed; nothing when cancelled.
    std::optional<Credentials> takeCredentials();

  private:
    std::string loginName_;
    std::string password_;
    int passwordEntry_ = 0;
};

}  // namespace login
