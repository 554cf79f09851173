// The kit's store: one SQLite database in the kit's folder with the users,
// the access strings per application, procedure and user, and the right names
// of each procedure. Passwords are kept only as Argon2id hash strings; every
// value reaches SQLite as a bound parameter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace login {

using UserId = std::int64_t;

struct UserRecord {
    UserId id = 0;
    std::string loginName;
    std::string displayName;
    std::string passwordHash;
    bool supervisor = false;
    bool disabled = false;
    int failedAttempts = 0;
    std::int64_t lastFailedAt = 0;  // seconds since 1970, 0 when none
};

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LoginStore {
  public:
    static constexpr std::string_view fileName = "Login.sqlite";

    // Opens the store in the folder, creating the folder's store file and its
    // tables when missing. Throws StoreError.
    explicit LoginStore(const std::filesystem::path& folder);
    ~LoginStore();
    LoginStore(const LoginStore&) = delete;
    LoginStore& operator=(const LoginStore&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A write transaction, taken at once so that two programs never both
    // decide on the same state; rolled back unless committed.
    class Transaction {
      public:
        explicit Transaction(LoginStore& store);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        LoginStore& store_;
        bool done_ = false;
    };

    bool hasUsers();
    std::optional<UserRecord> findUser(std::string_view loginName);
    std::optional<UserRecord> findUser(UserId id);
    std::vector<UserRecord> users();  // in login-name order

    // Nothing when the login name is taken.
    std::optional<UserId> addUser(const UserRecord& user);
    // A new hash also clears the failed attempts: setting a password unlocks.
    void setPasswordHash(UserId id, std::string_view hash);
    void recordFailedAttempt(UserId id, std::int64_t when);
    void clearFailedAttempts(UserId id);
    void setDisabled(UserId id, bool disabled);

    std::optional<std::string> access(std::string_view application, std::string_view procedure, UserId user);
    void setAccess(std::string_view application, std::string_view procedure, UserId user,
                   std::string_view access);
    std::optional<std::string> rightNames(std::string_view application, std::string_view procedure);
    void setRightNames(std::string_view application, std::string_view procedure, std::string_view names);

    // The installation's own secrets besides the users' passwords (access
    // codes as hashes, keys), by name; nothing when not set.
    std::optional<std::string> protectedSetting(std::string_view name);
    void setProtectedSetting(std::string_view name, std::string_view value);
    // Wrong access codes, per user and setting, with when they were typed.
    void recordCodeFailure(UserId user, std::string_view setting, std::int64_t when);
    int codeFailuresSince(UserId user, std::string_view setting, std::int64_t since);

  private:
    void execute(const char* sql);
    void createTables();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

}  // namespace login
