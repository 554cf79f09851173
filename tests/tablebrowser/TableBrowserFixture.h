// A data-set folder with the login kit's store in it (a supervisor logged in,
// the cheapest hashes, no pause after a wrong code, a clock the test moves)
// and the headless host that runs the table browser's windows.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/IniClass.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "tests/platform/login/ScriptedUi.h"
#include "tests/support/DataSetFolderTest.h"
#include "tests/support/OdbcSource.h"

namespace tablebrowser {

// The handheld recorder's data source "Tarvello" defined over a database
// file that does not exist, for as long as this object lives. The driver
// manager remembers a data source name it could not find for the rest of the
// process, so a test of an unreachable source must not leave the name
// undefined: the tests that come after it would not find theirs.
class UnreachableTarvello {
  public:
    explicit UnreachableTarvello(const std::filesystem::path& folder) {
        std::ofstream(folder / "odbc.ini")
            << "[Tarvello]\nDriver=SQLite3\nDatabase=" << (folder / "missing.db").string() << "\nNoCreat=1\n";
        setenv("ODBCSYSINI", testsupport::OdbcSource::driverFolder().c_str(), 1);
        setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    }
    ~UnreachableTarvello() {
        unsetenv("ODBCSYSINI");
        unsetenv("ODBCINI");
    }
    UnreachableTarvello(const UnreachableTarvello&) = delete;
    UnreachableTarvello& operator=(const UnreachableTarvello&) = delete;
};

// The windows opened while it lives are translated into Afrikaans from the
// shipped texts (the fixture's tear-down sets English again).
struct AfrikaansWindows {
    explicit AfrikaansWindows(const std::filesystem::path& folder) {
        translator.INIT("VLK", folder.string(), 1, 2, true, true);
        shared::installTranslator("vlk01");
        shared::GLO().LANGUAGENO = 2;
    }
    ~AfrikaansWindows() {
        classlib::windowServices().translate = nullptr;
        classlib::windowServices().translateText = nullptr;
        translator.KILL();
    }
    AfrikaansWindows(const AfrikaansWindows&) = delete;
    AfrikaansWindows& operator=(const AfrikaansWindows&) = delete;
    shared::PROTAALCLASS translator;
};

class TableBrowserTest : public testsupport::DataSetFolderTest {
  protected:
    void SetUp() override {
        DataSetFolderTest::SetUp();
        shared::GLO().LANGUAGENO = 1;
        // The main program's settings file, in the data-set folder of each test.
        static rt::IniClass settings(".\\mavro.INI");
        if (!vlk01::sharedSettings()) vlk01::INIT(nullptr, &settings);
        ASSERT_NE(nullptr, vlk01::sharedSettings());
        login::LoginKit& kit = login::kit();
        while (kit.storeOpen()) kit.closeStore();
        previous_ = kit.appName();
        login::Setup setup;
        setup.appName = "Kovantra v3";
        setup.storeDir = folder_;
        setup.defaultFont = {"Ms Sans Serif", 8, 400, 0, 0, 0};
        setup.passwordCost = login::PasswordCost::minimum();
        setup.clock = [this] { return clock; };
        setup.pause = [this](std::chrono::milliseconds) { ++pauses; };
        kit.configure(setup);
        kit.setUi(&ui);
        kit.openStore();
        ui.firstUsers.push_back(login::testing::TypedNewUser{"boss", "Boss", "boss-pass-1", "boss-pass-1"});
        session = kit.login("test");
        ASSERT_NE(0, session);
    }
    void TearDown() override {
        login::LoginKit& kit = login::kit();
        kit.logout(session);
        while (kit.storeOpen()) kit.closeStore();
        kit.setUi(nullptr);
        dict::KillFileManagers();
        shared::GLO().LANGUAGENO = 1;
        DataSetFolderTest::TearDown();
    }

    void setCodes(std::initializer_list<const char*> codes) {
        std::vector<login::Secret> secrets;
        for (const char* code : codes) secrets.emplace_back(code);
        ASSERT_EQ(std::nullopt, login::kit().setAccessCodes(session, "TableBrowserAccessCodes", secrets));
    }

    login::testing::ScriptedUi ui;
    login::Session session = 0;
    std::int64_t clock = 1'700'000'000;
    int pauses = 0;
    std::string previous_;
};

}  // namespace tablebrowser
