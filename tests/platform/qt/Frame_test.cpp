// The application frame on screen: menus, toolbar and status bar zones
// around the MDI area, procedures started from its menu as child windows on
// their own threads, a form of a child as a dialog; pictures of both are
// saved beside the tests (and, when KOVANTRA_FRAME_PICTURE names a file,
// the frame with a child and a dialog is saved there too).
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <set>

#include "tests/support/Pictures.h"
#include "QtTesting.h"
#include "tests/platform/classlib/ColourTable.h"

using namespace classlib;

namespace {

// Runs an application frame on the Qt host and checks it through the real Qt widgets. The test
// body triggers actions and clicks buttons while the frame and its children run their own event
// loops, so it settles or waits after a trigger before it checks the result. TestFrame answers its
// menu and toolbar by starting runColours, and each run owns a separate file and list. A
// ColourList that is sent the private event below opens a form bound to its file's record.
constexpr int kOpenForm = 200;  // private event: the colour list opens its form

// A colour list that opens its form when it is sent kOpenForm.
class ColourList : public colours::CodeTable {
public:
    // The base class gets the table and this class keeps a reference to the whole file, so the
    // file must outlive the list.
    explicit ColourList(colours::ColourFile& file) : CodeTable(file.table, DeleteMode::Confirmed, true), file_(file) {}
    // The form runs inside this call, so the list is back at its own events only after form.Run()
    // returns. Other events go to CodeTable unchanged.
    Level TakeEvent() override {
        if (window.event() == kOpenForm) {
            runForm();
            return Level::Benign;
        }
        return CodeTable::TakeEvent();
    }

private:
    void runForm() {
        struct ColourForm : WindowManager {
            // The default values of the members below are set before this constructor's body runs,
            // so the variables bound here already hold their starting values.
            ColourForm(colours::ColourRecord& record) : WindowManager("EditColour", "Changing a Colour") {
                window.add(ControlType::Prompt, "?CodePrompt", "&Code:");
                const int code = window.add(ControlType::Entry, "?C50:Code");
                // Bound to the list's own record, not to a copy made here, so the form opens with
                // what file_.record holds at that moment.
                window.setUse(code, UseBinding::of(record.code));
                window[code].picture = "@s3";
                window[code].upper = true;
                window.add(ControlType::Prompt, "?DescriptionPrompt", "&Description:");
                const int description = window.add(ControlType::Entry, "?C50:Description");
                window.setUse(description, UseBinding::of(record.description));
                window[description].picture = "@s25";
                window.add(ControlType::Prompt, "?GroupPrompt", "&Group:");
                const int group = window.add(ControlType::DropList, "?Group");
                // Each pair is the text shown and the value behind it. The bound groupValue starts
                // as "2", the value paired with Pied.
                window.setItems(group, {{"Solid", "1"}, {"Pied", "2"}, {"Roan", "3"}});
                window.setUse(group, UseBinding::of(groupValue));
                window.add(ControlType::Prompt, "?ShadePrompt", "&Shades:");
                const int shades = window.add(ControlType::Spin, "?Shades");
                window.setUse(shades, UseBinding::of(shadeCount));
                window[shades].rangeHigh = 9;
                const int registered = window.add(ControlType::Check, "?Registered", "&Registered with the society");
                window.setUse(registered, UseBinding::of(registeredFlag));
                const int pattern = window.add(ControlType::Option, "?Pattern", "Pattern");
                window.setUse(pattern, UseBinding::of(patternValue));
                // Only the first entry names std::pair, because the element type is deduced from
                // it and the bare braces after it could not supply one. Each button is made under
                // the option control and carries a value; patternValue starts as "S", which
                // belongs to Spotted.
                for (auto [text, value] : {std::pair{"&Plain", "P"}, {"&Spotted", "S"}, {"&Brindle", "B"}})
                    window[window.add(ControlType::Radio, "", text, pattern)].value = value;
                SetOkControl(window.add(ControlType::Button, "?OK", "&OK"));
                SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
            }
            Level Init() override {
                // The level is kept across the display call so that the caller still gets the
                // outcome of the base Init.
                const Level level = WindowManager::Init();
                window.display();
                return level;
            }
            std::string groupValue = "2";
            long shadeCount = 3;
            long registeredFlag = 1;
            std::string patternValue = "S";
        };
        ColourForm form(file_.record);
        form.Run();
    }
    colours::ColourFile& file_;
};

// The file is declared before the list that refers to it, so it is destroyed after it. Since both
// are local, two children started together share no record.
void runColours() {
    colours::ColourFile file;
    ColourList w(file);
    w.Run();
}

class TestFrame : public WindowManager {
public:
    // Controls are nested through the last argument, so a menu bar, menu or toolbar has to be made
    // before its items. Only the numbers that TakeAccepted compares are kept as members.
    TestFrame() : WindowManager("Main", "Kovantra") {
        const int bar = window.addAt(-1, ControlType::MenuBar, "?MenuBar");
        const int file = window.addAt(-2, ControlType::Menu, "?FileMenu", "&File", bar);
        colours = window.addAt(-3, ControlType::Item, "?Colours", "&Colours", file);
        window.addAt(-4, ControlType::Item, "?Separator1", "-", file);
        exit = window.addAt(-5, ControlType::Item, "?Exit", "E&xit", file);
        const int help = window.addAt(-6, ControlType::Menu, "?HelpMenu", "&Help", bar);
        window.addAt(-7, ControlType::Item, "?About", "&About", help);
        const int toolbar = window.addAt(-8, ControlType::Toolbar, "?Toolbar");
        toolColours = window.addAt(-9, ControlType::Button, "?ToolColours", "", toolbar);
        window[toolColours].icon = "Find.ico";
        window[toolColours].tip = "Colours";
        toolExit = window.addAt(-10, ControlType::Button, "?ToolExit", "", toolbar);
        window[toolExit].icon = "Close.ico";
        window[toolExit].tip = "Exit";
        const int lists = window.addAt(-11, ControlType::Menu, "?ToolLists", "Lists", toolbar);
        window[lists].icon = "Print.ico";
        toolBreeds = window.addAt(-12, ControlType::Item, "?ToolBreeds", "&Breeds", lists);
        window.add(ControlType::String, "?Status:3", "Wednesday, December 16, 2026");
        window.add(ControlType::String, "?Status:4", "8:15PM");
    }
    // A menu item and its toolbar button share one branch. No branch returns early: after a start,
    // a close request or a count, the base class still handles the event and gives the result.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == colours || field == toolColours) rt::start(runColours);  // the frame does not wait
        if (field == exit || field == toolExit) CloseWith(RequestCompleted);
        if (field == toolBreeds) ++breedsChosen;
        return WindowManager::TakeAccepted();
    }
    int colours = 0, exit = 0, toolColours = 0, toolExit = 0, toolBreeds = 0;
    int breedsChosen = 0;
};

struct QtFrame : qttest::HostFixture {
    // The frame is a local of the started procedure, so testFrame is valid only while frame.Run()
    // is going and is cleared straight after it. The fixed size keeps the saved pictures alike
    // from run to run.
    QMainWindow* openFrame() {
        host.start([this] {
            TestFrame frame;
            testFrame = &frame;
            frame.Run();
            testFrame = nullptr;
        });
        Window& f = window("Kovantra");
        frameWindow = &f;
        QMainWindow* main = host.frame();
        main->resize(1000, 680);
        return main;
    }
    // Needs openFrame first, which sets frameWindow.
    void startColours() {
        host.action(*frameWindow, "?Colours")->trigger();
        host.settle();
    }
    Window* frameWindow = nullptr;
    TestFrame* testFrame = nullptr;
};

TEST_F(QtFrame, MenusStartChildWindowsOnTheirOwnThreads) {
    QMainWindow* main = openFrame();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "Kovantra");
    ASSERT_EQ(main->menuBar()->actions().size(), 2);
    EXPECT_EQ(main->menuBar()->actions()[0]->text(), "&File");
    std::vector<QString> zones;
    for (QLabel* zone : main->statusBar()->findChildren<QLabel*>()) zones.push_back(zone->text());
    // The status text is searched for among all labels, so the check does not depend on their
    // order.
    EXPECT_NE(std::find(zones.begin(), zones.end(), "8:15PM"), zones.end());

    // A toolbar button that drops down a menu of its items.
    QToolBar* toolbar = main->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    auto* lists = qobject_cast<QToolButton*>(toolbar->widgetForAction(host.action(*frameWindow, "?ToolLists")));
    ASSERT_NE(lists, nullptr);
    ASSERT_NE(lists->menu(), nullptr);
    EXPECT_EQ(lists->menu()->actions().front()->text(), "&Breeds");
    lists->menu()->actions().front()->trigger();
    // The count is raised in TakeAccepted, so the event has to be handled before breedsChosen is
    // read.
    host.settle();
    EXPECT_EQ(testFrame->breedsChosen, 1);

    startColours();
    host.action(*frameWindow, "?ToolColours")->trigger();  // the toolbar does the same
    host.settle();
    QMdiArea* mdi = host.mdiArea();
    ASSERT_TRUE(host.waitUntil([&] { return mdi->subWindowList().size() == 2; }));
    std::set<rt::ThreadId> threads;
    for (Window* w : Window::openWindows())
        if (w != frameWindow) {
            EXPECT_EQ(host.find(*w)->kind(), qthost::WindowKind::Child);
            threads.insert(w->thread());
        }
    // A set drops duplicates, so two entries prove that the two children run on different threads;
    // the next check shows that neither is the frame's.
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_FALSE(threads.count(frameWindow->thread()));

    // Tiled so that neither child covers the other in the picture.
    mdi->tileSubWindows();
    host.settle();
    const QImage picture = main->grab().toImage();
    ASSERT_TRUE(picture.save("qt-host-frame-two-children.png"));
    EXPECT_TRUE(testsupport::looksDrawn(picture, 100));
    const QImage reread("qt-host-frame-two-children.png");
    EXPECT_EQ(reread.size(), picture.size());

    // Closing one child leaves the other and the frame.
    Window& first = window("Animal Colour Files");
    click(first, "?Close");
    EXPECT_TRUE(host.waitUntil([&] { return mdi->subWindowList().size() == 1; }));
    // One child is still open here, so this also covers leaving the frame with a child running.
    host.action(*frameWindow, "?Exit")->trigger();
    EXPECT_TRUE(host.waitUntil([&] { return host.frame() == nullptr; }));
}

TEST_F(QtFrame, AChildsFormIsADialogOverTheFrame) {
    QMainWindow* main = openFrame();
    startColours();
    Window& list = window("Animal Colour Files");
    list.post(kOpenForm);
    Window& form = window("Changing a Colour");
    EXPECT_EQ(host.find(form)->kind(), qthost::WindowKind::Dialog);
    auto* dialog = qobject_cast<QDialog*>(host.find(form)->topWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), main);
    // While its form runs, the list must not be closable; the end of the test checks that the
    // button comes back.
    EXPECT_FALSE(widget(list, "?Close")->isEnabled());
    // The text comes from the record bound in ColourForm; trimming removes any blanks around it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(form, "?C50:Description"))->text().trimmed(), "Black");

    host.mdiArea()->subWindowList().front()->resize(640, 420);
    dialog->adjustSize();
    host.settle();
    // The frame's picture with the dialog over it, in a drawn title bar
    // (the offscreen platform draws no window decorations).
    QImage picture = main->grab().toImage();
    const QImage over = dialog->grab().toImage();
    const int titleHeight = 26;
    // The box is the dialog's picture plus the title bar above and one pixel at the left, right
    // and bottom. For a 300 by 200 dialog on the 1000 by 680 frame it starts at 470, 240 and
    // measures 302 by 227, and the dialog is drawn at 471, 266.
    const QRect box(QPoint((picture.width() - over.width()) / 2 + 120, (picture.height() - over.height()) / 2),
                    QSize(over.width() + 2, over.height() + titleHeight + 1));
    QPainter painter(&picture);
    painter.fillRect(box, dialog->palette().color(QPalette::Highlight));
    painter.setPen(dialog->palette().color(QPalette::HighlightedText));
    painter.drawText(QRect(box.left() + 10, box.top(), box.width() - 20, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     dialog->windowTitle());
    painter.drawImage(box.left() + 1, box.top() + titleHeight, over);
    // The painter must let go of the image before it is saved and examined.
    painter.end();
    ASSERT_TRUE(picture.save("qt-host-frame-dialog.png"));
    // An extra copy only: with the variable unset or empty nothing is written, and the result of
    // this save does not affect the test.
    if (const QString docs = qEnvironmentVariable("KOVANTRA_FRAME_PICTURE"); !docs.isEmpty()) picture.save(docs);
    EXPECT_TRUE(testsupport::looksDrawn(picture, 100));

    // Cancel has to close the form even when an entry has just been emptied.
    typeInto(widget(form, "?C50:Description"), "");
    click(form, "?Cancel");
    EXPECT_TRUE(host.waitUntil([&] { return !host.find(form); }));
    EXPECT_TRUE(widget(list, "?Close")->isEnabled());
}

}  // namespace
