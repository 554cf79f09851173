// Ending the program on screen while other windows are open, and where keys
// go: File > Exit and the frame's close box close a list whose own close
// asks the user something (the GUI must go on answering meanwhile), each
// window hearing CloseDown first; Escape never closes the frame, and a key
// typed while a window's thread waits on a box is not kept for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>

#include "QtTesting.h"
#include "platform/classlib/WindowClosing.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Message.h"

using namespace classlib;

namespace {

// A frame with File > About (a message) and File > Exit; it closes last.
class ClosingFrame : public WindowManager {
  public:
    ClosingFrame() : WindowManager("Main", "Kovantra") {
        const int bar = window.addAt(-1, ControlType::MenuBar, "?MenuBar");
        const int file = window.addAt(-2, ControlType::Menu, "?FileMenu", "&File", bar);
        about = window.addAt(-3, ControlType::Item, "?About", "&About", file);
        exit = window.addAt(-4, ControlType::Item, "?Exit", "E&xit", file);
    }
    Level TakeAccepted() override {
        if (window.field() == exit) window.post(Event::CloseWindow);
        if (window.field() == about) rt::message("Kovantra", "About", rt::Icon::Information);
        return WindowManager::TakeAccepted();
    }
    Level TakeEvent() override {
        keys.push_back(window.keyCode());
        return WindowManager::TakeEvent();
    }
    Level TakeCloseEvent() override {
        if (!closeOtherWindows()) return Level::Notify;
        return WindowManager::TakeCloseEvent();
    }
    int about = 0, exit = 0;
    std::vector<int> keys;
};

// A list whose close asks which set to keep, as the data-set list does.
class AskingList : public WindowManager {
  public:
    AskingList(std::vector<int>& seen) : WindowManager("DataSets", "Data Sets"), seen(seen) {
        window.add(ControlType::List, "?Browse:1");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeWindowEvent() override {
        seen.push_back(window.event());
        return WindowManager::TakeWindowEvent();
    }
    Level TakeCloseEvent() override {
        rt::message("Activate the highlighted set?", "Data Sets", rt::Icon::Question,
                    rt::ButtonYes | rt::ButtonNo);
        return WindowManager::TakeCloseEvent();
    }
    std::vector<int>& seen;
};

struct QtClosing : qttest::HostFixture {
    void openBoth() {
        ended = false;
        seen.clear();
        frameThread = host.start([this] {
            ClosingFrame f;
            frame = &f;
            f.Run();
            frame = nullptr;
            ended = true;
        });
        frameWindow = &window("Kovantra");
        listThread = host.start([this] { AskingList(seen).Run(); });
        window("Data Sets");
    }
    ClosingFrame* frame = nullptr;
    Window* frameWindow = nullptr;
    rt::ThreadId frameThread = 0, listThread = 0;
    std::vector<int> seen;
    bool ended = false;
};

}  // namespace

TEST_F(QtClosing, ExitAndTheCloseBoxEndTheProgramWhileAListAsksOnClosing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "File > Exit");
        openBoth();
        if (closeBox)
            host.frame()->close();
        else
            host.action(*frameWindow, "?Exit")->trigger();
        host.settle();  // returns: the GUI goes on while the list asks
        answer(listThread, "Yes");
        ASSERT_TRUE(host.waitUntil([&] { return ended; }));
        EXPECT_TRUE(Window::openWindows().empty());
        const auto down = std::find(seen.begin(), seen.end(), Event::CloseDown);
        ASSERT_NE(down, seen.end());
        EXPECT_NE(std::find(down, seen.end(), Event::CloseWindow), seen.end());  // CloseDown came first
    }
}

TEST_F(QtClosing, EscapeNeverClosesTheFrameAndAKeyWaitsForNoBox) {
    openBoth();
    QMainWindow* main = host.frame();
    QTest::keyClick(main, Qt::Key_Escape);
    host.settle();
    EXPECT_TRUE(frameWindow->isOpen());

    // Escape pressed at the frame while its thread shows a box is not kept
    // for the frame, to act once the box has gone.
    host.action(*frameWindow, "?About")->trigger();
    ASSERT_TRUE(host.waitUntil([&] { return host.messageBox(frameThread) != nullptr; }));
    frame->keys.clear();
    QTest::keyClick(main, Qt::Key_Escape);
    QTest::keyClick(main, Qt::Key_F2);
    host.settle();
    answer(frameThread, "OK");
    host.settle();
    EXPECT_TRUE(frameWindow->isOpen());
    EXPECT_EQ(std::count(frame->keys.begin(), frame->keys.end(), Key::Esc), 0);
    EXPECT_EQ(std::count(frame->keys.begin(), frame->keys.end(), Key::F(2)), 0);

    host.action(*frameWindow, "?Exit")->trigger();
    host.settle();
    answer(listThread, "Yes");
    ASSERT_TRUE(host.waitUntil([&] { return ended; }));
}
