// Drag and drop between lists on screen. A real drag needs a pointer the
// offscreen platform lacks, so the test takes what a drag from a cell carries
// and delivers it to the targets as the drop Qt would send.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <memory>

#include "QtTesting.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/Text.h"

using namespace classlib;

namespace {

using QtDragDrop = qttest::HostFixture;

// The procedure sets "heading;value" on Dragged (nothing for a blank cell)
// and keeps every non-blank text a target reads on Dropped.
void dragWindow(std::vector<std::string>& drops) {
    Window w("Drag Test");
    const int source = w.add(ControlType::List, "?Browse:1");
    w.setFormat(source, "40L(2)|M~Tag~@s10@40L(2)|M~Breed~@s10@");
    w.setRows(source, {ListRow{{"A12", "Holstein"}}, ListRow{{"B7", ""}}});
    const int filter = w.add(ControlType::List, "?FilterList");
    const int other = w.add(ControlType::List, "?Other");
    const int close = w.add(ControlType::Button, "?Close", "&Close");
    w.setDragIds(source, {"FilterObj"});
    w.setDropIds(filter, {"FilterObj"});
    w.setDropIds(other, {"Reports"});
    w.open();
    while (w.accept()) {
        if (w.event() == Event::CloseWindow || (w.event() == Event::Accepted && w.field() == close)) w.close();
        if (w.event() == Event::Dragged && w.field() == source) {
            const int column = w.current().column;
            const std::string value = rt::clip(w.cellText(source, w[source].selection, column));
            if (!value.empty())
                w.setDropText(w[source].format.columns[static_cast<std::size_t>(column - 1)].heading + ";" + value);
        }
        if (w.event() == Event::Dropped && !rt::clip(w.dropText()).empty())
            drops.push_back(w[w.field()].equate + "|" + w.dropText());
    }
}

}  // namespace

TEST_F(QtDragDrop, ADropFromAListCellReachesAMatchingTargetOnly) {
    std::vector<std::string> drops;
    host.start([&] { dragWindow(drops); });
    Window& w = window("Drag Test");
    qthost::QtWindow* shown = host.find(w);
    ASSERT_NE(shown, nullptr);
    const auto viewport = [&](const std::string& equate) {
        return qobject_cast<QTableView*>(widget(w, equate))->viewport();
    };
    EXPECT_FALSE(viewport("?Browse:1")->acceptDrops());
    EXPECT_TRUE(viewport("?FilterList")->acceptDrops());

    // A list without a drag identifier starts no drag.
    EXPECT_EQ(shown->dragData(w.find("?FilterList"), 1, 1), nullptr);

    const auto drop = [&](const std::string& target, int row, int column) {
        std::unique_ptr<QMimeData> data(shown->dragData(w.find("?Browse:1"), row, column));
        EXPECT_NE(data, nullptr);
        if (!data) return false;
        EXPECT_EQ(data->text(), qthost::toQt(w.cellText(w.find("?Browse:1"), row, column)));
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(target), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(target), &dropped);
        host.settle();
        EXPECT_EQ(enter.isAccepted(), dropped.isAccepted());
        return dropped.isAccepted();
    };
    EXPECT_TRUE(drop("?FilterList", 1, 2));
    EXPECT_EQ(w[w.find("?Browse:1")].selection, 1);
    EXPECT_FALSE(drop("?Other", 1, 1));  // identifiers differ
    EXPECT_TRUE(drop("?FilterList", 2, 2));  // a blank cell: the procedure ignores the drop
    EXPECT_TRUE(drop("?FilterList", 2, 1));
    EXPECT_EQ(drops, (std::vector<std::string>{"?FilterList|Breed;Holstein", "?FilterList|Tag;B7"}));

    click(w, "?Close");
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}
