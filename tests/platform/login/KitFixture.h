// A kit over a store in a fresh temporary folder, hashing at the lowest cost,
// with a clock the test moves and a scripted user interface.
#pragma once

#include "ScriptedUi.h"
#include "platform/login/LoginKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace login::testing {

inline constexpr const char* kTitle = "Kovantra v3 | Main";

class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "login-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        kit.configure(setupFor("Kovantra v3"));
        kit.setUi(&ui);
        kit.openStore();
    }

    void TearDown() override {
        while (kit.storeOpen()) kit.closeStore();
        std::filesystem::remove_all(folder);
    }

    login::Setup setupFor(std::string appName) {
        login::Setup s;
        s.appName = std::move(appName);
        s.storeDir = folder;
        s.defaultFont = {"Ms Sans Serif", 8, 400};
        s.passwordCost = PasswordCost::minimum();
        s.clock = [this] { return clock; };
        return s;
    }

    static NewUser newUser(std::string loginName, std::string password, bool supervisor = false) {
        return NewUser{loginName, loginName + " Person", Secret(password), Secret(password), supervisor};
    }

    // A store with supervisor "boss" (password "boss-pass-1") and user "anna"
    // ("anna-pass-1"); returns the supervisor's session.
    Session withUsers() {
        EXPECT_EQ(kit.createFirstUser(newUser("boss", "boss-pass-1")), std::nullopt);
        const Session boss = logIn("boss", "boss-pass-1");
        EXPECT_EQ(kit.addUser(boss, newUser("anna", "anna-pass-1")), std::nullopt);
        return boss;
    }

    Session logIn(const std::string& name, const std::string& password) {
        ui.credentials.push_back(Typed{name, password});
        return kit.login(kTitle, {1});
    }

    std::filesystem::path folder;
    std::int64_t clock = 1'700'000'000;
    ScriptedUi ui;
    LoginKit kit;
};

}  // namespace login::testing
