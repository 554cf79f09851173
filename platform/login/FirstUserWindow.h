// The window that creates the first user of a new store: login name, name
// and the password twice. The kit checks the values and asks again with the
// reason; the window only collects them. The same window adds a user from
// the access-rights editor, with a check box that makes him a supervisor.
#pragma once

#include "platform/classlib/WindowManager.h"
#include "platform/login/LoginUi.h"

#include <optional>
#include <string>

namespace login {

class FirstUserWindow : public classlib::WindowManager {
  public:
    explicit FirstUserWindow(const FirstUserPrompt& prompt);
    ~FirstUserWindow() override;

    classlib::Level Init() override;
    // What the user typed, once after the window completed; nothing when cancelled.
    std::optional<NewUser> takeNewUser();

  private:
    bool newUser_ = false;
    int supervisor_ = 0;
    std::string loginName_;
    std::string displayName_;
    std::string password_;
    std::string confirmation_;
    int passwordEntry_ = 0;
    int confirmationEntry_ = 0;
};

}  // namespace login
