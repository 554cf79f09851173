// What a window puts on screen by itself, after the user's event is handled:
// a value a procedure sets on a string control when a timer it started falls
// due (as lists show their head counts after the first page), and a list's
// icon column showing its icon beside the value's text, not over it; a
// button's icon the procedure changes while the window is open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"
#include "platform/qt/QtLook.h"

using namespace classlib;

namespace {

// A list with an icon column and a count that follows each press of Recount
// by a timer, the way a list counts once its page is on screen.
class Counted : public WindowManager {
  public:
    Counted() : WindowManager("Counted", "Counted") {
        list = window.add(ControlType::List, "?List");
        window.setFormat(list, "40L(2)|M~Code~@s8@12CI|M~Bs~@n2@40L(2)|M~Name~@s8@");
        window[list].iconTable = {"~Cic.Ico"};
        window[list].rows = {ListRow{{"A1", "10", "1", "Veld"}}, ListRow{{"A2", "9", "0", "Duin"}}};
        window.add(ControlType::Prompt, "?LOC:Cows:Prompt", "Cows .:");
        cows = window.add(ControlType::String, "?LOC:Cows");
        recount = window.add(ControlType::Button, "?Recount", "&Recount");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeAccepted() override {
        if (window.field() == recount) window.setTimer(1);
        return WindowManager::TakeAccepted();
    }
    Level TakeEvent() override {
        if (window.event() == Event::Timer) {
            window.setTimer(0);
            window[cows].screen = std::to_string(++counted);
            window.touch(cows);
        }
        return WindowManager::TakeEvent();
    }
    int list = 0, cows = 0, recount = 0, counted = 0;
};

using QtShownValues = qttest::HostFixture;

TEST_F(QtShownValues, AStringSetWhenATimerStartedByAnEventFallsDueIsShown) {
    host.start([] {
        Counted w;
        w.Run();
    });
    Window& w = window("Counted");
    auto* cows = qobject_cast<QLabel*>(widget(w, "?LOC:Cows"));
    ASSERT_NE(cows, nullptr);
    EXPECT_EQ(cows->text(), "");
    for (const char* expected : {"1", "2"}) {
        click(w, "?Recount");
        EXPECT_TRUE(host.waitUntil([&] { return cows->text() == expected; }, std::chrono::seconds(10)))
            << "shown: " << cows->text().toStdString() << ", expected " << expected;
    }
    click(w, "?Close");
}

TEST_F(QtShownValues, AnIconColumnHoldsItsIconBesideTheWholeText) {
    host.start([] {
        Counted w;
        w.Run();
    });
    Window& w = window("Counted");
    auto* table = qobject_cast<QTableView*>(widget(w, "?List"));
    ASSERT_NE(table, nullptr);
    const QModelIndex cell = table->model()->index(0, 1);
    ASSERT_FALSE(cell.data(Qt::DecorationRole).isNull());
    ASSERT_EQ(cell.data(Qt::DisplayRole).toString(), "10");
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    const int icon = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
    option.decorationSize = QSize(icon, icon);
    const QSize needed = table->itemDelegate()->sizeHint(option, cell);
    EXPECT_GE(table->columnWidth(1), needed.width());
    click(w, "?Close");
}

// A button whose icon says whether a search is on, as the table browser's Find does.
class Searching : public WindowManager {
  public:
    Searching() : WindowManager("Searching", "Searching") {
        find = window.add(ControlType::Button, "?Find", "&Find");
        window[find].icon = "~ok.ico";
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeAccepted() override {
        if (window.field() == find) {
            window[find].icon = window[find].icon == "~ok.ico" ? "~cancel.ico" : "~ok.ico";
            window.touch(find);
        }
        return WindowManager::TakeAccepted();
    }
    int find = 0;
};

TEST_F(QtShownValues, AButtonShowsTheIconItsProcedureGivesItWhileTheWindowIsOpen) {
    host.start([] {
        Searching w;
        w.Run();
    });
    Window& w = window("Searching");
    auto* button = qobject_cast<QPushButton*>(widget(w, "?Find"));
    ASSERT_NE(button, nullptr);
    const auto looks = [&](const char* icon) {
        return button->icon().pixmap(16).toImage() == qthost::iconFor(icon).pixmap(16).toImage();
    };
    ASSERT_FALSE(qthost::iconFor("~ok.ico").pixmap(16).toImage() ==
                 qthost::iconFor("~cancel.ico").pixmap(16).toImage());
    EXPECT_TRUE(looks("~ok.ico"));
    click(w, "?Find");
    EXPECT_TRUE(host.waitUntil([&] { return looks("~cancel.ico"); }, std::chrono::seconds(10)));
    click(w, "?Find");
    EXPECT_TRUE(host.waitUntil([&] { return looks("~ok.ico"); }, std::chrono::seconds(10)));
    click(w, "?Close");
}

}  // namespace

namespace {

// The program's texts are Windows-1252, yet a message written into the source
// as it reads arrives in UTF-8: both show the same letters, and neither is
// converted twice ("LÃªer").
TEST(QtText, WindowsTextAndUtf8WrittenInTheSourceShowTheSameLetters) {
    const QString expected = QString::fromUtf8("L\xC3\xAA" "er gered \xE2\x80\x93 Tatoe\xC3\xAB" "er");
    EXPECT_EQ(qthost::toQt("L\xEA" "er gered \x96 Tatoe\xEB" "er"), expected);
    EXPECT_EQ(qthost::toQt("L\xC3\xAA" "er gered \xE2\x80\x93 Tatoe\xC3\xAB" "er"), expected);
    // Windows-1252 that only looks like the start of UTF-8 stays Windows-1252.
    EXPECT_EQ(qthost::toQt("\xC3"), QString::fromUtf8("\xC3\x83"));
    EXPECT_EQ(qthost::toQt("\xE9t\xE9"), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(qthost::toQt("plain"), QString("plain"));
}

}  // namespace
