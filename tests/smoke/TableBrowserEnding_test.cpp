// Asked to end (SIGTERM: the desktop session ending) while the table browser
// is open, mavro closes the tool's windows, each on top of the one that
// opened it on the tool's one thread, and then its frame: the program ends
// on the one request. Before, the frame took the tool's first window for one
// that refused to close and stayed until a second request.
#include <gtest/gtest.h>
#include <signal.h>

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/classlib/Window.h"
#include "platform/login/LoginKit.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/LogicalThread.h"
#include "tests/platform/login/ScriptedUi.h"
#include "tests/support/OnScreenMavroTest.h"

namespace smoke {
namespace {

using classlib::Window;

class TableBrowserEnding : public testsupport::OnScreenMavroTest {
  protected:
    TableBrowserEnding() : OnScreenMavroTest("smoke_tests", "tablebrowser-ending") {}

    void SetUp() override {
        OnScreenMavroTest::SetUp();
        login::LoginKit& kit = login::kit();
        login::testing::ScriptedUi ui;
        ui.credentials.push_back(login::testing::Typed{"tester", "screen-pass-1"});
        kit.setUi(&ui);
        kit.openStore();
        const login::Session session = kit.login("Kovantra v3");
        ASSERT_NE(session, 0);
        const login::Secret codes[] = {login::Secret("246810")};
        ASSERT_EQ(std::nullopt, kit.setAccessCodes(session, "TableBrowserAccessCodes", codes));
        kit.logout(session);
        kit.closeStore();
        kit.setUi(&loginWindows);
    }
};

TEST_F(TableBrowserEnding, OneRequestToEndClosesTheToolsWindowsAndThenTheProgram) {
    bool ended = false;
    host.start([&] {
        shell::mavro();
        ended = true;
    });
    ASSERT_NO_FATAL_FAILURE(logIn());
    Window* sets = shownWindow("Data Sets");
    ASSERT_NE(sets, nullptr);
    QTest::mouseClick(host.widget(*sets, "?Close"), Qt::LeftButton);  // chooses (creates) the first set
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));
    Window* frame = shownWindow("Kovantra v");
    ASSERT_NE(frame, nullptr);
    QAction* browseAnyTable = nullptr;
    for (const classlib::Control& control : frame->controls())
        if (control.type == classlib::ControlType::Item && control.text == "Browse Any Table")
            browseAnyTable = host.action(*frame, control.equate);
    ASSERT_NE(browseAnyTable, nullptr);
    ASSERT_TRUE(host.waitUntil([&] { return browseAnyTable->isEnabled(); }, kPatience));
    browseAnyTable->trigger();
    Window* password = shownWindow("Password to protect Browse Any Table");
    ASSERT_NE(password, nullptr);
    QTest::keyClicks(host.widget(*password, "?LOC:DATEPASS"), "246810");
    QTest::mouseClick(host.widget(*password, "?OK"), Qt::LeftButton);
    Window* tool = shownWindow("Browse Any Dictionary Table");
    ASSERT_NE(tool, nullptr);
    QTest::keyClicks(host.widget(*tool, "?FILEQ"), "c10");
    host.settle();
    QTest::mouseClick(host.widget(*tool, "?BROWSEBUTTON"), Qt::LeftButton);
    ASSERT_NE(shownWindow("ZtC10"), nullptr);
    ASSERT_EQ(Window::openWindows().size(), 4u);  // the frame, the code, the tool and the table

    // SIGTERM reaches the program's event loop, which runs until the program has
    // ended (or, should it not end, until the patience runs out).
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    patience.start(kPatience);
    const int code = host.exec([&] {
        while (!ended) rt::yield();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Window::openWindows().empty());
}

}  // namespace
}  // namespace smoke
