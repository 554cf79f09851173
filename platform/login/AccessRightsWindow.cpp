/*
 * Shows the users of one procedure in a list and the highlighted user's rights as check boxes. The
 * boxes edit entries_, a working copy that changes() compares with original_ once the window is
 * completed. Adding a user, disabling, passwords and access codes do not wait for that: they go
 * through the request's actions at once, and a refusal comes back as a message id. List row n
 * stands for entries_[n - 1] and original_[n - 1], so the rows and both vectors must keep the same
 * order and length.
 */
#include "platform/login/AccessRightsWindow.h"

#include "platform/classlib/WindowHost.h"

#include "platform/login/FirstUserWindow.h"
#include "platform/login/WindowParts.h"
#include "platform/runtime/Message.h"

namespace login {

using classlib::ControlType;
using classlib::Level;

AccessRightsWindow::AccessRightsWindow(const AccessEditRequest& request)
    : WindowManager("AccessRightsWindow",
                    std::string(inLanguage(request.language, "Access Rights - ", "Toegangsregte - ")) +
                        request.procedure),
      language_(request.language),
      font_(request.font),
      actions_(request.actions),
      original_(request.users),
      entries_(request.users) {
    const Language language = request.language;
    users_ = window.add(ControlType::List, "?Users");
    // Three columns, in the order in which rowOf() fills its cells: login name, name, status.
    window.setFormat(users_, "80L(2)|~" + std::string(inLanguage(language, "Login name", "Aanmeldnaam")) +
                                 "~@s32@120L(2)|~" + std::string(inLanguage(language, "Name", "Naam")) +
                                 "~@s64@60L(2)~" + std::string(inLanguage(language, "Status", "Status")) +
                                 "~@s20@");
    std::vector<classlib::ListRow> rows;
    for (const auto& entry : entries_) rows.push_back(rowOf(entry));
    window.setRows(users_, std::move(rows));
    // The addUser action decides about all three buttons together, which is why showHighlighted()
    // tests disable_ alone before it touches setPassword_ as well.
    if (actions_.addUser) {
        addUser_ = window.add(ControlType::Button, "?AddUser",
                              std::string(inLanguage(language, "&Add User...", "&Voeg Gebruiker By...")));
        disable_ = window.add(ControlType::Button, "?Disable",
                              std::string(inLanguage(language, "&Disable", "&Deaktiveer")));
        setPassword_ = window.add(ControlType::Button, "?SetPassword",
                                  std::string(inLanguage(language, "Set &Password...", "Stel &Wagwoord...")));
    }
    // Needs at least one set as well as the action; setAccessCodes() relies on this when it takes
    // set 0 without asking.
    if (actions_.setAccessCodes && !actions_.accessCodeSets.empty())
        accessCodes_ = window.add(ControlType::Button, "?AccessCodes",
                                  std::string(inLanguage(language, "Access &Codes...", "Toegang&skodes...")));

    // One check box per named place; unnamed places keep their value untouched.
    for (std::size_t place = 0; place < request.rightNames.size(); ++place) {
        // Skipping does not renumber: the names "Access", "" and "Print" give "?Right:1" and
        // "?Right:3", bound to indexes 0 and 2 of the access string.
        if (request.rightNames[place].empty()) continue;
        const int check =
            window.add(ControlType::Check, "?Right:" + std::to_string(place + 1), request.rightNames[place]);
        // The binding looks up the highlighted entry each time it is called, so one set of boxes
        // serves whichever user is selected.
        window.setUse(check, classlib::UseBinding::custom(
                                 [this, place] {
                                     const AccessEntry* entry = highlighted();
                                     // A supervisor shows every right as granted, whatever the
                                     // string holds. For others, a place beyond the end of a short
                                     // string counts as not granted.
                                     const bool granted =
                                         entry && (entry->supervisor || (place < entry->access.size() &&
                                                                         entry->access[place] == '1'));
                                     return std::string(granted ? "1" : "0");
                                 },
                                 [this, place](std::string_view value) {
                                     AccessEntry* entry = highlighted();
                                     // The value is accepted but dropped: a supervisor's access
                                     // string is not edited here.
                                     if (!entry || entry->supervisor) return true;
                                     // Lengthens a short string just far enough: granting index 4
                                     // to "1" first makes "10000", then "10001".
                                     if (entry->access.size() <= place) entry->access.resize(place + 1, '0');
                                     entry->access[place] = value == "1" ? '1' : '0';
                                     return true;
                                 }));
        rightChecks_.push_back(check);
    }
    windowparts::addButtons(*this, language);
    windowparts::applyFont(window, request.font);
}

// The list counts rows from 1, so row 1 is entries_[0]; a selection outside the list gives null.
// The pointer goes into entries_ and must not be kept across a push_back, which may move the
// entries.
AccessEntry* AccessRightsWindow::highlighted() {
    const int row = window[users_].selection;
    if (row < 1 || row > static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(row - 1)];
}

classlib::ListRow AccessRightsWindow::rowOf(const AccessEntry& entry) const {
    std::string status;
    if (entry.supervisor) status = inLanguage(language_, "Supervisor", "Toesighouer");
    // Tested last so that it wins: a disabled supervisor is listed as Disabled.
    if (entry.disabled) status = inLanguage(language_, "Disabled", "Gedeaktiveer");
    return {{entry.loginName, entry.displayName, status}};
}

// Must run after the highlight or the highlighted user's disabled flag changes, since the boxes
// and the Disable button depend on both. With no user highlighted, the boxes and the two user
// buttons are disabled.
void AccessRightsWindow::showHighlighted() {
    const AccessEntry* entry = highlighted();
    for (const int check : rightChecks_) window.disable(check, !entry || entry->supervisor);
    if (disable_) {
        window.disable(disable_, !entry);
        window.disable(setPassword_, !entry);
        // The caption names what the button will do next, so a disabled user gets Enable.
        window.setText(disable_, std::string(entry && entry->disabled
                                                 ? inLanguage(language_, "&Enable", "&Aktiveer")
                                                 : inLanguage(language_, "&Disable", "&Deaktiveer")));
    }
    window.display();
}

Level AccessRightsWindow::TakeAccepted() {
    const int field = window.field();
    // The field is tested for 0 first, so that the 0 id of a button that was not made cannot
    // match. Fields other than these four buttons go to the base class.
    if (field && field == addUser_)
        addUser();
    else if (field && field == disable_)
        switchDisabled();
    else if (field && field == setPassword_)
        setPassword();
    else if (field && field == accessCodes_)
        setAccessCodes();
    else
        return WindowManager::TakeAccepted();
    return Level::Benign;
}

// Used where no entry window is open to carry the reason; the prompts that loop show it inside
// their next window instead.
void AccessRightsWindow::refuse(MessageId reason) {
    rt::message(messageText(reason, language_), messageTitle(language_), rt::Icon::Exclamation);
}

// Asks for the new user until the kit takes him or the user cancels; what
// was typed stays in the window after a refusal, the passwords excepted.
void AccessRightsWindow::addUser() {
    FirstUserPrompt prompt{std::string(inLanguage(language_, "Add User", "Voeg Gebruiker By")),
                           {},
                           language_,
                           font_,
                           {},
                           {},
                           true};
    for (;;) {
        std::optional<NewUser> user;
        {
            // The block destroys the form before the action runs. Each round therefore builds a
            // new form from prompt, which is how the refusal text and the names typed before reach
            // it.
            FirstUserWindow form(prompt);
            form.Run();
            user = form.takeNewUser();
        }
        if (!user) return;
        if (const auto refused = actions_.addUser(*user)) {
            prompt.message = messageText(*refused, language_);
            prompt.loginName = user->loginName;
            prompt.displayName = user->displayName;
            continue;
        }
        // The entry is read back through the actions rather than built from the typed fields; if
        // none comes back, the list stays as it was.
        const auto added = actions_.entryOf(user->loginName);
        if (!added) return;
        // The same entry goes into both vectors, which keeps their indexes paired and means that a
        // new user is not reported by changes() until a right is edited.
        entries_.push_back(*added);
        original_.push_back(*added);
        std::vector<classlib::ListRow> rows = window[users_].rows;
        rows.push_back(rowOf(*added));
        window.setRows(users_, std::move(rows));
        // The new user is the last row, and rows count from 1: with three users before, he is
        // entries_[3] and row 4.
        window.setSelection(users_, static_cast<int>(entries_.size()));
        showHighlighted();
        return;
    }
}

void AccessRightsWindow::switchDisabled() {
    AccessEntry* entry = highlighted();
    if (!entry) return;
    // The flag in entries_ is flipped only after the action has accepted the change, so a refusal
    // leaves the window as it was.
    if (const auto refused = actions_.setDisabled(entry->loginName, !entry->disabled))
        return refuse(*refused);
    entry->disabled = !entry->disabled;
    // entry points into entries_, so the difference is its index, which also finds its row and its
    // original.
    const std::size_t at = static_cast<std::size_t>(entry - entries_.data());
    // The change has already been carried out, so the original follows it.
    original_[at].disabled = entry->disabled;
    std::vector<classlib::ListRow> rows = window[users_].rows;
    rows[at] = rowOf(*entry);
    // Read before the rows are replaced and set again afterwards, so that the same user stays
    // highlighted.
    const int selection = window[users_].selection;
    window.setRows(users_, std::move(rows));
    window.setSelection(users_, selection);
    showHighlighted();
}

namespace {

// The new password of one user, typed twice; it leaves the window only as a
// Secret, and the window's copies are wiped.
class PasswordWindow : public classlib::WindowManager {
  public:
    PasswordWindow(Language language, const FontSpec& font, const std::string& loginName,
                   const std::string& message)
        : WindowManager(
              "PasswordWindow",
              std::string(inLanguage(language, "Set Password - ", "Stel Wagwoord - ")) + loginName) {
        windowparts::addMessage(window, message);
        password_ = windowparts::addEntry(
            window, "?Password", inLanguage(language, "New &password:", "Nuwe &wagwoord:"), typed_, true);
        confirmation_ =
            windowparts::addEntry(window, "?Confirmation",
                                  inLanguage(language, "Password &again:", "Wagwoord &weer:"), again_, true);
        windowparts::addButtons(*this, language);
        windowparts::applyFont(window, font);
    }
    // Covers the ways out that do not pass through take(), such as an exception from Run().
    ~PasswordWindow() override { wipe(); }

    Level Init() override {
        const Level level = WindowManager::Init();
        window.select(password_);
        return level;
    }
    // Call once, after Run(). The Secrets must be made before wipe() clears the strings they are
    // made from; a cancelled window gives no value but is wiped all the same.
    std::optional<std::pair<Secret, Secret>> take() {
        std::optional<std::pair<Secret, Secret>> result;
        if (Response == classlib::RequestCompleted) result.emplace(Secret(typed_), Secret(again_));
        wipe();
        return result;
    }

  private:
    void wipe() {
        windowparts::wipe(window, password_, typed_);
        windowparts::wipe(window, confirmation_, again_);
    }
    std::string typed_, again_;
    int password_ = 0, confirmation_ = 0;
};

}  // namespace

void AccessRightsWindow::setPassword() {
    const AccessEntry* entry = highlighted();
    if (!entry) return;
    // A copy, so the loop does not depend on the entry pointer while the windows run.
    const std::string loginName = entry->loginName;
    std::string message;
    for (;;) {
        std::optional<std::pair<Secret, Secret>> typed;
        {
            PasswordWindow form(language_, font_, loginName, message);
            form.Run();
            typed = form.take();
        }
        if (!typed) return;
        // The window does not compare the two passwords itself; both go to the action, and its
        // refusal becomes the message of the next, empty window. The loop ends when the action
        // accepts or the user cancels.
        const auto refused = actions_.setPassword(loginName, typed->first, typed->second);
        if (!refused) return;
        message = messageText(*refused, language_);
    }
}

namespace {

// New access codes of one set, typed hidden; they leave the window only as
// Secrets, and the window's copies are wiped.
class AccessCodesWindow : public classlib::WindowManager {
  public:
    AccessCodesWindow(Language language, const FontSpec& font, const std::string& setting, int count,
                      const std::string& message)
        : WindowManager("AccessCodesWindow",
                        std::string(inLanguage(language, "Access Codes - ", "Toegangskodes - ")) + setting),
          typed_(static_cast<std::size_t>(count)) {
        windowparts::addMessage(window, message);
        for (int i = 0; i < count; ++i)
            entries_.push_back(windowparts::addEntry(
                window, "?Code:" + std::to_string(i + 1),
                std::string(inLanguage(language, "Code ", "Kode ")) + std::to_string(i + 1) + ":",
                typed_[static_cast<std::size_t>(i)], true));
        windowparts::addButtons(*this, language);
        windowparts::applyFont(window, font);
    }
    ~AccessCodesWindow() override { wipe(); }

    std::optional<std::vector<Secret>> take() {
        std::optional<std::vector<Secret>> result;
        if (Response == classlib::RequestCompleted) {
            result.emplace();
            // Keeps the order of the entries, so Code 1 comes first.
            for (const std::string& code : typed_) result->emplace_back(code);
        }
        wipe();
        return result;
    }

  private:
    void wipe() {
        // Entry i and typed_[i] belong together, as the constructor paired them.
        for (std::size_t i = 0; i < entries_.size(); ++i) windowparts::wipe(window, entries_[i], typed_[i]);
    }
    std::vector<std::string> typed_;
    std::vector<int> entries_;
};

}  // namespace

void AccessRightsWindow::setAccessCodes() {
    std::size_t chosen = 0;
    if (actions_.accessCodeSets.size() > 1) {
        std::string menu;
        // Two sets named Gate and Vault give the menu "Gate|Vault". Items count from 1, so
        // choosing Vault returns 2 and picks index 1; a result below 1 means that nothing was
        // chosen. A single set is taken without a menu.
        for (const auto& [setting, count] : actions_.accessCodeSets) menu += (menu.empty() ? "" : "|") + setting;
        const int item = classlib::popupMenu(window, menu);
        if (item < 1) return;
        chosen = static_cast<std::size_t>(item - 1);
    }
    const auto& [setting, count] = actions_.accessCodeSets[chosen];
    std::string message;
    for (;;) {
        std::optional<std::vector<Secret>> typed;
        {
            AccessCodesWindow form(language_, font_, setting, count, message);
            form.Run();
            typed = form.take();
        }
        if (!typed) return;
        // Works as in setPassword(): a refusal opens a new window with the reason, and the codes
        // have to be typed again.
        const auto refused = actions_.setAccessCodes(setting, *typed);
        if (!refused) return;
        message = messageText(*refused, language_);
    }
}

Level AccessRightsWindow::Init() {
    const Level level = WindowManager::Init();
    // Sets the boxes and buttons for the starting selection, before any selection event arrives.
    showHighlighted();
    window.select(users_);
    return level;
}

Level AccessRightsWindow::TakeNewSelection() {
    // Other controls can raise this event too; only a move in the user list changes whose rights
    // are shown.
    if (window.field() == users_) showHighlighted();
    return WindowManager::TakeNewSelection();
}

// No value means the window was not completed, while an empty list means it was completed with no
// right changed. Cancelling drops only the check box edits; what the actions have done stays done.
std::optional<std::vector<AccessEntry>> AccessRightsWindow::changes() const {
    if (Response != classlib::RequestCompleted) return std::nullopt;
    std::vector<AccessEntry> changed;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].access != original_[i].access) changed.push_back(entries_[i]);
    return changed;
}

}  // namespace login
