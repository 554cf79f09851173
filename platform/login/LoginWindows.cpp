/*
 * Runs each of the kit's windows as one blocking call: save the request globals, build the window
 * from the prompt, run it and return its result. Message boxes go straight to the runtime and save
 * nothing.
 */
#include "platform/login/LoginWindows.h"

#include "platform/classlib/WindowRequests.h"
#include "platform/login/AccessRightsWindow.h"
#include "platform/login/FirstUserWindow.h"
#include "platform/login/LoginWindow.h"
#include "platform/runtime/Message.h"

namespace login {

namespace {

// A window procedure clears the request globals on opening and leaves its
// response in them; the kit's windows must leave the caller's as they were.
class KeepRequestGlobals {
  public:
    // Holds a copy, not a reference, so the window may overwrite the globals freely.
    KeepRequestGlobals() : saved_(classlib::requestGlobals()) {}
    ~KeepRequestGlobals() { classlib::requestGlobals() = saved_; }
    KeepRequestGlobals(const KeepRequestGlobals&) = delete;
    KeepRequestGlobals& operator=(const KeepRequestGlobals&) = delete;

  private:
    classlib::RequestGlobals saved_;
};

}  // namespace

std::optional<Credentials> LoginWindows::askCredentials(const LoginPrompt& prompt) {
    // Declared before the window so that it is destroyed after it; the globals are restored last,
    // even when the window throws.
    KeepRequestGlobals keep;
    LoginWindow window(prompt);
    window.Run();
    return window.takeCredentials();
}

std::optional<NewUser> LoginWindows::askFirstUser(const FirstUserPrompt& prompt) {
    KeepRequestGlobals keep;
    FirstUserWindow window(prompt);
    window.Run();
    return window.takeNewUser();
}

std::optional<std::vector<AccessEntry>> LoginWindows::editAccess(const AccessEditRequest& request) {
    KeepRequestGlobals keep;
    AccessRightsWindow window(request);
    window.Run();
    return window.changes();
}

void LoginWindows::showMessage(std::string_view title, std::string_view text) {
    // The runtime takes the text first and the title second, the reverse of this method.
    rt::message(text, title, rt::Icon::Exclamation);
}

}  // namespace login
