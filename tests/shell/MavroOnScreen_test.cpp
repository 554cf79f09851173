// mavro on the Qt host, as a user starts it: a new program folder, the login
// window typed into, the frame with its menus and toolbar, and the data-set
// list it opens at every start. The frame's picture is kept beside the tests
// as "mavro-frame.png" (and, when KOVANTRA_MAVRO_PICTURE names a file, there
// too). Runs on the offscreen platform unless the environment names another;
// CTest runs it once more on a real X server under xvfb-run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/Pictures.h"
#include "dictionary/SharedCodeSeeds.h"
#include "platform/classlib/Window.h"
#include "platform/login/LoginKit.h"
#include "platform/login/LoginWindows.h"
#include "platform/qt/QtHost.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "shell/DataSets.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"
#include "tests/support/OnScreenMavroTest.h"

namespace shell::testing {
namespace {

using namespace std::chrono_literals;
using classlib::Window;

class MavroOnScreen : public testsupport::OnScreenMavroTest {
  protected:
    MavroOnScreen() : OnScreenMavroTest("shell_tests", "mavro-screen") {}

    void endWithTheListOpen(bool closeBox);
};

TEST_F(MavroOnScreen, LogsInShowsTheFrameAndTheDataSetListAndEndsCleanly) {
    bool ended = false;
    host.start([&] {
        mavro();
        ended = true;
    });

    Window* loginWindow = shownWindow("Kovantra v3 | Main");
    ASSERT_NE(loginWindow, nullptr);
    auto* name = qobject_cast<QLineEdit*>(host.widget(*loginWindow, "?LoginName"));
    auto* password = qobject_cast<QLineEdit*>(host.widget(*loginWindow, "?Password"));
    ASSERT_TRUE(name && password);
    type(name, "tester");
    type(password, "screen-pass-1");
    QTest::mouseClick(host.widget(*loginWindow, "?OK"), Qt::LeftButton);

    Window* list = shownWindow("Data Sets");
    ASSERT_NE(list, nullptr);
    QMainWindow* frame = host.frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowTitle().startsWith("Kovantra v4.0e-[ "));
    ASSERT_GE(frame->menuBar()->actions().size(), 9);
    EXPECT_EQ(frame->menuBar()->actions().front()->text(), "&File");
    EXPECT_NE(frame->findChild<QToolBar*>(), nullptr);
    ASSERT_EQ(host.mdiArea()->subWindowList().size(), 1);
    auto* rows = qobject_cast<QTableView*>(host.widget(*list, "?Browse:1"));
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->isVisible());

    // A set entered through the form shows in the list.
    QTest::mouseClick(host.widget(*list, "?Insert"), Qt::LeftButton);
    Window* form = shownWindow("Edit Data Sets");
    ASSERT_NE(form, nullptr);
    // The cursor waits in the first field, so what the user types goes there.
    QWidget* nameEntry = host.widget(*form, "?S90:DATASETNAME");
    ASSERT_TRUE(host.waitUntil([&] { return QApplication::focusWidget() == nameEntry; }, kPatience));
    type(QApplication::focusWidget(), "Hoogland Angus");
    type(host.widget(*form, "?S90:ADD1"), "Plaas 12, Ventersdorp");
    QTest::mouseClick(host.widget(*form, "?OK"), Qt::LeftButton);
    ASSERT_TRUE(host.waitUntil([&] { return rows->model() && rows->model()->rowCount() == 1; }, kPatience));

    frame->resize(1100, 720);
    host.mdiArea()->subWindowList().front()->move(24, 24);
    host.settle();
    const QImage picture = frame->grab().toImage();
    ASSERT_TRUE(picture.save("mavro-frame.png"));
    if (const QString docs = qEnvironmentVariable("KOVANTRA_MAVRO_PICTURE"); !docs.isEmpty())
        picture.save(docs);
    EXPECT_TRUE(testsupport::looksDrawn(picture));

    // Closing the list without a choice activates the set (new, so nothing
    // to upgrade); File > Exit then ends the program.
    QTest::mouseClick(host.widget(*list, "?Close"), Qt::LeftButton);
    EXPECT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));  // the frame only
    EXPECT_TRUE(std::filesystem::is_directory(folder / "DATA001"));
    host.action(*shownWindow("Kovantra v"), "?Exit")->trigger();
    EXPECT_TRUE(finishWith([&] { return ended; }));
    EXPECT_EQ(host.frame(), nullptr);
    EXPECT_TRUE(Window::openWindows().empty());
    EXPECT_EQ(rt::getIni("Language", userLanguageKey(), "", (folder / "Tworx.ini").string()), "1");
}


// The way every session ends: the data-set list is still open when the user
// chooses File > Exit (or the close box). Escape at the frame first changes nothing.
void MavroOnScreen::endWithTheListOpen(bool closeBox) {
    bool ended = false;
    host.start([&] {
        mavro();
        ended = true;
    });
    logIn();
    Window* list = shownWindow("Data Sets");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(host.frame(), nullptr);
    QTest::keyClick(host.frame(), Qt::Key_Escape);
    host.settle();
    ASSERT_NE(host.frame(), nullptr);
    EXPECT_TRUE(list->isOpen());
    if (closeBox) host.frame()->close();
    else host.action(*shownWindow("Kovantra v"), "?Exit")->trigger();
    EXPECT_TRUE(finishWith([&] { return ended; }));
    EXPECT_EQ(host.frame(), nullptr);
    EXPECT_TRUE(Window::openWindows().empty());
}

TEST_F(MavroOnScreen, FileExitWhileTheDataSetListIsOpenEndsTheProgram) { endWithTheListOpen(false); }

TEST_F(MavroOnScreen, TheCloseBoxWhileTheDataSetListIsOpenEndsTheProgram) { endWithTheListOpen(true); }

}  // namespace
}  // namespace shell::testing
