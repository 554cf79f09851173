// The logical threads run from Qt's own event loop: exec() runs a program's
// procedure to its end, and a procedure on the main thread itself (outside
// any started thread) waits in Qt's loop while the other threads go on.
#include <gtest/gtest.h>

#include <QTimer>

#include "QtTesting.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"

using namespace classlib;

namespace {

// Closes itself after `last` timer events.
class Ticking : public WindowManager {
  public:
    Ticking(int& ticks, int last) : WindowManager("Ticking", "Ticking"), ticks_(ticks), last_(last) {
        window.add(ControlType::String, "?Ticks", "0");
        window.setTimer(1);
    }
    Level TakeWindowEvent() override {
        if (window.event() == Event::Timer) {
            window.setText(window.find("?Ticks"), std::to_string(++ticks_));
            if (ticks_ == last_) CloseWith(RequestCompleted);
        }
        return WindowManager::TakeWindowEvent();
    }

  private:
    int& ticks_;
    int last_;
};

using QtEventLoop = qttest::HostFixture;

TEST_F(QtEventLoop, ExecRunsTheProgramsProcedureToItsEnd) {
    int ticks = 0;
    const int code = host.exec([&] {
        Ticking w(ticks, 5);
        w.Run();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(Window::openWindows().empty());
}

TEST_F(QtEventLoop, AMainThreadProcedureWaitsInQtsLoopWhileOthersRun) {
    int ticks = 0;
    host.start([&] {
        Ticking w(ticks, 1000);
        w.Run();
    });
    host.settle();
    int ticksWhenAsked = -1;
    int polls = 0;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QMessageBox* box = host.messageBox(rt::kMainThread);
        if (!box) return;
        if (ticksWhenAsked < 0) ticksWhenAsked = ticks;
        // The other thread's timer goes on meanwhile (given up after a while so a fault fails, not hangs).
        if (ticks < ticksWhenAsked + 3 && ++polls < 1000) return;
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == "Yes") b->click();
    });
    answering.start(5);
    const unsigned answer =
        rt::message("Go on?", "Question", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo);
    EXPECT_EQ(answer, rt::ButtonYes);
    EXPECT_GE(ticks, ticksWhenAsked + 3);
}

}  // namespace

namespace {

// A message box's standard buttons follow the user's language; the answer
// is the same button.
TEST_F(QtEventLoop, AMessageBoxsStandardButtonsFollowTheUsersLanguage) {
    classlib::setUserLanguage("af");
    QStringList texts;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QMessageBox* box = host.messageBox(rt::kMainThread);
        if (!box || !texts.isEmpty()) return;
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        box->buttons().back()->click();  // No, whatever it says
    });
    answering.start(5);
    const unsigned answer = rt::message("Skrap?", "Vraag", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo);
    classlib::setUserLanguage("en");
    EXPECT_EQ(answer, rt::ButtonNo);
    EXPECT_EQ(texts, QStringList({"&Ja", "&Nee"}));
}

TEST_F(QtEventLoop, AFailingProcedureEndsItsThreadOnly) {
    int ticks = 0;
    host.start([&] {
        Ticking w(ticks, 1000);
        w.Run();
    });
    host.settle();
    host.start([] { throw std::runtime_error("no such file"); });
    EXPECT_THROW(host.settle(), std::runtime_error);
    const int before = ticks;
    EXPECT_TRUE(host.waitUntil([&] { return ticks > before + 2; }));
}

}  // namespace
