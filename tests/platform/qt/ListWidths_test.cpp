// A list's column widths on screen: a column of width 0 is hidden (and shown
// again when the format gives it a width), and a width the user drags goes
// back into the list's format, where a window that keeps its widths finds it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <chrono>
#include <filesystem>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/IniClass.h"

using namespace classlib;

namespace {

class ThreeColumns : public WindowManager {
  public:
    ThreeColumns() : WindowManager("ThreeColumns", "Three columns") {
        list = window.add(ControlType::List, "?List");
        window.setFormat(list, "40L(2)|M~A~@s5@0L(2)|M~B~@s5@40L(2)|M~C~@s5@");
        window.setRows(list, {ListRow{{"a", "b", "c"}}});
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    int list = 0;
};

// A frame, so that other windows open inside it.
class ListFrame : public WindowManager {
  public:
    ListFrame() : WindowManager("ListFrame", "List frame") {
        const int bar = window.addAt(-1, ControlType::MenuBar, "?MenuBar");
        const int file = window.addAt(-2, ControlType::Menu, "?FileMenu", "&File", bar);
        exit = window.addAt(-3, ControlType::Item, "?Exit", "E&xit", file);
    }
    Level TakeAccepted() override {
        if (window.field() == exit) CloseWith(RequestCompleted);
        return WindowManager::TakeAccepted();
    }
    int exit = 0;
};

// A list of five columns whose rows are filled once the window is open, as a
// window that rebuilds its list file when it opens does.
class FiveColumns : public WindowManager {
  public:
    FiveColumns() : WindowManager("FiveColumns", "Five columns") {
        window.add(ControlType::Prompt, "?Heading", "Choose one");
        list = window.add(ControlType::List, "?List");
        window.setFormat(list,
                         "16R(2)|M~#~L@n3@60L(2)|M~File~L@s13@52R(2)|M~Date~L@d17b@"
                         "30R(2)|M~Time~L@T1b@56R(2)|M~Size~L@n-14b@");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        window.setRows(list, {ListRow{{"1", "VLK01.Zip", "81234", "1234", "1048576"}}});
        return level;
    }
    int list = 0;
};

// Counts the resizes of the widget it watches.
struct ResizeCount : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) ++count;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

using QtListWidths = qttest::HostFixture;

TEST_F(QtListWidths, AWidthZeroHidesAColumnAndADraggedWidthReachesTheFormat) {
    ThreeColumns* shown = nullptr;
    host.start([&] {
        ThreeColumns w;
        shown = &w;
        w.Run();
        shown = nullptr;
    });
    Window& w = window("Three columns");
    auto* table = qobject_cast<QTableView*>(widget(w, "?List"));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isColumnHidden(0));
    EXPECT_TRUE(table->isColumnHidden(1));

    table->horizontalHeader()->resizeSection(0, table->columnWidth(0) * 3);
    host.settle();
    EXPECT_GT(w[shown->list].format.columns[0].width, 80);
    EXPECT_EQ(40, w[shown->list].format.columns[2].width);  // the stretching last column keeps its own

    w.setFormat(shown->list, "40L(2)|M~A~@s5@30L(2)|M~B~@s5@0L(2)|M~C~@s5@");
    host.settle();
    EXPECT_FALSE(table->isColumnHidden(1));
    EXPECT_TRUE(table->isColumnHidden(2));
    click(w, "?Close");
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

// A window that keeps its place opens as wide as it closed, however often: the
// list's last column stretches over the width it is given, and that must not
// count towards the width the list asks for next time.
TEST_F(QtListWidths, AWindowThatKeepsItsPlaceOpensAsWideAsItClosed) {
    const std::filesystem::path ini = std::filesystem::temp_directory_path() / "kovantra-qt-list-width.ini";
    std::filesystem::remove(ini);
    rt::IniClass settings(ini.string());
    host.useSettings(settings);
    std::vector<std::string> widths;
    for (int round = 0; round < 3; ++round) {
        host.start([] {
            ThreeColumns w;
            w.KeepPosition = true;
            w.Run();
        });
        Window& w = window("Three columns");
        click(w, "?Close");
        ASSERT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
        widths.push_back(settings.fetch("ThreeColumns", "Width", ""));
    }
    ASSERT_FALSE(widths[0].empty());
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
    std::filesystem::remove(ini);
}

// A window inside the frame opens at least as wide as its list asks, its
// columns all in view.
TEST_F(QtListWidths, AWindowInsideTheFrameOpensAsWideAsItsList) {
    host.start([] {
        ListFrame frame;
        frame.Run();
    });
    Window& frame = window("List frame");
    host.frame()->resize(1000, 700);
    host.settle();
    host.start([] {
        FiveColumns w;
        w.Run();
    });
    Window& w = window("Five columns");
    auto* table = qobject_cast<QTableView*>(widget(w, "?List"));
    ASSERT_NE(table, nullptr);
    QMdiSubWindow* sub = nullptr;
    for (QWidget* p = table->parentWidget(); p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(p);
    ASSERT_NE(sub, nullptr);
    host.settle();
    EXPECT_GE(table->width(), table->minimumWidth());
    EXPECT_GE(sub->width(), sub->minimumSizeHint().width());
    click(w, "?Close");
    ASSERT_TRUE(host.waitUntil([] { return Window::openWindows().size() == 1; }));

    // In a frame narrower than the list, the window takes the frame's width and keeps it.
    host.frame()->resize(300, 400);
    host.settle();
    host.start([] {
        FiveColumns narrow;
        narrow.Run();
    });
    Window& inNarrow = window("Five columns");
    QMdiSubWindow* narrowSub = nullptr;
    for (QWidget* p = widget(inNarrow, "?List")->parentWidget(); p && !narrowSub; p = p->parentWidget())
        narrowSub = qobject_cast<QMdiSubWindow*>(p);
    ASSERT_NE(narrowSub, nullptr);
    host.settle();
    ResizeCount resizes;
    narrowSub->installEventFilter(&resizes);
    for (int round = 0; round < 5; ++round) {
        inNarrow.display();
        host.settle();
    }
    EXPECT_EQ(resizes.count, 0);
    EXPECT_LE(narrowSub->width(), narrowSub->mdiArea()->viewport()->width());
    click(inNarrow, "?Close");
    host.action(frame, "?Exit")->trigger();
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

// As the program runs it, with nothing but Qt's own loop after the window
// opens (no further work for its thread, so nothing syncs it again): the
// window still grows to show its whole list.
TEST_F(QtListWidths, AWindowInsideTheFrameGrowsOnceShownWithoutFurtherWork) {
    host.start([] {
        ListFrame frame;
        frame.Run();
    });
    Window& frame = window("List frame");
    host.frame()->resize(1000, 700);
    host.settle();
    host.start([] {
        FiveColumns w;
        w.Run();
    });
    QTableView* table = nullptr;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!table && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (Window* w : Window::openWindows())
            if (w->title() == "Five columns" && host.find(*w) && host.find(*w)->built())
                table = qobject_cast<QTableView*>(host.widget(*w, "?List"));
    }
    ASSERT_NE(table, nullptr);
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QMdiSubWindow* sub = nullptr;
    for (QWidget* p = table->parentWidget(); p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(p);
    ASSERT_NE(sub, nullptr);
    EXPECT_GE(sub->width(), sub->minimumSizeHint().width());
    EXPECT_GE(table->width(), table->minimumWidth());
    for (Window* w : std::vector<Window*>(Window::openWindows()))
        if (w->title() == "Five columns") click(*w, "?Close");
    host.action(frame, "?Exit")->trigger();
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

// A window of its own whose list learns its columns' widths once it is shown
// grows from where it was centred: it stays on the screen, every control in
// reach.
TEST_F(QtListWidths, AWindowOfItsOwnThatGrowsAfterItOpensStaysOnTheScreen) {
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "dialog" : "window");
        host.start([dialog] {
            FiveColumns w;
            w.window.setFormat(w.list,
                               "160L(2)|M~A~@s40@160L(2)|M~B~@s40@160L(2)|M~C~@s40@160L(2)|M~D~@s40@");
            if (dialog) w.window.setProperty(classlib::Prop::Dialog, "1");
            w.Run();
        });
        Window& w = window("Five columns");
        QWidget* top = widget(w, "?List")->window();
        ASSERT_TRUE(top->isWindow());
        host.settle();
        const QRect area = top->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(top->frameGeometry()))
            << "window at " << top->frameGeometry().x() << "," << top->frameGeometry().y() << " size "
            << top->frameGeometry().width() << "x" << top->frameGeometry().height() << " on a screen of "
            << area.width() << "x" << area.height();
        click(w, "?Close");
        EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
    }
}

}  // namespace
