// A browse list on screen: over a hundred thousand rows the table shows the
// page the browse holds, keys and the scroll bar page through the file, and
// reaching the end reads a page or two, never the whole file; a double click
// on a row reaches the window as one.
#include <gtest/gtest.h>

#include <vector>

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "QtTesting.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewTable.h"
#include "platform/classlib/WindowRequests.h"

using namespace classlib;

namespace {

// Passes everything to the table and counts the rows handed out.
class CountingSource : public ViewSource {
public:
    explicit CountingSource(ViewTable& table) : table_(table) {}
    std::size_t rowsRead = 0;

    int fieldCount() const override { return table_.fieldCount(); }
    void setOrder(SortOrder order) override { table_.setOrder(std::move(order)); }
    const SortOrder& order() const override { return table_.order(); }
    void setRange(std::vector<std::string> prefix) override { table_.setRange(std::move(prefix)); }
    void setFilter(std::function<bool(const ViewRow&)> filter) override { table_.setFilter(std::move(filter)); }
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive) override {
        auto rows = table_.read(from, count, forward, inclusive);
        rowsRead += rows.size();
        return rows;
    }
    std::vector<ViewRow> locate(std::string_view value, int count) override {
        auto rows = table_.locate(value, count);
        rowsRead += rows.size();
        return rows;
    }
    void load(const ViewRow& row) override { table_.load(row); }
    ViewRow current() const override { return table_.current(); }
    void clearBuffer() override { table_.clearBuffer(); }
    int add() override { return table_.add(); }
    int put() override { return table_.put(); }
    int remove() override { return table_.remove(); }

private:
    ViewTable& table_;
};

class NumberList : public WindowManager {
public:
    explicit NumberList(ViewSource& source) : WindowManager("Numbers", "Numbers") {
        const int list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "40R(2)|M~Number~@n7@100L(2)|M~Name~@s20@");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        browse = std::make_unique<BrowseList>(*this, list, source);
        browse->AddColumn({0, false});
        browse->AddColumn({1, false});
        browse->AddSortOrder({{0, false}});
    }
    std::unique_ptr<BrowseList> browse;
    std::vector<long> doubleClicked;  // the number in the buffer at each double click
    long* number = nullptr;

    Level TakeEvent() override {
        if (window.event() == Event::AlertKey && window.keyCode() == Key::MouseLeft2 && number)
            doubleClicked.push_back(*number);
        return WindowManager::TakeEvent();
    }
};

using QtLongList = qttest::HostFixture;

TEST_F(QtLongList, ScrollsToTheEndOfAHundredThousandRowsReadingPagesOnly) {
    long number = 0;
    std::string name;
    ViewTable table({UseBinding::of(number), UseBinding::of(name)});
    constexpr int kRows = 100'000;
    for (int n = 1; n <= kRows; ++n) table.append({std::to_string(n), "Row " + std::to_string(n)});
    CountingSource source(table);

    host.start([&] {
        NumberList w(source);
        w.Run();
    });
    Window& w = window("Numbers");
    auto* view = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(view, nullptr);
    const auto cell = [&](int row) { return view->model()->data(view->model()->index(row, 0)).toString().trimmed(); };
    const int page = view->model()->rowCount();
    EXPECT_EQ(page, 12);
    EXPECT_EQ(cell(0), "1");

    view->setFocus();
    key(w, "?Browse:1", Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->model()->rowCount(), page);
    EXPECT_EQ(cell(page - 1), "100000");
    EXPECT_EQ(view->currentIndex().row(), page - 1);
    EXPECT_EQ(number, kRows);  // the highlighted row is in the record buffer
    EXPECT_LT(source.rowsRead, 100u);

    // The list's own scroll bar: to the top, a page down, a row up.
    auto* bar = view->parentWidget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    host.settle();
    EXPECT_EQ(cell(0), "1");
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    host.settle();
    EXPECT_EQ(cell(0), "13");
    key(w, "?Browse:1", Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(number, 14);
    EXPECT_LT(source.rowsRead, 200u);
    click(w, "?Close");
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

// A window made taller shows more rows: the list reads a page of as many
// rows as it now holds, and pages by that many.
TEST_F(QtLongList, ATallerWindowFillsItsListAndPagesByTheRowsItHolds) {
    long number = 0;
    std::string name;
    ViewTable table({UseBinding::of(number), UseBinding::of(name)});
    for (int n = 1; n <= 1000; ++n) table.append({std::to_string(n), "Row " + std::to_string(n)});
    CountingSource source(table);
    host.start([&] {
        NumberList w(source);
        w.Run();
    });
    Window& w = window("Numbers");
    auto* view = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(view, nullptr);
    const auto cell = [&](int row) {
        return view->model()->data(view->model()->index(row, 0)).toString().trimmed();
    };
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    const auto holds = [&] { return view->viewport()->height() / rowHeight; };
    ASSERT_TRUE(host.waitUntil([&] { return view->model()->rowCount() == holds(); }));
    const int before = view->model()->rowCount();
    EXPECT_GE(before, 12);

    QWidget* top = host.find(w)->topWidget();
    top->resize(top->width(), top->height() + rowHeight * 10);
    ASSERT_TRUE(host.waitUntil([&] { return view->model()->rowCount() > before; }));
    const int rows = view->model()->rowCount();
    EXPECT_EQ(rows, holds());
    EXPECT_EQ(rows, before + 10);
    EXPECT_EQ(w.control("?Browse:1").visibleRows, rows);
    EXPECT_EQ(cell(0), "1");
    EXPECT_EQ(cell(rows - 1), QString::number(rows));

    auto* bar = view->parentWidget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    host.settle();
    EXPECT_EQ(cell(0), QString::number(rows + 1));
    EXPECT_EQ(view->model()->rowCount(), rows);
    click(w, "?Close");
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
}

// The first click of a double click highlights the row, which rewrites the
// list; the second must still reach the window as a double click on that row.
TEST_F(QtLongList, ADoubleClickOnARowNotYetHighlightedReachesTheWindow) {
    long number = 0;
    std::string name;
    ViewTable table({UseBinding::of(number), UseBinding::of(name)});
    for (int n = 1; n <= 5; ++n) table.append({std::to_string(n), "Row " + std::to_string(n)});
    CountingSource source(table);
    std::vector<long> doubleClicked;
    host.start([&] {
        NumberList w(source);
        w.number = &number;
        w.Run();
        doubleClicked = w.doubleClicked;
    });
    Window& w = window("Numbers");
    auto* view = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(view, nullptr);
    const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
    // As the window system delivers it: press and release, then the second
    // press comes as a double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    host.settle();
    EXPECT_EQ(view->currentIndex().row(), 2);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &second);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    host.settle();
    click(w, "?Close");
    EXPECT_TRUE(host.waitUntil([] { return Window::openWindows().empty(); }));
    EXPECT_EQ(doubleClicked, std::vector<long>{3});
}

}  // namespace
