// Waiting for another program: the procedure that runs it waits, while the
// windows on screen go on repainting and the other windows take their input.
#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/Program.h"

namespace {

// Counts the paints of the widget it watches that come while `waiting` is set.
class PaintsWhileWaiting : public QObject {
  public:
    explicit PaintsWhileWaiting(const bool& waiting) : waiting_(waiting) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && waiting_) ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;

  private:
    const bool& waiting_;
};

using QtProgramWait = qttest::HostFixture;

TEST_F(QtProgramWait, TheWindowsRepaintWhileAProcedureWaitsForAProgram) {
    QWidget shown;
    shown.resize(200, 100);
    shown.show();
    host.settle();
    bool waiting = false;
    PaintsWhileWaiting watch(waiting);
    shown.installEventFilter(&watch);
    // Asked to repaint while the program runs, as a window uncovered then is.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &shown, [&shown] { shown.update(); });
    repaint.start(50);

    int code = -1;
    bool ended = false;
    host.start([&] {
        waiting = true;
        code = rt::run({"/bin/sleep", "0.6"});
        waiting = false;
        ended = true;
    });
    ASSERT_TRUE(host.waitUntil([&] { return ended; }, std::chrono::seconds(20)));
    EXPECT_EQ(code, 0);
    EXPECT_GT(watch.paints, 0);
}

// A window whose ?Run button runs a program and waits for it; with `hold`
// no window of the whole program takes input meanwhile.
class RunsAProgram : public classlib::WindowManager {
  public:
    explicit RunsAProgram(bool hold) : WindowManager("RunsAProgram", "Runs a program"), hold_(hold) {
        run = window.add(classlib::ControlType::Button, "?Run", "&Run");
        SetCloseControl(window.add(classlib::ControlType::Button, "?Close", "&Close"));
    }
    classlib::Level TakeAccepted() override {
        if (window.field() == run) {
            std::optional<rt::InputHold> held;
            if (hold_) held.emplace();
            running = true;
            code = rt::run({"/bin/sleep", "1.5"});
            running = false;
        }
        return WindowManager::TakeAccepted();
    }
    int run = 0;
    int code = -1;
    bool running = false;

  private:
    bool hold_;
};

class Counts : public classlib::WindowManager {
  public:
    explicit Counts(const bool& running) : WindowManager("Counts", "Counts"), running_(running) {
        count = window.add(classlib::ControlType::Button, "?Count", "C&ount");
        SetCloseControl(window.add(classlib::ControlType::Button, "?Close", "&Close"));
    }
    classlib::Level TakeAccepted() override {
        if (window.field() == count && running_) ++pressesWhileRunning;
        return WindowManager::TakeAccepted();
    }
    int count = 0;
    int pressesWhileRunning = 0;

  private:
    const bool& running_;
};

// What Qt's own loop finds while the program runs: the loop itself gets its
// turn (clicks and keys are delivered only there), which buttons take input,
// and whether a click on the other window reaches its procedure meanwhile.
struct DuringTheRun {
    bool qtLoopRan = false;
    bool waitingWindowTakesInput = true;
    bool otherWindowTakesInput = false;
    int pressesWhileRunning = 0;
    int code = -1;
};

DuringTheRun clickWhileAProgramRuns(qttest::HostFixture& test, bool hold) {
    DuringTheRun seen;
    RunsAProgram* runner = nullptr;
    Counts* counts = nullptr;
    bool running = false;
    test.host.start([&] {
        RunsAProgram w(hold);
        runner = &w;
        w.Run();
        seen.code = w.code;
        runner = nullptr;
    });
    test.host.start([&] {
        Counts w(running);
        counts = &w;
        w.Run();
        counts = nullptr;
    });
    classlib::Window& r = test.window("Runs a program");
    classlib::Window& c = test.window("Counts");
    QWidget* runButton = test.widget(r, "?Run");
    QWidget* countButton = test.widget(c, "?Count");

    QTest::mouseClick(runButton, Qt::LeftButton);
    bool clicked = false;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        running = runner && runner->running;
        if (running && !clicked) {
            clicked = true;
            seen.qtLoopRan = rt::ThreadContext::current().isMain();
            seen.waitingWindowTakesInput = runButton->isEnabled();
            seen.otherWindowTakesInput = countButton->isEnabled();
            QTest::mouseClick(countButton, Qt::LeftButton);
        }
        if (counts) seen.pressesWhileRunning = counts->pressesWhileRunning;
        if (clicked && !running) loop.quit();
    });
    look.start(100);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    loop.exec();
    look.stop();
    test.click(r, "?Close");
    test.click(c, "?Close");
    return seen;
}

TEST_F(QtProgramWait, AnotherWindowTakesAClickWhileAProcedureWaitsForAProgram) {
    const DuringTheRun seen = clickWhileAProgramRuns(*this, false);
    EXPECT_EQ(seen.code, 0);
    EXPECT_TRUE(seen.qtLoopRan);
    EXPECT_FALSE(seen.waitingWindowTakesInput);
    EXPECT_TRUE(seen.otherWindowTakesInput);
    EXPECT_EQ(seen.pressesWhileRunning, 1);
}

TEST_F(QtProgramWait, WhileTheProgramHoldsInputNoWindowTakesAClick) {
    const DuringTheRun seen = clickWhileAProgramRuns(*this, true);
    EXPECT_EQ(seen.code, 0);
    EXPECT_TRUE(seen.qtLoopRan);
    EXPECT_FALSE(seen.waitingWindowTakesInput);
    EXPECT_FALSE(seen.otherWindowTakesInput);
    EXPECT_EQ(seen.pressesWhileRunning, 0);
}

}  // namespace
