// What the kit asks of its user interface. The kit holds the logic; the
// login window, the first-user window and the access-rights editor implement
// this interface (tests script it), so no decision about who may do what is
// ever left to a window.
#pragma once

#include "platform/login/LoginStore.h"
#include "platform/login/LoginTexts.h"
#include "platform/login/Secret.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace login {

// The font of the kit's windows, as the program sets it up.
struct FontSpec {
    std::string name;
    int size = 0;
    int weight = 0;
    int color = 0;
    int style = 0;
    int charset = 0;
    bool operator==(const FontSpec&) const = default;
};

struct Credentials {
    std::string loginName;
    Secret password;
};

struct LoginPrompt {
    std::string title;
    std::string message;  // why the kit asks again; empty the first time
    Language language = Language::English;
    FontSpec font;
    int attempt = 1;
    int maxAttempts = 1;
    std::string loginName;  // as typed before, shown again when the kit asks again
};

struct NewUser {
    std::string loginName;
    std::string displayName;
    Secret password;
    Secret confirmation;  // the password typed a second time
    bool supervisor = false;
};

struct FirstUserPrompt {
    std::string title;
    std::string message;  // why the kit asks again; empty the first time
    Language language = Language::English;
    FontSpec font;
    std::string loginName;  // as typed before, shown again when the kit asks again
    std::string displayName;
    bool newUser = false;  // a supervisor adds a user (who may be made a supervisor), not the first
};

// One user's access string for the procedure being edited (all 251 places).
struct AccessEntry {
    UserId user = 0;
    std::string loginName;
    std::string displayName;
    bool supervisor = false;  // supervisors may run everything, whatever their string says
    bool disabled = false;
    std::string access;
};

// What the access-rights editor may ask of the kit about users. The kit
// decides and checks each request as it comes; a refusal says why.
struct UserActions {
    std::function<std::optional<MessageId>(const NewUser&)> addUser;
    std::function<std::optional<MessageId>(std::string_view loginName, bool disabled)> setDisabled;
    std::function<std::optional<MessageId>(std::string_view loginName, const Secret& password,
                                           const Secret& confirmation)>
        setPassword;
    // The user as the store holds him now, with his access string for the procedure.
    std::function<std::optional<AccessEntry>(std::string_view loginName)> entryOf;
    // The installation's access codes a supervisor may replace: each set's
    // name and how many codes it holds.
    std::vector<std::pair<std::string, int>> accessCodeSets;
    std::function<std::optional<MessageId>(std::string_view setting, std::span<const Secret> codes)> setAccessCodes;
};

struct AccessEditRequest {
    std::string procedure;
    std::vector<std::string> rightNames;  // one name per place; empty names are unused places
    std::vector<AccessEntry> users;
    Language language = Language::English;
    FontSpec font;
    UserActions actions;  // empty: the editor edits access rights only
};

class LoginUi {
  public:
    virtual ~LoginUi() = default;

    // Nothing when the user cancels.
    virtual std::optional<Credentials> askCredentials(const LoginPrompt& prompt) = 0;
    virtual std::optional<NewUser> askFirstUser(const FirstUserPrompt& prompt) = 0;
    // The entries whose access the user changed (or all of them); nothing when cancelled.
    virtual std::optional<std::vector<AccessEntry>> editAccess(const AccessEditRequest& request) = 0;
    virtual void showMessage(std::string_view title, std::string_view text) = 0;
};

}  // namespace login
