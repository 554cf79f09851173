// A list's drop-list cell edited on the Qt host: the combo box stands over
// the cell of the list that edits (not the window's last list), offers the
// cell's items and gives the chosen one back to the row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <memory>

#include "QtTesting.h"
#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewTable.h"
#include "platform/runtime/FixedString.h"

using namespace classlib;

namespace {

struct Rule {
    rt::FixedString<3> code;
    rt::FixedString<25> op;
};

class RuleWindow : public WindowManager {
  public:
    explicit RuleWindow(ViewSource& rules, ViewSource& other) : WindowManager("QtRules", "Rules") {
        KeepPosition = false;
        UseFontAdapter = false;
        const int list = window.add(ControlType::List, "?Rules");
        window.setFormat(list, "20L(2)|M~Cd~@s3@80L(2)|M~Op~@s25@");
        const int last = window.add(ControlType::List, "?Other");
        window.setFormat(last, "20L(2)|M~Cd~@s3@");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        browse = std::make_unique<BrowseList>(*this, list, rules);
        browse->AddColumn({0, true});
        browse->AddColumn({1, true});
        browseCells(*browse).editor = "?RuleEdit";
        browseCells(*browse).dropLists[2] = [] {
            return DropItems{{"Equal", "Equal"}, {"Less Than", "Less Than"}};
        };
        other_ = std::make_unique<BrowseList>(*this, last, other);
        other_->AddColumn({0, true});
    }
    std::unique_ptr<BrowseList> browse;

  private:
    std::unique_ptr<BrowseList> other_;
};

using QtEditInPlaceDrop = qttest::HostFixture;

TEST_F(QtEditInPlaceDrop, TheComboStandsOverTheEditingListsCellAndGivesTheChoiceBack) {
    Rule buffer;
    ViewTable rules{{UseBinding::of(buffer.code), UseBinding::of(buffer.op)}};
    rules.append({"W", "Equal"});
    ViewTable other{{UseBinding::of(buffer.code), UseBinding::of(buffer.op)}};
    other.append({"Z", ""});
    RuleWindow* shown = nullptr;
    bool done = false;
    host.start([&] {
        RuleWindow w(rules, other);
        shown = &w;
        w.Run();
        shown = nullptr;
        done = true;
    });
    Window& w = window("Rules");
    auto* list = qobject_cast<QTableView*>(widget(w, "?Rules"));
    ASSERT_NE(list, nullptr);
    key(w, "?Rules", Qt::Key_Return, Qt::ControlModifier);  // edit the row in place
    ASSERT_TRUE(shown->browse->Editing());
    key(w, "?RuleEdit", Qt::Key_Tab);
    auto* combo = qobject_cast<QComboBox*>(widget(w, "?RuleEditDrop"));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->parentWidget(), list->viewport());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Equal");
    EXPECT_EQ(combo->geometry(), list->visualRect(list->model()->index(0, 1)));
    emit combo->activated(1);
    host.settle();
    key(w, "?RuleEditDrop", Qt::Key_Return);
    EXPECT_FALSE(shown->browse->Editing());
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(rt::clip(rules.read(nullptr, 1, true).front().fields[1]), "Less Than");
    click(w, "?Close");
    ASSERT_TRUE(host.waitUntil([&] { return done; }));
}

// A double click on a list without rows reaches the list as its key (a
// filter panel starts its first row so); on a list with rows it is the row's.
TEST_F(QtEditInPlaceDrop, ADoubleClickOnAListWithoutRowsReachesTheList) {
    Rule buffer;
    ViewTable rules{{UseBinding::of(buffer.code), UseBinding::of(buffer.op)}};
    ViewTable other{{UseBinding::of(buffer.code), UseBinding::of(buffer.op)}};
    int doubleClicks = 0;
    bool done = false;
    host.start([&] {
        RuleWindow w(rules, other);
        w.browse->TakeKey = [&](int key) { return key == Key::MouseLeft2 && ++doubleClicks; };
        w.Run();
        done = true;
    });
    Window& w = window("Rules");
    auto* list = qobject_cast<QTableView*>(widget(w, "?Rules"));
    ASSERT_NE(list, nullptr);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    host.settle();
    EXPECT_EQ(doubleClicks, 1);
    click(w, "?Close");
    ASSERT_TRUE(host.waitUntil([&] { return done; }));
}

}  // namespace
