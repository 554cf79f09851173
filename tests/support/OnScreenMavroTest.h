// A test of mavro on the Qt host (offscreen unless the environment names
// another platform): a program folder of its own made the current folder, a
// tester the login window accepts, and the steps a user takes on screen.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "dictionary/SharedCodeSeeds.h"
#include "platform/classlib/Window.h"
#include "platform/login/LoginKit.h"
#include "platform/login/LoginWindows.h"
#include "platform/qt/QtHost.h"
#include "platform/runtime/LogicalThread.h"
#include "shell/DataSets.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"

namespace testsupport {

using namespace std::chrono_literals;

// The test program's one QApplication; `programName` is its argv[0].
inline QApplication& onScreenApplication(const char* programName) {
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class OnScreenMavroTest : public ::testing::Test {
  protected:
    // `folderPrefix` starts the name of the test's temporary program folder.
    OnScreenMavroTest(const char* programName, const char* folderPrefix)
        : app(onScreenApplication(programName)), folderPrefix_(folderPrefix) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / (folderPrefix_ + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previousFolder = rt::currentFolder();
        ASSERT_TRUE(rt::setCurrentFolder(folder));

        // The user a supervisor would have created at the first start.
        login::Setup setup;
        setup.appName = "Kovantra v3";
        setup.storeDir = folder;
        setup.passwordCost = login::PasswordCost::minimum();
        login::kit().configure(setup);
        login::kit().openStore();
        ASSERT_FALSE(login::kit().createFirstUser(
            {"tester", "Test User", login::Secret("screen-pass-1"), login::Secret("screen-pass-1"), true}));
        login::kit().closeStore();

        // What mavro's entry does before it runs the program.
        host.useSettings(shell::settings());
        dict::seedProgramFolder(folder);
        shell::registerProcedure("DataSets", shell::DataSets);
        login::kit().setUi(&loginWindows);
    }

    void TearDown() override {
        login::kit().setUi(nullptr);
        shell::unregisterProcedure("DataSets");
        rt::setCurrentFolder(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // The newest open window whose title starts with `title`, once it is on screen.
    classlib::Window* shownWindow(const std::string& title) {
        classlib::Window* found = nullptr;
        host.waitUntil(
            [&] {
                for (classlib::Window* window : classlib::Window::openWindows())
                    if (window->title().starts_with(title) && host.find(*window) &&
                        host.find(*window)->built())
                        found = window;
                return found != nullptr;
            },
            kPatience);
        return found;
    }

    // Types into an entry and leaves it with Tab, as a user does.
    void type(QWidget* entry, const char* text) {
        ASSERT_NE(entry, nullptr);
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Tab);
        host.settle();
    }

    // Answers every message box with its default button until `done`.
    bool finishWith(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience) {
        return host.waitUntil(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                        QAbstractButton* button = box->defaultButton();
                        if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
                        if (button) button->click();
                    }
                return done();
            },
            patience);
    }

    // Logs in as the tester at the login window.
    void logIn() {
        classlib::Window* loginWindow = shownWindow("Kovantra v3 | Main");
        ASSERT_NE(loginWindow, nullptr);
        type(host.widget(*loginWindow, "?LoginName"), "tester");
        type(host.widget(*loginWindow, "?Password"), "screen-pass-1");
        QTest::mouseClick(host.widget(*loginWindow, "?OK"), Qt::LeftButton);
    }

    static constexpr std::chrono::milliseconds kPatience = 30s;  // the machine may be busy
    QApplication& app;
    qthost::QtHost host;
    login::LoginWindows loginWindows;
    std::filesystem::path folder;
    std::filesystem::path previousFolder;

  private:
    std::string folderPrefix_;
};

}  // namespace testsupport
