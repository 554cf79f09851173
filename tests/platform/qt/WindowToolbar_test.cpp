// A window's own toolbar on screen: it stands above the window's controls,
// its icon buttons all in sight with their texts as tips (in the language the
// window is shown in), a press reaches the procedure, and an icon the
// procedure changes changes on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"
#include "platform/qt/QtLook.h"
#include "platform/qt/QtWindow.h"

using namespace classlib;

namespace {

// Puts fourteen buttons and a line in the toolbar by passing its number as the parent; the list
// gets no parent and so belongs to the window itself.
class ToolbarWindow : public WindowManager {
  public:
    ToolbarWindow() : WindowManager("Tools", "Tools") {
        const int bar = window.add(ControlType::Toolbar, "?TOOLBAR");
        for (const char* icon :
             {"Insert.ico", "Edit.ico", "Delete.ico", "~browsefind.ico", "~BrowseOpen.ico", "~BrowseSort.ico",
              "~BrowseFilter.ico", "~BrowseReset.ico", "~BrowseRelated.ico", "~BrowseExport.ico",
              "~BrowseTools.ico", "~BrowseInfo.ico", "~BrowseFont.ico"}) {
            // Buttons are named after their control number. The toolbar is control 1, so the icons
            // run from ?B2 and the fourth one, ~browsefind.ico, is ?B5.
            const int id = window.add(ControlType::Button, "?B" + std::to_string(window.lastControl() + 1),
                                      std::string("Button with a long text ") + icon, bar);
            window[id].icon = icon;
        }
        window.add(ControlType::Line, "?LINE", {}, bar);
        find = window.find("?B5");
        close = window.add(ControlType::Button, "?CLOSE", "Close Window", bar);
        window[close].icon = "Exit.ico";
        SetCloseControl(close);
        const int list = window.add(ControlType::List, "?LIST");
        window.setFormat(list, "60L(2)|M~Name~@s20@");
    }
    Level TakeAccepted() override {
        if (window.field() == find) {
            // Both the picture and the text change while the window is open; the test reads them
            // back from the button's action.
            window[find].icon = "~browsefindactive.ico";
            window.setText(find, "Finding");
        }
        return WindowManager::TakeAccepted();
    }
    int find = 0, close = 0;
};

using QtWindowToolbar = qttest::HostFixture;

TEST_F(QtWindowToolbar, EveryButtonIsInSightWithItsTextAsTipAndFollowsTheProcedure) {
    // The temporary lives until Run() returns, thus as long as its window is open.
    host.start([] { ToolbarWindow().Run(); });
    Window& w = window("Tools");
    QWidget* top = host.find(w)->topWidget();
    auto* bar = top->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    // Both tops are mapped to the same widget, since y() by itself counts from each widget's own
    // parent.
    EXPECT_LT(bar->mapTo(top, QPoint(0, 0)).y(), widget(w, "?LIST")->mapTo(top, QPoint(0, 0)).y());
    for (const Control& c : w.controls()) {
        if (c.type != ControlType::Button) continue;
        QAction* action = host.action(w, c.equate);
        ASSERT_NE(action, nullptr) << c.equate;
        QWidget* button = bar->widgetForAction(action);
        // Not folded away behind the toolbar's extension arrow.
        EXPECT_TRUE(button && button->isVisible()) << c.equate;
        EXPECT_FALSE(action->icon().isNull()) << c.equate;
        EXPECT_EQ(action->toolTip().toStdString(), c.text) << c.equate;
    }

    QAction* find = host.action(w, "?B5");
    // cacheKey() changes when an icon gets other contents, so comparing keys shows the change
    // without comparing pictures.
    const qint64 before = find->icon().cacheKey();
    find->trigger();
    host.settle();
    EXPECT_NE(find->icon().cacheKey(), before);
    EXPECT_EQ(find->toolTip(), "Finding");
    // Close sits in the toolbar too, so it is pressed through its action; the empty window list
    // shows that the press got through.
    host.action(w, "?CLOSE")->trigger();
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

}  // namespace
