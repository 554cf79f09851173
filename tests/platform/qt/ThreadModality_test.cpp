// Windows are modal to their own logical thread only: a message box or a
// dialog of one thread leaves every other thread's windows usable, and the
// GUI thread never waits for an answer.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"

using namespace classlib;

namespace {

// Asks a question when ?Ask is pressed; opens a dialog on ?Form.
class Asking : public WindowManager {
public:
    Asking() : WindowManager("Asking", "Asking") {
        ask = window.add(ControlType::Button, "?Ask", "&Ask");
        form = window.add(ControlType::Button, "?Form", "&Form");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeAccepted() override {
        if (window.field() == ask) answer = rt::message("Carry on?", "Question", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo);
        if (window.field() == form) {
            WindowManager dialog("AskingForm", "A form");
            dialog.SetOkControl(dialog.window.add(ControlType::Button, "?OK", "&OK"));
            dialog.Run();
        }
        return WindowManager::TakeAccepted();
    }
    int ask = 0, form = 0;
    unsigned answer = 0;
};

class Counting : public WindowManager {
public:
    explicit Counting(std::string& name) : WindowManager("Counting", "Counting") {
        window.add(ControlType::Prompt, "?NamePrompt", "&Name:");
        const int entry = window.add(ControlType::Entry, "?Name");
        window.setUse(entry, UseBinding::of(name));
        window[entry].picture = "@s20";
        count = window.add(ControlType::Button, "?Count", "C&ount");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeAccepted() override {
        if (window.field() == count) ++presses;
        return WindowManager::TakeAccepted();
    }
    int count = 0;
    int presses = 0;
};

using QtThreads = qttest::HostFixture;

TEST_F(QtThreads, AMessageBoxOfOneThreadLeavesAnotherUsable) {
    Asking* asking = nullptr;
    Counting* counting = nullptr;
    std::string name;
    const rt::ThreadId askingThread = host.start([&] {
        Asking w;
        asking = &w;
        w.Run();
        asking = nullptr;
    });
    host.start([&] {
        Counting w(name);
        counting = &w;
        w.Run();
        counting = nullptr;
    });
    Window& a = window("Asking");
    Window& c = window("Counting");

    click(a, "?Ask");
    ASSERT_TRUE(host.waitUntil([&] { return host.messageBox(askingThread) != nullptr; }));
    EXPECT_FALSE(widget(a, "?Close")->isEnabled());  // its own thread's window waits
    EXPECT_TRUE(widget(c, "?Count")->isEnabled());
    click(c, "?Count");
    click(c, "?Count");
    EXPECT_EQ(counting->presses, 2);
    widget(c, "?Name")->setFocus();
    typeInto(widget(c, "?Name"), "Bonsmara");
    key(c, "?Name", Qt::Key_Tab);
    EXPECT_EQ(name, "Bonsmara");
    EXPECT_EQ(asking->answer, 0u);  // still asking

    answer(askingThread, "No");
    EXPECT_EQ(asking->answer, rt::ButtonNo);
    EXPECT_TRUE(widget(a, "?Close")->isEnabled());
    ASSERT_EQ(host.shownMessages().size(), 1u);
    EXPECT_EQ(host.shownMessages()[0].box.caption, "Question");

    // A dialog of the same thread: the window under it waits, the other thread's does not.
    click(a, "?Form");
    Window& form = window("A form");
    EXPECT_EQ(host.find(form)->kind(), qthost::WindowKind::Dialog);
    EXPECT_FALSE(widget(a, "?Form")->isEnabled());
    click(c, "?Count");
    EXPECT_EQ(counting->presses, 3);
    click(form, "?OK");
    EXPECT_TRUE(host.waitUntil([&] { return !host.find(form); }));
    EXPECT_TRUE(widget(a, "?Form")->isEnabled());
    EXPECT_EQ(host.find(a)->topWidget()->focusWidget(), widget(a, "?Form"));  // the cursor is back where it was

    click(a, "?Close");
    click(c, "?Close");
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

}  // namespace
