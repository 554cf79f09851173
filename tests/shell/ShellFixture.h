// A temporary program folder with two users (supervisor "boss", user
// "anna"), the headless host, scripted message boxes and a scripted login.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classlib/HeadlessHost.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "shell/DataSets.h"
#include "shell/Globals.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"
#include "tests/platform/login/ScriptedUi.h"

namespace shell::testing {

// Gives each test a fresh temporary program folder and makes it the current one, with a login
// store holding a supervisor and a plain user. Message boxes and logins are answered from scripts,
// so a test queues its answers, starts the program through startAs and then inspects the boxes,
// the ini file or the windows. TearDown undoes the process-wide changes, since the message host,
// current folder and procedure registry outlive a single test.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mavro-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string and holds
        // the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previousFolder = rt::currentFolder();
        ASSERT_TRUE(rt::setCurrentFolder(folder));
        rt::setMessageHost(&messages);
        login::Setup setup;
        setup.appName = "Kovantra v3";
        setup.storeDir = folder;
        setup.passwordCost = login::PasswordCost::minimum();
        login::kit().configure(setup);
        login::kit().setUi(&ui);
        login::kit().openStore();
        login::kit().createFirstUser(user("boss", true));
        ui.credentials.push_back(login::testing::Typed{"boss", "boss-pass-1"});
        const login::Session boss = login::kit().login("setup");
        login::kit().addUser(boss, user("anna", false));
        login::kit().logout(boss);
        login::kit().closeStore();
        // Drops the prompt left by the setup login, so a test sees only those of its own logins.
        ui.loginPrompts.clear();
        registerProcedure("DataSets", DataSets);
    }

    void TearDown() override {
        while (host.openCount() > 0) host.close(host.top());
        host.settle();
        unregisterProcedure("DataSets");
        rt::setMessageHost(nullptr);
        // Leaves the folder before deleting it.
        rt::setCurrentFolder(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // The password follows from the name, "anna" giving "anna-pass-1"; SetUp and startAs type the
    // same form, so change them together.
    static login::NewUser user(const std::string& name, bool supervisor) {
        return {name, name + " Person", login::Secret(name + "-pass-1"), login::Secret(name + "-pass-1"), supervisor};
    }

    // Starts mavro logged in as `name`; returns when the first windows wait.
    void startAs(const std::string& name) {
        ui.credentials.push_back(login::testing::Typed{name, name + "-pass-1"});
        host.start([] { mavro(); });
    }

    std::string programIni(std::string_view section, std::string_view key) {
        return rt::getIni(section, key, "<none>", (folder / "Tworx.Ini").string());
    }

    // A small program in the program folder that writes where it ran and ends with `code`.
    void upgradeProgram(int code) {
        const auto file = folder / "VlkConv";
        // The temporary stream closes as the statement ends, so the script is complete before it
        // can run.
        std::ofstream(file) << "#!/bin/sh\npwd > upgraded.txt\nexit " << code << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    // Matches a case-sensitive part of the text, in any box shown so far.
    bool shown(std::string_view text) const {
        for (const auto& box : messages.shown())
            if (box.box.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path folder;
    std::filesystem::path previousFolder;
    rt::ScriptedMessageHost messages;
    login::testing::ScriptedUi ui;
    classlib::HeadlessHost host;
};

}  // namespace shell::testing
