// The table browser on the Qt host (offscreen unless the environment names
// another platform), as a user reaches it: Utilities > "Browse Any Table",
// the access code, "c10" typed to find the animals, Browse, and the calvings
// of the highlighted animal from "Browse related tables", with the animals'
// query-by-example panel open (Global settings, "Set Filter"). The frame with the
// three windows is kept beside the tests as "table-browser.png" (and in the
// folder KOVANTRA_DOCS_PICTURES names, when it names one).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "bench/herd/HerdGenerator.h"
#include "platform/classlib/Window.h"
#include "platform/login/LoginKit.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "tests/platform/login/ScriptedUi.h"
#include "tests/support/OnScreenMavroTest.h"
#include "tests/support/Pictures.h"

namespace smoke {
namespace {

using classlib::Window;

class TableBrowserOnScreen : public testsupport::OnScreenMavroTest {
  protected:
    TableBrowserOnScreen() : OnScreenMavroTest("smoke_tests", "tablebrowser-screen") {}

    void SetUp() override {
        OnScreenMavroTest::SetUp();
        // The installation's access code, set by the supervisor.
        login::LoginKit& kit = login::kit();
        login::testing::ScriptedUi ui;
        ui.credentials.push_back(login::testing::Typed{"tester", "screen-pass-1"});
        kit.setUi(&ui);
        kit.openStore();
        const login::Session session = kit.login("Kovantra v3");
        ASSERT_NE(session, 0);
        const login::Secret codes[] = {login::Secret("246810")};
        ASSERT_EQ(std::nullopt, kit.setAccessCodes(session, "TableBrowserAccessCodes", codes));
        kit.logout(session);
        kit.closeStore();
        kit.setUi(&loginWindows);
    }

    // The frame with the tool's windows drawn over it where given: they are
    // dialogs of their own, which a grab of the frame leaves out. Each gets a
    // title strip, as a window manager would draw it.
    QImage framePicture(std::initializer_list<std::pair<Window*, QPoint>> windows) {
        QWidget* frame = host.frame();
        QImage picture = frame->grab().toImage();
        QPainter painter(&picture);
        const int strip = painter.fontMetrics().height() + 6;
        for (const auto& [w, at] : windows) {
            QWidget* top = host.find(*w)->topWidget();
            const QRect bar(at.x(), at.y() - strip, top->width(), strip);
            painter.fillRect(bar, frame->palette().color(QPalette::Highlight));
            painter.setPen(frame->palette().color(QPalette::HighlightedText));
            painter.drawText(bar.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             QString::fromStdString(w->title()));
            painter.drawPixmap(at, top->grab());
            painter.setPen(Qt::darkGray);
            painter.drawRect(
                QRect(bar.topLeft(), QSize(top->width(), top->height() + strip)).adjusted(0, 0, -1, -1));
        }
        return picture;
    }

    // Chooses the item of the popup the next step opens whose text holds `text`.
    void choosePopupItem(const QString& text) {
        QTimer::singleShot(0, [this, text] { pickFromPopup(text); });
    }
    void pickFromPopup(const QString& text) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) {
                for (QAction* entry : menu->actions())
                    if (entry->text().contains(text)) {
                        entry->trigger();
                        menu->close();
                        return;
                    }
            }
        QTimer::singleShot(20, [this, text] { pickFromPopup(text); });
    }
};

TEST_F(TableBrowserOnScreen, TheToolFindsTheAnimalsAndOpensTheCalvingsOfOne) {
    herd::HerdOptions options;
    options.animals = 200;
    options.years = 3;
    herd::generateHerd(folder / "DATA001", options);
    bool ended = false;
    host.start([&] {
        shell::mavro();
        ended = true;
    });
    ASSERT_NO_FATAL_FAILURE(logIn());
    Window* sets = shownWindow("Data Sets");
    ASSERT_NE(sets, nullptr);
    QTest::mouseClick(host.widget(*sets, "?Close"), Qt::LeftButton);  // chooses the first set
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));
    Window* frame = shownWindow("Kovantra v");
    ASSERT_NE(frame, nullptr);
    host.frame()->resize(1200, 800);
    QAction* browseAnyTable = nullptr;
    for (const classlib::Control& control : frame->controls())
        if (control.type == classlib::ControlType::Item && control.text == "Browse Any Table")
            browseAnyTable = host.action(*frame, control.equate);
    ASSERT_NE(browseAnyTable, nullptr);
    ASSERT_TRUE(host.waitUntil([&] { return browseAnyTable->isEnabled(); }, kPatience));
    browseAnyTable->trigger();

    Window* password = shownWindow("Password to protect Browse Any Table");
    ASSERT_NE(password, nullptr);
    QTest::keyClicks(host.widget(*password, "?LOC:DATEPASS"), "246810");
    QTest::mouseClick(host.widget(*password, "?OK"), Qt::LeftButton);
    Window* tool = shownWindow("Browse Any Dictionary Table");
    ASSERT_NE(tool, nullptr);

    // "c10" typed into the list finds the animals.
    QWidget* tables = host.widget(*tool, "?FILEQ");
    ASSERT_NE(tables, nullptr);
    QTest::keyClicks(tables, "c10");
    host.settle();
    const int row = tool->control("?FILEQ").selection;
    ASSERT_GT(row, 0);
    EXPECT_EQ(tool->control("?FILEQ").rows[static_cast<std::size_t>(row - 1)].fields[1], "ZtC10");
    QTest::mouseClick(host.widget(*tool, "?BROWSEBUTTON"), Qt::LeftButton);
    Window* animals = shownWindow("ZtC10");
    ASSERT_NE(animals, nullptr);
    auto* animalRows = qobject_cast<QTableView*>(host.widget(*animals, "?LIST"));
    ASSERT_NE(animalRows, nullptr);
    ASSERT_TRUE(host.waitUntil([&] { return animalRows->model()->rowCount() > 0; }, kPatience));

    // Tools > Global settings: filters from the query-by-example panel, which "Set Filter" then shows.
    choosePopupItem("Global settings");
    host.action(*animals, "?TOOLSBUTTON")->trigger();
    Window* settings = shownWindow("Global Settings");
    ASSERT_NE(settings, nullptr);
    QTest::mouseClick(host.widget(*settings, "?THISFILTERMETHOD:2"), Qt::LeftButton);
    QTest::mouseClick(host.widget(*settings, "?SAVEBUTTON"), Qt::LeftButton);
    ASSERT_TRUE(finishWith([&] { return !settings->isOpen(); }));
    host.action(*animals, "?FILTER")->trigger();
    ASSERT_TRUE(host.waitUntil([&] { return !animals->control("?QBEGROUP").hidden; }, kPatience));

    // The calvings of the highlighted animal.
    choosePopupItem("ZtC15");
    host.action(*animals, "?RELATEDBUTTON")->trigger();
    Window* calvings = shownWindow("ZtC15");
    ASSERT_NE(calvings, nullptr);
    host.settle();

    const QImage picture =
        framePicture({{tool, QPoint(40, 110)}, {animals, QPoint(90, 170)}, {calvings, QPoint(560, 420)}});
    EXPECT_TRUE(testsupport::looksDrawn(picture));
    EXPECT_TRUE(picture.save("table-browser.png"));
    if (const QString docs = qEnvironmentVariable("KOVANTRA_DOCS_PICTURES"); !docs.isEmpty())
        picture.save(docs + "/table-browser.png");

    for (Window* w : {calvings, animals}) {
        host.action(*w, "?CLOSE")->trigger();
        ASSERT_TRUE(finishWith([&] { return !w->isOpen(); }));
    }
    QTest::mouseClick(host.widget(*tool, "?CLOSE"), Qt::LeftButton);
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));

    // Opened again, the list comes back on the animals' row, scrolled into view.
    browseAnyTable->trigger();
    password = shownWindow("Password to protect Browse Any Table");
    ASSERT_NE(password, nullptr);
    QTest::keyClicks(host.widget(*password, "?LOC:DATEPASS"), "246810");
    QTest::mouseClick(host.widget(*password, "?OK"), Qt::LeftButton);
    tool = shownWindow("Browse Any Dictionary Table");
    ASSERT_NE(tool, nullptr);
    host.settle();
    auto* tableRows = qobject_cast<QTableView*>(host.widget(*tool, "?FILEQ"));
    ASSERT_NE(tableRows, nullptr);
    EXPECT_EQ(tool->control("?FILEQ").selection, row);
    const QRect shownRow = tableRows->visualRect(tableRows->model()->index(row - 1, 1));
    EXPECT_TRUE(tableRows->viewport()->rect().contains(shownRow.center()));
    QTest::mouseClick(host.widget(*tool, "?CLOSE"), Qt::LeftButton);
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));
    host.action(*shownWindow("Kovantra v"), "?Exit")->trigger();
    EXPECT_TRUE(finishWith([&] { return ended; }));
}

}  // namespace
}  // namespace smoke
