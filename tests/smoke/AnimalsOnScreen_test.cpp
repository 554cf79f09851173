// The animal list on the Qt host (offscreen) over a generated herd of a
// thousand animals, as a user works it: opened from Works > Main File, its
// head counts shown once the first page is on screen, another tab chosen, the
// Females menu choosing the heifers, the animal form opened and cancelled.
// The list's picture is kept beside the tests as "animals-list.png".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <string>

#include "bench/herd/HerdGenerator.h"
#include "platform/classlib/Window.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "tests/support/OnScreenMavroTest.h"

namespace smoke {
namespace {

using classlib::Window;

class AnimalsOnScreen : public testsupport::OnScreenMavroTest {
  protected:
    AnimalsOnScreen() : OnScreenMavroTest("smoke_tests", "animals-screen") {}

    QString label(Window& w, const char* equate) {
        auto* shown = qobject_cast<QLabel*>(host.widget(w, equate));
        return shown ? shown->text() : QString();
    }
    // Chooses item `item` (1-based, separators not counted) of the popup menu the next step opens.
    void choosePopupItem(int item) {
        QTimer::singleShot(0, [this, item] { pickFromPopup(item); });
    }
    void pickFromPopup(int item) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) {
                int at = 0;
                for (QAction* entry : menu->actions())
                    if (!entry->isSeparator() && ++at == item) {
                        entry->trigger();
                        menu->close();
                        return;
                    }
            }
        QTimer::singleShot(20, [this, item] { pickFromPopup(item); });
    }
    // Each of the list's score of buttons shows its whole text, and each heading too.
    void expectTextsShownWhole(Window& list) {
        for (QPushButton* button : host.find(list)->content()->findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
        auto* rows = qobject_cast<QTableView*>(host.widget(list, "?Browse:1"));
        ASSERT_NE(rows, nullptr);
        QHeaderView* headings = rows->horizontalHeader();
        for (int i = 0; i < headings->count(); ++i) {
            if (!headings->isSectionHidden(i)) {
                EXPECT_GE(headings->sectionSize(i), headings->sectionSizeHint(i))
                    << rows->model()->headerData(i, Qt::Horizontal).toString().toStdString();
            }
        }
    }
};

TEST_F(AnimalsOnScreen, TheListCountsChangesTabChoosesByTheFemalesMenuAndOpensTheForm) {
    herd::HerdOptions options;
    options.animals = 1000;
    options.years = 5;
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
    QAction* mainFile = nullptr;
    for (const classlib::Control& control : frame->controls())
        if (control.type == classlib::ControlType::Item && control.equate.starts_with("?Animals"))
            mainFile = host.action(*frame, control.equate);
    ASSERT_NE(mainFile, nullptr);
    mainFile->trigger();
    Window* list = shownWindow("Animals Main File");
    ASSERT_NE(list, nullptr);

    // The counts follow the first page, on screen.
    ASSERT_TRUE(host.waitUntil([&] { return !label(*list, "?LOC:Cows").isEmpty(); }, kPatience));
    const QString cowsOnAll = label(*list, "?LOC:Cows");
    EXPECT_GT(cowsOnAll.toInt() + label(*list, "?LOC:Heifers").toInt(), 0);

    // The Name tab: the same animals in another order, counted again.
    auto* tabs = host.find(*list)->content()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    host.settle();
    EXPECT_EQ(list->control("?CurrentTab").selection, 2);
    EXPECT_TRUE(host.waitUntil([&] { return label(*list, "?LOC:Cows") == cowsOnAll; }, kPatience));

    // Females > Heifers: the class tab, heifers only, no cows counted.
    choosePopupItem(2);
    QTest::mouseClick(host.widget(*list, "?Females"), Qt::LeftButton);
    ASSERT_TRUE(host.waitUntil([&] { return list->control("?CurrentTab").selection == 10; }, kPatience));
    EXPECT_TRUE(host.waitUntil(
        [&] { return label(*list, "?LOC:Cows") == "0" && label(*list, "?LOC:Heifers").toInt() > 0; },
        kPatience));
    auto* rows = qobject_cast<QTableView*>(host.widget(*list, "?Browse:1"));
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->model()->rowCount(), 0);

    const QImage picture = host.frame()->grab().toImage();
    EXPECT_TRUE(picture.save("animals-list.png"));

    expectTextsShownWhole(*list);

    // The form on the highlighted heifer, and Cancel back to the list.
    QTest::mouseClick(host.widget(*list, "?Change"), Qt::LeftButton);
    Window* form = shownWindow("Update Animal File");
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(host.widget(*form, "?Cancel"), Qt::LeftButton);
    ASSERT_TRUE(finishWith([&] { return !form->isOpen(); }));
    EXPECT_TRUE(list->isOpen());

    QTest::mouseClick(host.widget(*list, "?Close"), Qt::LeftButton);
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));
    host.action(*shownWindow("Kovantra v"), "?Exit")->trigger();
    EXPECT_TRUE(finishWith([&] { return ended; }));
}

TEST_F(AnimalsOnScreen, InAfrikaansEveryButtonTextAndHeadingShowsWhole) {
    herd::HerdOptions options;
    options.animals = 300;
    options.years = 4;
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
    host.action(*frame, "?Language:2")->trigger();
    host.settle();
    QAction* mainFile = nullptr;
    for (const classlib::Control& control : frame->controls())
        if (control.type == classlib::ControlType::Item && control.equate.starts_with("?Animals"))
            mainFile = host.action(*frame, control.equate);
    ASSERT_NE(mainFile, nullptr);
    mainFile->trigger();
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 2; }));
    Window* list = Window::openWindows().back();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(host.waitUntil([&] { return !label(*list, "?LOC:Cows").isEmpty(); }, kPatience));
    auto* rows = qobject_cast<QTableView*>(host.widget(*list, "?Browse:1"));
    ASSERT_NE(rows, nullptr);
    bool birthDate = false;
    for (int i = 0; i < rows->horizontalHeader()->count(); ++i)
        birthDate = birthDate || rows->model()->headerData(i, Qt::Horizontal).toString() == "Geboortedatum";
    EXPECT_TRUE(birthDate);  // the list is in Afrikaans
    expectTextsShownWhole(*list);
    EXPECT_TRUE(host.find(*list)->content()->grab().toImage().save("animals-list-afrikaans.png"));

    QTest::mouseClick(host.widget(*list, "?Close"), Qt::LeftButton);
    ASSERT_TRUE(finishWith([&] { return Window::openWindows().size() == 1; }));
    host.action(*frame, "?Exit")->trigger();
    EXPECT_TRUE(finishWith([&] { return ended; }));
}

}  // namespace
}  // namespace smoke
