/*
 * Checks the login store both through its interface and through its file. The tests make accounts
 * with the kit, then look at the database as raw bytes, through a fresh LoginStore, or after
 * altering it with SQLite directly. Where raw bytes are read or the file is altered, the kit's own
 * store is closed first. withUsers creates the starting accounts and returns the supervisor
 * session that the administrative calls need.
 */
#include "platform/login/LoginStore.h"

#include "KitFixture.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace login::testing {
namespace {

using LoginStoreTest = KitFixture;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, in
// which no password would be found either, so a caller searching for absence must first check that
// it got something.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LoginStoreTest, PasswordsAreStoredOnlyAsSaltedArgon2idHashes) {
    const Session boss = withUsers();
    // The same password twice: each hash has its own salt.
    ASSERT_EQ(kit.addUser(boss, newUser("twin1", "Same-Secret-42")), std::nullopt);
    ASSERT_EQ(kit.addUser(boss, newUser("twin2", "Same-Secret-42")), std::nullopt);
    // After this both anna's old and new passwords have passed through the store, and the search
    // below covers the two.
    ASSERT_EQ(kit.setPassword(boss, "anna", Secret("Changed-Secret-7"), Secret("Changed-Secret-7")),
              std::nullopt);
    kit.closeStore();

    const auto bytes = fileBytes(folder / LoginStore::fileName);
    ASSERT_FALSE(bytes.empty());
    for (const char* password : {"boss-pass-1", "anna-pass-1", "Same-Secret-42", "Changed-Secret-7"})
        EXPECT_EQ(bytes.find(password), std::string::npos) << password;
    EXPECT_NE(bytes.find("twin1"), std::string::npos);  // the file is readable as such
    // ... by its owner only.
    const auto permissions = std::filesystem::status(folder / LoginStore::fileName).permissions();
    // Masking with perms::all drops the special mode bits, so the comparison is exact for the nine
    // read, write and execute bits: 0600.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    LoginStore store(folder);
    const auto one = store.findUser("twin1");
    const auto two = store.findUser("twin2");
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->passwordHash.starts_with("$argon2id$"));
    EXPECT_NE(one->passwordHash, two->passwordHash);
}

TEST_F(LoginStoreTest, AHashOfAnotherCostIsRenewedAtLogin) {
    withUsers();
    // auto copies the hash, so it outlives the temporary store and user record.
    const auto before = LoginStore(folder).findUser("anna")->passwordHash;
    auto stronger = setupFor("Kovantra v3");
    // One step more makes the stored hash differ in cost from the configured one. Renewal happens
    // at login because a new hash needs the plain password, which is at hand only then.
    stronger.passwordCost.opsLimit += 1;
    kit.configure(stronger);
    ASSERT_NE(logIn("anna", "anna-pass-1"), 0);
    const auto after = LoginStore(folder).findUser("anna")->passwordHash;
    EXPECT_NE(after, before);
    EXPECT_TRUE(PasswordHasher(stronger.passwordCost).verify(after, "anna-pass-1"));
    EXPECT_FALSE(PasswordHasher(stronger.passwordCost).needsRehash(after));
}

TEST_F(LoginStoreTest, NamesAreDataNeverSql) {
    const Session boss = withUsers();
    const std::string name = "o'neil\"; DROP TABLE users;--";
    ASSERT_EQ(kit.addUser(boss, newUser(name, "quote-pass-1")), std::nullopt);
    const Session session = logIn(name, "quote-pass-1");
    ASSERT_NE(session, 0);

    const std::string procedure = "x'); DELETE FROM rights;--";
    ui.editor = [](const AccessEditRequest& request) {
        auto entries = request.users;
        for (auto& entry : entries) entry.access = "1";
        return entries;
    };
    ASSERT_EQ(kit.editAccess(boss, procedure, std::vector<std::string>{"Access"}), std::nullopt);
    EXPECT_TRUE(kit.mayRun(session, procedure));
    // "x" is what the procedure name would shrink to if its quote ended an SQL string.
    EXPECT_FALSE(kit.mayRun(session, "x"));

    LoginStore store(folder);
    // boss, anna and the quoted name: the users table is still there and complete.
    EXPECT_EQ(store.users().size(), 3u);
    EXPECT_EQ(store.rightNames("Kovantra v3", procedure), "Access");
}

TEST_F(LoginStoreTest, WindowsTextIsKeptAsUtf8) {
    const Session boss = withUsers();
    const std::string name = "Andr\xE9";  // Windows-1252, as the windows give it
    ASSERT_EQ(kit.addUser(boss, newUser(name, "andre-pass-1")), std::nullopt);
    EXPECT_NE(logIn(name, "andre-pass-1"), 0);
    kit.closeStore();
    const auto bytes = fileBytes(folder / LoginStore::fileName);
    EXPECT_NE(bytes.find("Andr\xC3\xA9"), std::string::npos);
    EXPECT_EQ(LoginStore(folder).findUser(name)->loginName, name);
}

TEST_F(LoginStoreTest, AStoreFromANewerProgramIsRefused) {
    kit.closeStore();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / LoginStore::fileName).c_str(), &db), SQLITE_OK);
    // The kit must find a version it does not accept, so the number is changed behind its back
    // while its store is closed.
    sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(kit.openStore(), StoreError);
    EXPECT_FALSE(kit.storeOpen());
}

TEST(LoginStore, AFolderThatCannotHoldTheStoreIsReported) {
    // The kernel lets nobody create a folder under /proc, not even root, so this fails whatever
    // rights the tests run with.
    EXPECT_THROW(LoginStore(std::filesystem::path("/proc/no-such-folder")), StoreError);
}

}  // namespace
}  // namespace login::testing
