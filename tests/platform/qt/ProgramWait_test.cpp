// Waiting for another program: the procedure that runs it waits, while the
// windows on screen go on repainting.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "QtTesting.h"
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

}  // namespace
