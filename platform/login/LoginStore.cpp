// Application and procedure names compare without regard to case, as the
// system's procedure names do; login names likewise (ASCII case). The
// program's text is Windows-1252; the store holds it as UTF-8, so the file
// reads correctly in any SQLite tool.
#include "platform/login/LoginStore.h"

#include "platform/runtime/Text.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <utility>

namespace login {

namespace {

constexpr int kSchemaVersion = 1;
// While another connection holds the lock, a statement retries for up to this long; after that
// SQLite reports busy, which surfaces here as a StoreError.
constexpr int kBusyTimeoutMs = 2000;

// The collation declared on a column governs its UNIQUE and PRIMARY KEY checks and the comparisons
// in the queries below, so no query repeats NOCASE. The GLOB pattern matches a string holding any
// character other than 0 or 1: "0110" and the empty string pass the check, "012" is refused.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
    id              INTEGER PRIMARY KEY,
    login_name      TEXT NOT NULL UNIQUE COLLATE NOCASE,
    display_name    TEXT NOT NULL,
    password_hash   TEXT NOT NULL,
    supervisor      INTEGER NOT NULL DEFAULT 0,
    disabled        INTEGER NOT NULL DEFAULT 0,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    last_failed_at  INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS procedures(
    application TEXT NOT NULL COLLATE NOCASE,
    procedure   TEXT NOT NULL COLLATE NOCASE,
    right_names TEXT NOT NULL,
    PRIMARY KEY(application, procedure));
CREATE TABLE IF NOT EXISTS rights(
    application TEXT NOT NULL COLLATE NOCASE,
    procedure   TEXT NOT NULL COLLATE NOCASE,
    user_id     INTEGER NOT NULL REFERENCES users(id),
    access      TEXT NOT NULL CHECK(length(access) <= 251 AND access NOT GLOB '*[^01]*'),
    PRIMARY KEY(application, procedure, user_id));
CREATE TABLE IF NOT EXISTS protected_settings(
    name  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS code_failures(
    user_id INTEGER NOT NULL,
    setting TEXT NOT NULL COLLATE NOCASE,
    at      INTEGER NOT NULL);
)sql";

// The text comes from the connection's most recent error, so call this before anything else uses
// the connection.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement; parameters are bound by position, from 1.
class Statement {
  public:
    // SQLite keeps its own copy of the SQL, so callers may pass the c_str() of a temporary. When
    // preparing fails stmt_ stays null, so nothing leaks although the destructor does not run.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db, "login store query");
    }
    // sqlite3_close refuses while a statement is still open, so statements must end before their
    // store does.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The comma fold runs left to right, so the first value gets position 1. The argument's type
    // picks the bindOne overload: a raw char pointer would convert to bool, and a plain int would
    // be ambiguous, so pass string_view and std::int64_t.
    template <typename... Values>
    Statement& bind(const Values&... values) {
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }

    // True while a row is there to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, "login store");
    }
    // For writes whose constraint may refuse them: false on a constraint violation.
    bool stepAllowingConstraint() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        // The low byte is the primary result code. An extended code such as 2067 (unique
        // constraint) masks to 19, SQLITE_CONSTRAINT, so both forms are recognised.
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
        fail(db_, "login store");
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        // Fetch the text before asking for its bytes: sqlite3_column_bytes then gives the length
        // of this UTF-8 form. The pointer lasts only until the next step or finalize, hence the
        // copy returned. SQL NULL reads as an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (!p) return {};
        return rt::fromUtf8(
            std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))));
    }

  private:
    void bindOne(int index, std::string_view value) {
        // The length bound is that of the converted text: an e-acute is one byte in Windows-1252
        // and two in UTF-8. An empty value still has a non-null data pointer, so it binds as empty
        // text rather than NULL, which the NOT NULL columns would refuse.
        const std::string utf8 = rt::toUtf8(value);
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, because utf8 is gone when this
        // function returns.
        check(sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
    }
    void bindOne(int index, std::int64_t value) { check(sqlite3_bind_int64(stmt_, index, value)); }
    void bindOne(int index, bool value) { check(sqlite3_bind_int(stmt_, index, value ? 1 : 0)); }
    void check(int rc) {
        if (rc != SQLITE_OK) fail(db_, "login store parameter");
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// readUser picks these columns by position, so a change to the order here must be made there too.
// The trailing blank lets callers append a WHERE or ORDER BY clause.
constexpr const char* kUserColumns =
    "SELECT id, login_name, display_name, password_hash, supervisor, disabled, failed_attempts, "
    "last_failed_at "
    "FROM users ";

UserRecord readUser(const Statement& s) {
    UserRecord u;
    u.id = s.integer(0);
    u.loginName = s.text(1);
    u.displayName = s.text(2);
    u.passwordHash = s.text(3);
    u.supervisor = s.integer(4) != 0;
    u.disabled = s.integer(5) != 0;
    u.failedAttempts = static_cast<int>(s.integer(6));
    u.lastFailedAt = s.integer(7);
    return u;
}

// Both callers look up a unique column, so there is at most one row to read.
std::optional<UserRecord> firstUser(Statement& s) {
    if (!s.step()) return std::nullopt;
    return readUser(s);
}

}  // namespace

LoginStore::LoginStore(const std::filesystem::path& folder) : path_(folder / fileName) {
    std::error_code ec;
    // A failure lands in ec and is not thrown; a folder that could not be made shows up when
    // SQLite fails to open the file.
    std::filesystem::create_directories(folder, ec);
    // The store holds password hashes and failure counters: only its owner
    // reads it. It is made 0600 before SQLite writes anything into it, and
    // SQLite gives its journal the same mode.
    if (const int made = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); made >= 0)
        ::close(made);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string message = "cannot open the login store " + path_.string();
        message += std::string(": ") + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        // SQLite can hand back a handle even when opening fails. Its message is read first, then
        // the handle is closed; closing null does nothing.
        sqlite3_close(db_);
        throw StoreError(message);
    }
    // The destructor does not run when a constructor throws, so the connection is closed here
    // before the error goes on.
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // SQLite applies this setting per connection and ignores it inside a transaction, so it
        // comes before createTables begins one.
        execute("PRAGMA foreign_keys = ON");
        createTables();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

LoginStore::~LoginStore() {
    sqlite3_close(db_);
}

// Takes SQL without parameters; one string may hold several statements, as kSchema does.
void LoginStore::execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, "login store");
}

void LoginStore::createTables() {
    // The write lock is taken before the version is read. When two programs start on a new store,
    // the second waits, then reads 1 and creates nothing. Any throw below rolls back.
    Transaction t(*this);
    Statement version(db_, "PRAGMA user_version");
    version.step();
    const auto found = version.integer(0);
    if (found > kSchemaVersion)
        throw StoreError("the login store " + path_.string() + " was made by a newer version of the program");
    if (found < kSchemaVersion) {
        execute(kSchema);
        // The version is part of the database file and commits together with the tables, so a
        // failure halfway leaves neither.
        execute("PRAGMA user_version = 1");
    }
    t.commit();
}

// SQLite does not nest BEGIN: opening a second Transaction on the same store while one is active
// throws StoreError.
LoginStore::Transaction::Transaction(LoginStore& store) : store_(store) {
    store_.execute("BEGIN IMMEDIATE");
}

LoginStore::Transaction::~Transaction() {
    // The result is ignored because a destructor must not throw, least of all while another error
    // is unwinding.
    if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void LoginStore::Transaction::commit() {
    store_.execute("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

bool LoginStore::hasUsers() {
    Statement s(db_, "SELECT EXISTS(SELECT 1 FROM users)");
    // EXISTS yields exactly one row, 0 or 1, so the result of step needs no test.
    s.step();
    return s.integer(0) != 0;
}

// NOCASE folds only A to Z: "ANNA" finds "anna", but accented capitals and small letters stay
// different.
std::optional<UserRecord> LoginStore::findUser(std::string_view loginName) {
    Statement s(db_, (std::string(kUserColumns) + "WHERE login_name = ?1").c_str());
    s.bind(loginName);
    return firstUser(s);
}

std::optional<UserRecord> LoginStore::findUser(UserId id) {
    Statement s(db_, (std::string(kUserColumns) + "WHERE id = ?1").c_str());
    s.bind(id);
    return firstUser(s);
}

std::vector<UserRecord> LoginStore::users() {
    Statement s(db_, (std::string(kUserColumns) + "ORDER BY login_name").c_str());
    std::vector<UserRecord> result;
    while (s.step()) result.push_back(readUser(s));
    return result;
}

// Only the five bound fields are taken from the record; its id and failure counters are ignored,
// and the new row starts with both counters at 0.
std::optional<UserId> LoginStore::addUser(const UserRecord& user) {
    Statement s(db_,
                "INSERT INTO users(login_name, display_name, password_hash, supervisor, disabled) "
                "VALUES(?1, ?2, ?3, ?4, ?5)");
    s.bind(std::string_view(user.loginName), std::string_view(user.displayName),
           std::string_view(user.passwordHash), user.supervisor, user.disabled);
    if (!s.stepAllowingConstraint()) return std::nullopt;
    // The id column is an INTEGER PRIMARY KEY and therefore the rowid itself.
    return sqlite3_last_insert_rowid(db_);
}

void LoginStore::setPasswordHash(UserId id, std::string_view hash) {
    // Parameters go by number, not by where they stand: the id is ?1 although ?2 comes first in
    // the text. One statement changes hash and counters together; an unknown id changes no row and
    // raises no error.
    Statement s(db_,
                "UPDATE users SET password_hash = ?2, failed_attempts = 0, last_failed_at = 0 WHERE id = ?1");
    s.bind(id, hash).step();
}

void LoginStore::recordFailedAttempt(UserId id, std::int64_t when) {
    // The addition happens inside the database, so two programs recording at the same moment do
    // not lose a count.
    Statement s(db_,
                "UPDATE users SET failed_attempts = failed_attempts + 1, last_failed_at = ?2 WHERE id = ?1");
    s.bind(id, when).step();
}

void LoginStore::clearFailedAttempts(UserId id) {
    Statement s(db_, "UPDATE users SET failed_attempts = 0, last_failed_at = 0 WHERE id = ?1");
    s.bind(id).step();
}

void LoginStore::setDisabled(UserId id, bool disabled) {
    Statement s(db_, "UPDATE users SET disabled = ?2 WHERE id = ?1");
    s.bind(id, disabled).step();
}

std::optional<std::string> LoginStore::access(std::string_view application, std::string_view procedure,
                                              UserId user) {
    Statement s(db_, "SELECT access FROM rights WHERE application = ?1 AND procedure = ?2 AND user_id = ?3");
    s.bind(application, procedure, user);
    // Nothing means no row was ever stored, which callers can tell apart from a stored string of
    // zeros.
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

void LoginStore::setAccess(std::string_view application, std::string_view procedure, UserId user,
                           std::string_view access) {
    // Inserts, or replaces the string when the three-part key exists; "excluded" is the row that
    // was refused. A string such as "012" or an unknown user breaks a constraint, and step turns
    // that into a StoreError.
    Statement s(db_,
                "INSERT INTO rights(application, procedure, user_id, access) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(application, procedure, user_id) DO UPDATE SET access = excluded.access");
    s.bind(application, procedure, user, access).step();
}

std::optional<std::string> LoginStore::rightNames(std::string_view application, std::string_view procedure) {
    Statement s(db_, "SELECT right_names FROM procedures WHERE application = ?1 AND procedure = ?2");
    s.bind(application, procedure);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

void LoginStore::setRightNames(std::string_view application, std::string_view procedure,
                               std::string_view names) {
    Statement s(db_,
                "INSERT INTO procedures(application, procedure, right_names) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(application, procedure) DO UPDATE SET right_names = excluded.right_names");
    s.bind(application, procedure, names).step();
}

std::optional<std::string> LoginStore::protectedSetting(std::string_view name) {
    Statement s(db_, "SELECT value FROM protected_settings WHERE name = ?");
    s.bind(name);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

void LoginStore::setProtectedSetting(std::string_view name, std::string_view value) {
    Statement s(db_, "INSERT INTO protected_settings(name, value) VALUES(?, ?) "
                     "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    s.bind(name, value).step();
}

// Each failure becomes its own row, so they can be counted over any span of time.
void LoginStore::recordCodeFailure(UserId user, std::string_view setting, std::int64_t when) {
    Statement s(db_, "INSERT INTO code_failures(user_id, setting, at) VALUES(?, ?, ?)");
    s.bind(static_cast<std::int64_t>(user), setting, when).step();
}

int LoginStore::codeFailuresSince(UserId user, std::string_view setting, std::int64_t since) {
    // The start is inclusive: with failures at 100, 160 and 200, a since of 160 counts 2.
    Statement s(db_, "SELECT count(*) FROM code_failures WHERE user_id = ? AND setting = ? AND at >= ?");
    s.bind(static_cast<std::int64_t>(user), setting, since);
    return s.step() ? static_cast<int>(s.integer(0)) : 0;
}

}  // namespace login
