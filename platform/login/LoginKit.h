// The login kit: who may use the program, and which procedures each user may
// run. Users and their access strings live in the kit's store; sessions live
// in memory only. The program calls:
//   configure          application name, the store's folder, the windows' font
//   openStore          open (and on first use create) the store; counted
//   closeStore         close it; counted, and harmless when already closed
//   login / logout     a session handle, 0 when the user cancels or fails
//   accessString       a user's rights for a procedure ('1' first = may run)
//   showMessage        the kit's own messages ("AccessRestricted" …)
//   editAccess         the access-rights editor, for supervisors only
//   setLanguage        English or Afrikaans texts
//
// Rules the kit keeps:
// - Passwords are stored only as salted Argon2id hashes and never logged or shown.
// - A store without users asks for a first user, who is a supervisor.
// - Supervisors may run everything; only they edit access rights and users.
// - After kMaxFailedAttempts failed logins in a row a user must wait before
//   the next try: kFirstLockSeconds, doubling with every further failure, up
//   to kLongestLockSeconds. A supervisor whom no other supervisor could unlock
//   never waits longer than kLastSupervisorRetrySeconds, so the program can
//   never be locked for good. A supervisor who sets a user's password clears
//   the failures at once.
// - An unknown or disabled login name costs a password hash like a wrong
//   password does, so the time a refusal takes tells no names.
#pragma once

#include "platform/login/AccessRights.h"
#include "platform/login/LoginStore.h"
#include "platform/login/LoginTexts.h"
#include "platform/login/LoginUi.h"
#include "platform/login/PasswordHasher.h"
#include "platform/login/SessionStack.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace login {

inline constexpr int kMaxFailedAttempts = 5;
inline constexpr std::int64_t kFirstLockSeconds = 60;
inline constexpr std::int64_t kLongestLockSeconds = 24 * 60 * 60;
inline constexpr std::int64_t kLastSupervisorRetrySeconds = 15 * 60;

struct Setup {
    std::string appName;
    std::filesystem::path storeDir;  // empty: the folder of the running program
    FontSpec defaultFont;
    PasswordCost passwordCost = PasswordCost::interactive();
    std::function<std::int64_t()> clock;  // seconds since 1970; empty: the system clock
    std::function<void(std::chrono::milliseconds)> pause;  // waits after a wrong code; empty: sleeps
};

// Access codes that open a guarded tool: kept as salted hashes in the store,
// checked per user, with a pause after each wrong code and a lock-out after
// kMaxWrongCodes wrong codes within kWrongCodeWindowSeconds.
inline constexpr int kMaxWrongCodes = 5;
inline constexpr std::int64_t kWrongCodeWindowSeconds = 15 * 60;
inline constexpr std::chrono::milliseconds kWrongCodePause{1000};
enum class CodeCheck { Right, Wrong, TooMany };

struct LoginOptions {
    int maxAttempts = 5;  // tries the login window allows before giving up
};

// Operations that can be refused return the message that says why, or
// nothing when done.
using Refusal = std::optional<MessageId>;

class LoginKit {
  public:
    LoginKit();
    ~LoginKit();
    LoginKit(const LoginKit&) = delete;
    LoginKit& operator=(const LoginKit&) = delete;

    // May be called again with the same values; a new store folder takes
    // effect the next time the store is opened.
    void configure(const Setup& setup);
    void setUi(LoginUi* ui);  // not owned; must outlive its use

    // Throws StoreError when the store cannot be opened or created.
    void openStore();
    void closeStore();
    bool storeOpen() const { return store_ != nullptr; }

    Session login(std::string_view title, LoginOptions options = {});
    void logout(Session session);
    // AppNumQueue: the sessions of this process, newest first.
    const SessionStack& appNumQueue() const { return appNumQueue_; }

    // All 251 places; empty for a session that does not exist.
    std::string accessString(Session session, std::string_view procedure);
    bool mayRun(Session session, std::string_view procedure);

    void showMessage(MessageId id);
    // Opens the editor for the procedure's rights; a user who is not a
    // supervisor is shown SupervisorOnly instead and nothing changes.
    Refusal editAccess(Session session, std::string_view procedure, std::span<const std::string> rightNames);

    void setLanguage(Language language) { language_ = language; }
    Language language() const { return language_; }
    const FontSpec& defaultFont() const { return setup_.defaultFont; }
    const std::string& appName() const { return setup_.appName; }

    bool needsFirstUser();
    // Creates the first user, a supervisor; refused once the store has users.
    Refusal createFirstUser(const NewUser& user);

    // User administration; each refused unless the session's user is a supervisor.
    Refusal addUser(Session supervisor, const NewUser& user);
    Refusal setDisabled(Session supervisor, std::string_view loginName, bool disabled);
    // Also clears the user's failed attempts, which unlocks a locked user.
    Refusal setPassword(Session supervisor, std::string_view loginName, const Secret& password,
                        const Secret& confirmation);

    // Declares a set of access codes supervisors may set from the
    // access-rights window: `count` codes, each taken as `canonical` gives
    // it (nothing: the code is refused); checks compare that form too.
    using CodeForm = std::function<std::optional<std::string>(std::string_view)>;
    void addAccessCodeSet(std::string setting, int count, CodeForm canonical);
    // Replaces the access codes of `setting` (each kept only as its hash);
    // refused unless the session's user is a supervisor.
    Refusal setAccessCodes(Session supervisor, std::string_view setting, std::span<const Secret> codes);
    bool hasAccessCodes(std::string_view setting);
    // Whether `code` is one of the setting's codes. With none set every code
    // is wrong. A wrong code is counted for the session's user and answered
    // after a pause; too many recent wrong codes refuse without looking.
    CodeCheck checkAccessCode(Session session, std::string_view setting, const Secret& code);
    // Whether the session's user has typed too many wrong codes of the setting lately.
    bool accessCodesLocked(Session session, std::string_view setting);
    // mayRun, except that a user for whom no access string of the procedure
    // is set may run it.
    bool mayRunUnlessUnset(Session session, std::string_view procedure);

  private:
    LoginStore& store();
    LoginUi& ui();
    std::int64_t now() const;
    std::filesystem::path storeFolder() const;

    Session firstUserLogin(std::string_view title);
    Session startSession(UserId user);
    std::variant<UserId, MessageId> checkCredentials(std::string_view loginName, const Secret& password);
    std::variant<UserId, MessageId> addCheckedUser(const NewUser& user, bool onlyAsFirst);
    Refusal checkNewUser(const NewUser& user) const;
    std::optional<UserRecord> sessionUser(Session session);
    bool isSupervisor(Session session);
    bool isLocked(const UserRecord& user);
    UserActions userActions(Session supervisor, std::string_view procedure);
    bool otherSupervisorCanLogIn(UserId user);

    Setup setup_;
    PasswordHasher hasher_;
    std::string dummyHash_;  // checked against for names that have no usable login
    LoginUi* ui_ = nullptr;
    std::unique_ptr<LoginStore> store_;
    int openCount_ = 0;
    Language language_ = Language::English;
    std::map<Session, UserId> sessions_;
    Session lastSession_ = 0;
    SessionStack appNumQueue_;
    struct CodeSet {
        std::string setting;
        int count = 0;
        CodeForm canonical;
    };
    std::vector<CodeSet> codeSets_;
    const CodeSet* codeSet(std::string_view setting) const;
};

// The process-wide kit that the program and its libraries share.
LoginKit& kit();

}  // namespace login
