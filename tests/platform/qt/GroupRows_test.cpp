// A group shown on demand below a list: while it is hidden the list takes
// the window's whole height; shown, the group stands below it.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTableView>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"

using namespace classlib;

namespace {

// Checks that a hidden group takes no height from the list above it, and that showing it makes the
// list shorter. The window starts with its group hidden; the test stretches it, notes the list's
// height, then unhides the group and compares.
class PanelWindow : public WindowManager {
  public:
    PanelWindow() : WindowManager("QtPanel", "Panel") {
        KeepPosition = false;
        UseFontAdapter = false;
        window.setFormat(window.add(ControlType::List, "?List"), "40L(2)|M~Code~@s3@");
        group = window.add(ControlType::Group, "?Panel", "Panel");
        window.setFormat(window.add(ControlType::List, "?Rows", {}, group), "40L(2)|M~Row~@s3@");
        window.hide(group);
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    int group = 0;
};

using QtGroupRows = qttest::HostFixture;

TEST_F(QtGroupRows, AHiddenGroupLeavesNoGapBelowTheList) {
    PanelWindow* shown = nullptr;
    bool done = false;
    host.start([&] {
        PanelWindow w;
        shown = &w;
        w.Run();
        shown = nullptr;
        done = true;
    });
    Window& w = window("Panel");
    QWidget* list = widget(w, "?List");
    QWidget* top = list->window();
    // Shared evenly with the hidden group, these 400 pixels would give the list only about 200
    // more.
    top->resize(top->width(), top->height() + 400);
    host.settle();
    QTest::qWait(50);
    const int alone = list->height();
    EXPECT_GT(alone, 350) << "the list takes the height the window gained";

    w.unhide(shown->group);
    host.settle();
    QTest::qWait(50);
    QWidget* group = widget(w, "?Panel");
    ASSERT_TRUE(group->isVisible());
    EXPECT_GT(group->y(), list->y());
    EXPECT_LT(list->height(), alone);
    click(w, "?Close");
    // The started procedure writes to this test's locals by reference, so it must finish before
    // they go.
    ASSERT_TRUE(host.waitUntil([&] { return done; }));
}

}  // namespace
