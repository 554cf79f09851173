/*
 * Decides who may log in, what each session's user may run and which changes to users, rights and
 * access codes are accepted. Most calls go through the store, which must be opened first;
 * otherwise store() throws. A login turns checked credentials into a session number, and later
 * calls map that number back to a user record read afresh from the store. Changes therefore affect
 * sessions that are already running. Administrative calls check for a supervisor first, then
 * validate, then write, and report a refusal as a message id.
 */
#include "platform/login/LoginKit.h"

#include <thread>

#include "platform/login/UserRules.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>

namespace login {

LoginKit::LoginKit() : hasher_(setup_.passwordCost) {}

LoginKit::~LoginKit() = default;

// Replaces the hasher along with the setup, and drops the dummy hash so that the next one is made
// at the new password cost. An open store stays as it is, because the folder is read again only
// when the open count is zero.
void LoginKit::configure(const Setup& setup) {
    setup_ = setup;
    hasher_ = PasswordHasher(setup.passwordCost);
    dummyHash_.clear();
    // The kit's settings file names the language file the program used last,
    // so the login speaks the user's language before the program runs.
    try {
        const std::string settings = rt::fromUtf8((storeFolder() / "Secwin.Ini").string());
        if (const std::string file = rt::getIni("SecWin", "LanguageFile", "", settings); !file.empty())
            language_ = languageFromFileName(file);
    } catch (const StoreError&) {
        // No program folder to read it from: the kit keeps its language.
    }
}

void LoginKit::setUi(LoginUi* ui) {
    ui_ = ui;
}

void LoginKit::openStore() {
    // The count goes up only after the store was built, so a constructor that throws leaves the
    // kit closed and the next call tries again. Nested opens share one store: two opens need two
    // closes before it is released.
    if (openCount_ == 0) store_ = std::make_unique<LoginStore>(storeFolder());
    ++openCount_;
}

void LoginKit::closeStore() {
    if (openCount_ == 0) return;
    if (--openCount_ == 0) store_.reset();
}

LoginStore& LoginKit::store() {
    if (!store_) throw std::logic_error("the login store is not open");
    return *store_;
}

LoginUi& LoginKit::ui() {
    if (!ui_) throw std::logic_error("the login kit has no user interface");
    return *ui_;
}

std::int64_t LoginKit::now() const {
    if (setup_.clock) return setup_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::filesystem::path LoginKit::storeFolder() const {
    if (!setup_.storeDir.empty()) return setup_.storeDir;
    std::error_code ec;
    // On Linux this link names the running executable, so the default folder does not depend on
    // the current directory.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw StoreError("the program's folder cannot be found: " + ec.message());
    return program.parent_path();
}

Session LoginKit::login(std::string_view title, LoginOptions options) {
    if (!store().hasUsers()) return firstUserLogin(title);

    // The attempt limit is raised to at least 1, so the loop runs at least once and the message
    // shown after it is set. Each refused round puts its reason and the typed login name into the
    // next prompt; the password is not carried over.
    LoginPrompt prompt{
        std::string(title), {}, language_, setup_.defaultFont, 1, std::max(1, options.maxAttempts), {}};
    for (; prompt.attempt <= prompt.maxAttempts; ++prompt.attempt) {
        auto credentials = ui().askCredentials(prompt);
        if (!credentials) return 0;
        const auto checked = checkCredentials(credentials->loginName, credentials->password);
        if (const auto* user = std::get_if<UserId>(&checked)) return startSession(*user);
        prompt.message = messageText(std::get<MessageId>(checked), language_);
        prompt.loginName = credentials->loginName;
    }
    ui().showMessage(messageTitle(language_), prompt.message);
    return 0;
}

// Asks until a user is created or the window is cancelled, with no limit on tries. The names are
// kept between rounds, the passwords are not.
Session LoginKit::firstUserLogin(std::string_view title) {
    FirstUserPrompt prompt{std::string(title), {}, language_, setup_.defaultFont, {}, {}, false};
    for (;;) {
        auto user = ui().askFirstUser(prompt);
        if (!user) return 0;
        const auto added = addCheckedUser(*user, true);
        if (const auto* id = std::get_if<UserId>(&added)) return startSession(*id);
        // Another program created the first user meanwhile: log in as usual.
        if (store().hasUsers()) return login(title);
        prompt.message = messageText(std::get<MessageId>(added), language_);
        prompt.loginName = user->loginName;
        prompt.displayName = user->displayName;
    }
}

Session LoginKit::startSession(UserId user) {
    // Numbers start at 1 and are not reused after a logout, which leaves 0 free to mean no
    // session.
    const Session session = ++lastSession_;
    sessions_.emplace(session, user);
    appNumQueue_.push(session);
    return session;
}

void LoginKit::logout(Session session) {
    if (session == 0) return;
    sessions_.erase(session);
    appNumQueue_.remove(session);
}

std::variant<UserId, MessageId> LoginKit::checkCredentials(std::string_view loginName,
                                                           const Secret& password) {
    auto& s = store();
    const auto user = s.findUser(loginName);
    if (!user || user->disabled) {
        // As long as a wrong password takes: one Argon2id computation (the
        // first refusal makes the hash that later ones verify against).
        if (dummyHash_.empty())
            dummyHash_ = hasher_.hash("no user has this password");
        else
            hasher_.verify(dummyHash_, password.view());
        return MessageId::LoginFailed;
    }
    // The lock is tested before the password, so during the wait even the right password is
    // refused, and such a try is not counted as a further failure.
    if (isLocked(*user)) return MessageId::LoginLocked;
    if (!hasher_.verify(user->passwordHash, password.view())) {
        s.recordFailedAttempt(user->id, now());
        // The record was read before this failure was stored, hence the + 1: with 4 earlier
        // failures, the fifth wrong password already answers LoginLocked.
        return user->failedAttempts + 1 >= kMaxFailedAttempts ? MessageId::LoginLocked
                                                              : MessageId::LoginFailed;
    }
    // The password's plain text is at hand only now, so this is the moment to renew a hash made at
    // another cost. That branch needs no separate clearing of failures, as setting a hash also
    // clears them.
    if (hasher_.needsRehash(user->passwordHash))
        s.setPasswordHash(user->id, hasher_.hash(password.view()));
    else if (user->failedAttempts != 0)
        s.clearFailedAttempts(user->id);
    return user->id;
}

bool LoginKit::isLocked(const UserRecord& user) {
    if (user.failedAttempts < kMaxFailedAttempts) return false;
    // With 5 failures the wait is 60 seconds, with 6 it is 120, with 10 it is 60 << 5 = 1920, and
    // from 16 on the one-day limit of 86400 applies. Capping the doublings at 20 keeps the shift
    // far from overflowing 64 bits.
    const int doublings = std::min(user.failedAttempts - kMaxFailedAttempts, 20);
    std::int64_t wait = std::min(kFirstLockSeconds << doublings, kLongestLockSeconds);
    // Without another supervisor able to log in, the wait stops growing at 900 seconds: 8 failures
    // give 480, and 9 give 960, cut to 900.
    if (user.supervisor && !otherSupervisorCanLogIn(user.id))
        wait = std::min(wait, kLastSupervisorRetrySeconds);
    return now() - user.lastFailedAt < wait;
}

// A supervisor with 5 or more failures does not count here even once his wait is over, because the
// number stays until he logs in or gets a new password. Both the shorter lock and the refusal to
// disable the last supervisor rest on this answer.
bool LoginKit::otherSupervisorCanLogIn(UserId user) {
    for (const auto& other : store().users())
        if (other.id != user && other.supervisor && !other.disabled &&
            other.failedAttempts < kMaxFailedAttempts)
            return true;
    return false;
}

// Gives nothing both for an unknown session and for a user no longer in the store. The record is
// read on each call, so callers see a user's current standing and not the one he had at login.
std::optional<UserRecord> LoginKit::sessionUser(Session session) {
    const auto it = sessions_.find(session);
    if (it == sessions_.end()) return std::nullopt;
    return store().findUser(it->second);
}

bool LoginKit::isSupervisor(Session session) {
    const auto user = sessionUser(session);
    return user && user->supervisor && !user->disabled;
}

// An empty result means there is no such user, whereas a disabled user gets a full-width string
// built from nothing. Being disabled is tested before being a supervisor, so a disabled supervisor
// loses his rights too. A procedure with no stored string is treated like an empty one.
std::string LoginKit::accessString(Session session, std::string_view procedure) {
    const auto user = sessionUser(session);
    if (!user) return {};
    if (user->disabled) return fullWidth({});
    if (user->supervisor) return allGranted();
    return fullWidth(store().access(setup_.appName, procedure, user->id).value_or(std::string()));
}

bool LoginKit::mayRun(Session session, std::string_view procedure) {
    const auto access = accessString(session, procedure);
    // The emptiness test must come first, since front() on an empty string is undefined.
    return !access.empty() && access.front() == '1';
}

void LoginKit::showMessage(MessageId id) {
    ui().showMessage(messageTitle(language_), messageText(id, language_));
}

Refusal LoginKit::editAccess(Session session, std::string_view procedure,
                             std::span<const std::string> rightNames) {
    // Too many names is a mistake in the calling program, so it throws instead of showing the user
    // a refusal.
    if (rightNames.size() > kAccessPlaces) throw std::invalid_argument("more than 251 right names");
    auto refuse = [this](MessageId fault) {
        showMessage(fault);
        return fault;
    };
    if (!isSupervisor(session)) return refuse(MessageId::SupervisorOnly);

    AccessEditRequest request{std::string(procedure), {rightNames.begin(), rightNames.end()}, {}, language_,
                              setup_.defaultFont,     userActions(session, procedure)};
    {
        auto& s = store();
        // The right names are stored before the editor opens, so they are kept even if the
        // supervisor cancels.
        s.setRightNames(setup_.appName, procedure, rightNamesText(rightNames));
        for (const auto& user : s.users())
            request.users.push_back(
                {user.id, user.loginName, user.displayName, user.supervisor, user.disabled,
                 fullWidth(s.access(setup_.appName, procedure, user.id).value_or(std::string()))});
    }
    const auto edited = ui().editAccess(request);
    // Cancelling returns the same as success: nothing was refused, and the access strings stay as
    // they were.
    if (!edited) return std::nullopt;

    // The editor is a window: other threads ran meanwhile, so the store and
    // the editing user's standing are looked at afresh.
    auto& s = store();
    if (!isSupervisor(session)) return refuse(MessageId::SupervisorOnly);
    // Every entry is checked before the first write, so one bad string or vanished user refuses
    // the whole edit. The writes then share one transaction.
    for (const auto& entry : *edited) {
        if (!isValidAccessString(entry.access)) return refuse(MessageId::AccessStringInvalid);
        if (!s.findUser(entry.user)) return refuse(MessageId::NoSuchUser);
    }
    LoginStore::Transaction transaction(s);
    for (const auto& entry : *edited) s.setAccess(setup_.appName, procedure, entry.user, entry.access);
    transaction.commit();
    return std::nullopt;
}

// Packs the kit's operations into callbacks for the editor, bound to the session that opened it.
// The changing ones go through the public methods, which check for a supervisor at each call, so a
// user who loses that standing while the editor is open is refused. The callbacks hold this, so
// the kit must outlive them.
UserActions LoginKit::userActions(Session supervisor, std::string_view procedure) {
    UserActions actions;
    actions.addUser = [this, supervisor](const NewUser& user) { return addUser(supervisor, user); };
    actions.setDisabled = [this, supervisor](std::string_view loginName, bool disabled) {
        return setDisabled(supervisor, loginName, disabled);
    };
    actions.setPassword = [this, supervisor](std::string_view loginName, const Secret& password,
                                             const Secret& confirmation) {
        return setPassword(supervisor, loginName, password, confirmation);
    };
    for (const CodeSet& set : codeSets_) actions.accessCodeSets.emplace_back(set.setting, set.count);
    actions.setAccessCodes = [this, supervisor](std::string_view setting, std::span<const Secret> codes) {
        return setAccessCodes(supervisor, setting, codes);
    };
    actions.entryOf =
        [this, procedure = std::string(procedure)](std::string_view loginName) -> std::optional<AccessEntry> {
        auto& s = store();
        const auto user = s.findUser(loginName);
        if (!user) return std::nullopt;
        return AccessEntry{user->id,
                           user->loginName,
                           user->displayName,
                           user->supervisor,
                           user->disabled,
                           fullWidth(s.access(setup_.appName, procedure, user->id).value_or(std::string()))};
    };
    return actions;
}

bool LoginKit::needsFirstUser() {
    return !store().hasUsers();
}

// Returns the first fault found, in the order login name, name, password, repetition, so the user
// sees one reason at a time. The password rule also receives the login name.
Refusal LoginKit::checkNewUser(const NewUser& user) const {
    if (auto fault = checkLoginName(user.loginName)) return fault;
    if (auto fault = checkDisplayName(user.displayName)) return fault;
    if (auto fault = checkPassword(user.password.view(), user.loginName)) return fault;
    if (user.password.view() != user.confirmation.view()) return MessageId::PasswordsDiffer;
    return std::nullopt;
}

std::variant<UserId, MessageId> LoginKit::addCheckedUser(const NewUser& user, bool onlyAsFirst) {
    if (auto fault = checkNewUser(user)) return *fault;
    auto& s = store();
    // The password is hashed while the record is built, before the transaction starts, so the slow
    // computation does not hold the transaction open. The id of 0 is a placeholder; the store
    // returns the real one.
    UserRecord record{0,
                      user.loginName,
                      user.displayName,
                      hasher_.hash(user.password.view()),
                      onlyAsFirst || user.supervisor,
                      false,
                      0,
                      0};
    LoginStore::Transaction transaction(s);
    // Tested inside the transaction so that the check and the insert belong together; a test made
    // before it could be outdated if another program added a user in between.
    if (onlyAsFirst && s.hasUsers()) return MessageId::SupervisorOnly;
    // No id back means the login name already exists, and the method then leaves without
    // committing.
    const auto id = s.addUser(record);
    if (!id) return MessageId::LoginNameTaken;
    transaction.commit();
    return *id;
}

Refusal LoginKit::createFirstUser(const NewUser& user) {
    const auto added = addCheckedUser(user, true);
    if (const auto* fault = std::get_if<MessageId>(&added)) return *fault;
    return std::nullopt;
}

Refusal LoginKit::addUser(Session supervisor, const NewUser& user) {
    if (!isSupervisor(supervisor)) return MessageId::SupervisorOnly;
    const auto added = addCheckedUser(user, false);
    if (const auto* fault = std::get_if<MessageId>(&added)) return *fault;
    return std::nullopt;
}

Refusal LoginKit::setDisabled(Session supervisor, std::string_view loginName, bool disabled) {
    if (!isSupervisor(supervisor)) return MessageId::SupervisorOnly;
    auto& s = store();
    // The transaction opens before the user is read, so the last-supervisor test and the write
    // work on the same state. Enabling a user skips that test, as it cannot reduce the supervisors
    // who can log in.
    LoginStore::Transaction transaction(s);
    const auto user = s.findUser(loginName);
    if (!user) return MessageId::NoSuchUser;
    if (disabled && user->supervisor && !otherSupervisorCanLogIn(user->id)) return MessageId::LastSupervisor;
    s.setDisabled(user->id, disabled);
    transaction.commit();
    return std::nullopt;
}

Refusal LoginKit::setPassword(Session supervisor, std::string_view loginName, const Secret& password,
                              const Secret& confirmation) {
    if (!isSupervisor(supervisor)) return MessageId::SupervisorOnly;
    auto& s = store();
    const auto user = s.findUser(loginName);
    if (!user) return MessageId::NoSuchUser;
    if (auto fault = checkPassword(password.view(), user->loginName)) return fault;
    if (password.view() != confirmation.view()) return MessageId::PasswordsDiffer;
    s.setPasswordHash(user->id, hasher_.hash(password.view()));
    return std::nullopt;
}

LoginKit& kit() {
    // Built on the first call, and C++ guarantees that this happens once even when several threads
    // arrive together.
    static LoginKit instance;
    return instance;
}

namespace {
constexpr std::string_view kAccessCodePrefix = "AccessCodes:";
}  // namespace

// Declaring a setting again, in any letter case, replaces the earlier set and keeps its place in
// the list, so the editor does not offer it twice.
void LoginKit::addAccessCodeSet(std::string setting, int count, CodeForm canonical) {
    for (CodeSet& set : codeSets_)
        if (rt::equalNoCase(set.setting, setting)) {
            set = {std::move(setting), count, std::move(canonical)};
            return;
        }
    codeSets_.push_back({std::move(setting), count, std::move(canonical)});
}

// The pointer refers into the vector and may dangle after another addAccessCodeSet, so use it at
// once and do not store it.
const LoginKit::CodeSet* LoginKit::codeSet(std::string_view setting) const {
    for (const CodeSet& set : codeSets_)
        if (rt::equalNoCase(set.setting, setting)) return &set;
    return nullptr;
}

// Builds the complete new list first and stores it in one write, so an invalid code leaves the old
// codes in force. Blank codes are skipped; if all are blank, an empty text is stored and
// hasAccessCodes answers false. Hashes are joined by line feeds: two codes give two hashes with
// one '\n' between them, which is how checkAccessCode splits them.
Refusal LoginKit::setAccessCodes(Session supervisor, std::string_view setting, std::span<const Secret> codes) {
    if (!isSupervisor(supervisor)) return MessageId::SupervisorOnly;
    const CodeSet* set = codeSet(setting);
    std::string hashes;
    for (const Secret& code : codes) {
        if (code.empty()) continue;
        std::optional<std::string> form = set && set->canonical ? set->canonical(code.view())
                                                                : std::optional<std::string>(code.view());
        if (!form) return MessageId::AccessCodeInvalid;
        const Secret canonical(*form);
        // The plain string is overwritten once the Secret has been made from it, so the code does
        // not linger in ordinary memory.
        std::fill(form->begin(), form->end(), '\0');
        if (!hashes.empty()) hashes += '\n';
        hashes += hasher_.hash(canonical.view());
    }
    auto& s = store();
    LoginStore::Transaction transaction(s);
    s.setProtectedSetting(std::string(kAccessCodePrefix) + std::string(setting), hashes);
    transaction.commit();
    return std::nullopt;
}

bool LoginKit::hasAccessCodes(std::string_view setting) {
    const auto hashes = store().protectedSetting(std::string(kAccessCodePrefix) + std::string(setting));
    return hashes && !hashes->empty();
}

bool LoginKit::accessCodesLocked(Session session, std::string_view setting) {
    const auto user = sessionUser(session);
    // Counts the failures of the last 900 seconds, so the lock ends by itself as old ones drop out
    // of the window. Sessions without a user share the count kept under user id 0.
    return store().codeFailuresSince(user ? user->id : 0, setting, now() - kWrongCodeWindowSeconds) >=
           kMaxWrongCodes;
}

bool LoginKit::mayRunUnlessUnset(Session session, std::string_view procedure) {
    const auto user = sessionUser(session);
    if (!user) return true;
    // Tells an access string that was never set from one that refuses: with none stored, an
    // enabled user may run the procedure, while a stored string goes through mayRun and needs a
    // '1' in front. Supervisors skip this test.
    if (!user->supervisor && !store().access(setup_.appName, procedure, user->id)) return !user->disabled;
    return mayRun(session, procedure);
}

CodeCheck LoginKit::checkAccessCode(Session session, std::string_view setting, const Secret& code) {
    const auto user = sessionUser(session);
    const UserId who = user ? user->id : 0;
    auto& s = store();
    // A locked user is turned away before any hash is computed, and the try is not recorded, so
    // repeated tries do not prolong the lock.
    if (accessCodesLocked(session, setting)) return CodeCheck::TooMany;
    const std::string hashes =
        s.protectedSetting(std::string(kAccessCodePrefix) + std::string(setting)).value_or(std::string());
    const CodeSet* set = codeSet(setting);
    std::optional<std::string> form =
        set && set->canonical ? set->canonical(code.view()) : std::optional<std::string>(code.view());
    // A code the canonical form rejects becomes empty here. The loop below then does not run, and
    // the try is counted and paused like any other wrong code.
    const Secret canonical(form.value_or(std::string()));
    if (form) std::fill(form->begin(), form->end(), '\0');
    bool right = false;
    for (std::size_t start = 0; start < hashes.size() && !canonical.empty();) {
        std::size_t end = hashes.find('\n', start);
        if (end == std::string::npos) end = hashes.size();
        if (hasher_.verify(std::string_view(hashes).substr(start, end - start), canonical.view())) {
            right = true;
            break;
        }
        // Steps over the line feed. After the last hash, start is one past the size, which ends
        // the loop.
        start = end + 1;
    }
    if (right) return CodeCheck::Right;
    {
        // The failure is committed before the pause, so it already counts if the program is ended
        // while waiting, and the transaction is not held open during the pause.
        LoginStore::Transaction transaction(s);
        s.recordCodeFailure(who, setting, now());
        transaction.commit();
    }
    if (setup_.pause)
        setup_.pause(kWrongCodePause);
    else
        std::this_thread::sleep_for(kWrongCodePause);
    return CodeCheck::Wrong;
}

}  // namespace login
