// The registry walk on the Qt host (offscreen): mavro is logged into, a set is
// chosen, and every menu command the frame enables because its procedure is
// registered is started from its menu item (the other registered procedures
// without arguments on threads of their own) and closed by Escape, else
// Cancel, else Close, on screen; File > Exit then ends the program. What only the
// screen shows fails here: a window that never closes, a program that does
// not end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/SharedCodeSeeds.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/Window.h"
#include "platform/login/LoginKit.h"
#include "platform/login/LoginWindows.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"
#include "shell/DataSets.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"
#include "tests/smoke/ProcedureWalk.h"
#include "tests/support/OnScreenMavroTest.h"

namespace smoke {
namespace {

using namespace std::chrono_literals;
using classlib::Window;

class RegistryWalkOnScreen : public testsupport::OnScreenMavroTest {
  protected:
    RegistryWalkOnScreen() : OnScreenMavroTest("smoke_tests", "smoke-screen") {}

    static bool isOpen(const Window* window) {
        const auto& open = Window::openWindows();
        return std::find(open.begin(), open.end(), window) != open.end();
    }
    // The newest window of another thread than the frame's, once on screen.
    Window* newestOther(rt::ThreadId frameThread) {
        const auto& open = Window::openWindows();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if ((*it)->thread() != frameThread && host.find(**it) && host.find(**it)->built()) return *it;
        return nullptr;
    }

    static QFileDialog* openFileDialog() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) return dialog;
        return nullptr;
    }

    // Escape, else Cancel, else Close, as a user does on screen. A file dialog
    // the window opened as it opened is answered first, by Escape in it.
    bool closeOnScreen(Window& window) {
        if (QFileDialog* dialog = openFileDialog()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            finishWith([&] { return openFileDialog() == nullptr; }, 5s);
        }
        qthost::QtWindow* shown = host.find(window);
        QWidget* target = QApplication::focusWidget();
        if (!target || !shown->topWidget()->isAncestorOf(target)) target = shown->content();
        QTest::keyClick(target, Qt::Key_Escape);
        if (finishWith([&] { return !isOpen(&window); }, 5s)) return true;
        for (const char* equate : {"?Cancel", "?Close"}) {
            if (!isOpen(&window)) return true;
            // A button of the window, or one on its toolbar.
            if (QWidget* button = host.widget(window, equate)) {
                if (!button->isVisible() || !button->isEnabled()) continue;
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (QAction* action = host.action(window, equate)) {
                if (!action->isVisible() || !action->isEnabled()) continue;
                action->trigger();
            } else {
                continue;
            }
            if (finishWith([&] { return !isOpen(&window); }, 5s)) return true;
        }
        return !isOpen(&window);
    }
};

TEST_F(RegistryWalkOnScreen, EveryEnabledMenuCommandOpensAndClosesAndFileExitEndsTheProgram) {
    bool ended = false;
    host.start([&] {
        shell::mavro();
        ended = true;
    });
    ASSERT_NO_FATAL_FAILURE(logIn());
    Window* list = shownWindow("Data Sets");
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(host.widget(*list, "?Close"), Qt::LeftButton);  // chooses (creates) the first set
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));
    Window* frame = shownWindow("Kovantra v");
    ASSERT_NE(frame, nullptr);
    const rt::ThreadId frameThread = frame->thread();

    // The frame's menu items whose procedure is registered, in menu order,
    // then the registered procedures no menu starts (pickers and the like),
    // each on a thread of its own as a caller's button would.
    struct Start {
        std::string what;
        std::function<void()> start;
    };
    std::vector<Start> starts;
    std::vector<std::string> onMenus;
    for (const classlib::Control& control : frame->controls()) {
        if (control.type != classlib::ControlType::Item || control.disabled) continue;
        const std::string name = control.equate.substr(1, control.equate.find(':') - 1);
        if (!classlib::findProcedure(name)) continue;
        onMenus.push_back(name);
        if (exclusionReason(name)) continue;
        QAction* item = host.action(*frame, control.equate);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        starts.push_back({control.equate, [item] { item->trigger(); }});
    }
    for (const std::string& name : proceduresToWalk())
        if (std::none_of(onMenus.begin(), onMenus.end(),
                         [&](const std::string& m) { return rt::equalNoCase(m, name); }))
            starts.push_back({name, [this, name] { host.start([name] { classlib::callProcedure(name); }); }});
    ASSERT_FALSE(starts.empty());

    const std::size_t shownBefore = host.shownMessages().size();
    std::vector<std::string> problems;
    for (const Start& start : starts) {
        const std::string& command = start.what;
        SCOPED_TRACE(command);
        start.start();
        if (!finishWith([&] { return newestOther(frameThread) != nullptr; })) {
            problems.push_back(command + ": no window opened");
            continue;
        }
        for (int round = 0; round < 10; ++round) {
            Window* window = newestOther(frameThread);
            if (!window) break;
            const std::string title = window->title();
            if (!closeOnScreen(*window)) {
                problems.push_back(command + ": \"" + title + "\" does not close by Escape, Cancel or Close");
                break;
            }
        }
        ASSERT_TRUE(isOpen(frame)) << command << " closed the frame";
    }
    for (std::size_t i = shownBefore; i < host.shownMessages().size(); ++i) {
        const rt::MessageBox& box = host.shownMessages()[i].box;
        if (const std::string what = forbiddenMessage(box.caption, box.text); !what.empty())
            problems.push_back(what + " (\"" + box.caption + "\": \"" + box.text + "\")");
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;

    // A toolbar popup offers its entries enabled exactly as the menus.
    host.action(*frame, "?Popup1")->trigger();
    QMenu* popup = nullptr;
    ASSERT_TRUE(host.waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) popup = menu;
        return popup != nullptr;
    }));
    const auto targets = shell::toolbarPopup(1).targets;
    std::size_t item = 0;
    for (QAction* entry : popup->actions()) {
        if (entry->isSeparator()) continue;
        ASSERT_LT(item, targets.size());
        EXPECT_EQ(entry->isEnabled(), classlib::findProcedure(targets[item]) != nullptr) << targets[item];
        ++item;
    }
    EXPECT_EQ(item, targets.size());
    popup->close();
    host.settle();

    // File > Exit ends the program, every window closed.
    host.action(*frame, "?Exit")->trigger();
    EXPECT_TRUE(finishWith([&] { return ended; }));
    EXPECT_EQ(host.frame(), nullptr);
    EXPECT_TRUE(Window::openWindows().empty());
}

}  // namespace
}  // namespace smoke
