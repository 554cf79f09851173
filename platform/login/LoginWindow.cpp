/*
 * Builds and shows the login window, then hands over what was typed. The constructor lays out the
 * entries, Init displays them and selects the login name, and takeCredentials is called after the
 * window has run. The password is wiped there and again in the destructor, which covers a window
 * whose credentials were never taken.
 */
#include "platform/login/LoginWindow.h"

#include "platform/login/WindowParts.h"

namespace login {

using classlib::Level;

LoginWindow::LoginWindow(const LoginPrompt& prompt)
    : WindowManager("LoginWindow", prompt.title), loginName_(prompt.loginName) {
    namespace parts = windowparts;
    const Language language = prompt.language;
    parts::addMessage(window, prompt.message);
    parts::addEntry(window, "?LoginName", inLanguage(language, "&Login name:", "&Aanmeldnaam:"), loginName_,
                    false, "@s32");
    passwordEntry_ = parts::addEntry(window, "?Password", inLanguage(language, "&Password:", "&Wagwoord:"),
                                     password_, true);
    parts::addButtons(*this, language);
    parts::applyFont(window, prompt.font);
}

LoginWindow::~LoginWindow() {
    windowparts::wipe(window, passwordEntry_, password_);
}

Level LoginWindow::Init() {
    const Level level = WindowManager::Init();
    window.display();
    window.select(window.find("?LoginName"));
    return level;
}

std::optional<Credentials> LoginWindow::takeCredentials() {
    std::optional<Credentials> result;
    // The Secret has to be made before the wipe below clears password_.
    if (Response == classlib::RequestCompleted) result = Credentials{loginName_, Secret(password_)};
    windowparts::wipe(window, passwordEntry_, password_);
    // A second call therefore returns nothing.
    Response = classlib::RequestCancelled;
    return result;
}

}  // namespace login
