/*
 * Builds and runs the form that collects a new user's login name, name and password typed twice.
 * The constructor fills the window and ties each entry to a string member, so typed text ends up
 * in those members. After the window has run, takeNewUser turns them into a NewUser and wipes the
 * passwords. The destructor wipes them again for a window whose values were not taken. No value is
 * checked here; on a refusal the caller opens the form again with a message and the earlier names.
 */
#include "platform/login/FirstUserWindow.h"

#include "platform/login/WindowParts.h"

namespace login {

using classlib::Level;

// The names start from the prompt, so a second round after a refusal shows what was typed before,
// while both passwords start empty.
FirstUserWindow::FirstUserWindow(const FirstUserPrompt& prompt)
    : WindowManager(prompt.newUser ? "NewUserWindow" : "FirstUserWindow", prompt.title),
      newUser_(prompt.newUser),
      loginName_(prompt.loginName),
      displayName_(prompt.displayName) {
    namespace parts = windowparts;
    const Language language = prompt.language;
    window.add(
        classlib::ControlType::Prompt, "?Explanation",
        std::string(prompt.newUser
                        ? inLanguage(language, "Enter the new user's login name, name and password.",
                                     "Tik die nuwe gebruiker se aanmeldnaam, naam en wagwoord in.")
                        : inLanguage(language,
                                     "No users exist yet. Create the first user, who will be a supervisor.",
                                     "Daar is nog geen gebruikers nie. Skep die eerste gebruiker, wat 'n "
                                     "toesighouer sal wees.")));
    parts::addMessage(window, prompt.message);
    parts::addEntry(window, "?LoginName", inLanguage(language, "&Login name:", "&Aanmeldnaam:"), loginName_,
                    false, "@s32");
    parts::addEntry(window, "?DisplayName", inLanguage(language, "&Name:", "&Naam:"), displayName_, false,
                    "@s64");
    // The numbers of the two password entries are kept because wiping later needs the entry as
    // well as the string behind it.
    passwordEntry_ = parts::addEntry(window, "?Password", inLanguage(language, "&Password:", "&Wagwoord:"),
                                     password_, true);
    confirmationEntry_ =
        parts::addEntry(window, "?Confirmation", inLanguage(language, "Password &again:", "Wagwoord &weer:"),
                        confirmation_, true);
    // For a first user there is no check box, since takeNewUser makes that user a supervisor
    // regardless.
    if (prompt.newUser) {
        const int supervisor = window.add(classlib::ControlType::Check, "?Supervisor",
                                          std::string(inLanguage(language, "&Supervisor", "&Toesighouer")));
        window.setUse(supervisor, classlib::UseBinding::of(supervisor_));
    }
    parts::addButtons(*this, language);
    parts::applyFont(window, prompt.font);
}

FirstUserWindow::~FirstUserWindow() {
    windowparts::wipe(window, passwordEntry_, password_);
    windowparts::wipe(window, confirmationEntry_, confirmation_);
}

Level FirstUserWindow::Init() {
    const Level level = WindowManager::Init();
    window.display();
    window.select(window.find("?LoginName"));
    return level;
}

std::optional<NewUser> FirstUserWindow::takeNewUser() {
    std::optional<NewUser> result;
    // The Secrets must be built before the wipes below, which clear the strings they are made
    // from.
    if (Response == classlib::RequestCompleted)
        result = NewUser{loginName_, displayName_, Secret(password_), Secret(confirmation_),
                         !newUser_ || supervisor_ != 0};
    windowparts::wipe(window, passwordEntry_, password_);
    windowparts::wipe(window, confirmationEntry_, confirmation_);
    // Resetting the response makes a second call return nothing instead of a user with wiped
    // passwords.
    Response = classlib::RequestCancelled;
    return result;
}

}  // namespace login
