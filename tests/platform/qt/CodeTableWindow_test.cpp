// The code-table window of the window tests, shown by the Qt host and driven
// through real Qt events (mouse clicks, typed keys, message-box buttons):
// the same records and the same messages as the same steps give through the
// headless host.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <filesystem>

#include "QtTesting.h"
#include "tests/platform/classlib/ColourTable.h"

using namespace classlib;
using colours::CodeTable;
using colours::ColourFile;

namespace {

struct Outcome {
    std::vector<std::string> records;
    std::vector<std::string> messages;
    int response = -1;
    bool operator==(const Outcome&) const = default;
};

std::vector<std::string> stored(ColourFile& file) {
    std::vector<std::string> out;
    file.table.setOrder({{0, false}});
    for (const ViewRow& row : file.table.read(nullptr, 100, true)) out.push_back(row.fields[0] + "=" + row.fields[1]);
    return out;
}

std::vector<std::string> described(const std::vector<rt::ScriptedMessageHost::Shown>& shown) {
    std::vector<std::string> out;
    for (const auto& s : shown) out.push_back(s.box.caption + ": " + s.box.text + " -> " + s.pressed());
    return out;
}

void runCodeTable(ColourFile& file, int& response) {
    GlobalRequest() = RequestNone;
    CodeTable window(file.table, DeleteMode::Confirmed, true);
    window.Run();
    response = GlobalResponse();
}

// Insert "gr" Grey in place (Tab, Tab); insert "bl", a duplicate (OK to the
// message, Esc abandons the row); in the list, Ctrl+Home and the locator
// "w"; delete the row found (Yes, Yes); close.
Outcome throughHeadlessHost(rt::MessageHost& restore) {
    Outcome out;
    ColourFile file;
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    {
        HeadlessHost host;
        host.start([&] { runCodeTable(file, out.response); });
        Window& w = host.window("Animal Colour Files");
        host.press(w, "?Insert");
        host.type(w, "?EditInPlace", "gr");
        host.key(w, Key::Tab);
        host.type(w, "?EditInPlace", "Grey");
        host.key(w, Key::Tab);
        host.press(w, "?Insert");
        host.type(w, "?EditInPlace", "bl");
        host.key(w, Key::Enter);
        host.key(w, Key::Esc);
        host.focus(w, "?Browse:1");
        host.key(w, Key::CtrlHome);
        host.keys(w, "w");
        messages.answer("Yes");
        messages.answer("Yes");
        host.press(w, "?Delete");
        host.press(w, "?Close");
    }
    out.records = stored(file);
    out.messages = described(messages.shown());
    rt::setMessageHost(&restore);
    return out;
}

using QtCodeTable = qttest::HostFixture;

TEST_F(QtCodeTable, RealEventsGiveTheRecordsAndMessagesOfTheHeadlessHost) {
    const Outcome expected = throughHeadlessHost(host);
    ASSERT_EQ(expected.records.size(), 6u);  // one added, one deleted
    ASSERT_EQ(expected.messages.size(), 3u);

    Outcome out;
    ColourFile file;
    const rt::ThreadId thread = host.start([&] { runCodeTable(file, out.response); });
    Window& w = window("Animal Colour Files");
    auto* list = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 4);  // the page the browse reads, not the file
    EXPECT_EQ(list->model()->data(list->model()->index(0, 0)).toString(), "BL");
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Description");

    click(w, "?Insert");
    QWidget* cell = widget(w, "?EditInPlace");
    ASSERT_TRUE(cell->isVisible());
    typeInto(cell, "gr");
    QTest::keyClick(cell, Qt::Key_Tab);
    host.settle();
    typeInto(cell, "Grey");
    QTest::keyClick(cell, Qt::Key_Tab);
    host.settle();
    EXPECT_FALSE(cell->isVisible());
    click(w, "?Insert");
    typeInto(cell, "bl");
    QTest::keyClick(cell, Qt::Key_Return);
    host.settle();
    // The duplicate's message waits for the user; the row stays in editing.
    answer(thread, "OK");
    QTest::keyClick(cell, Qt::Key_Escape);
    host.settle();
    list->setFocus();
    key(w, "?Browse:1", Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list->currentIndex().row(), 0);
    typeInto(list, "w");
    EXPECT_EQ(list->model()->data(list->currentIndex().siblingAtColumn(0)).toString(), "WH");
    click(w, "?Delete");
    answer(thread, "Yes");
    answer(thread, "Yes");
    click(w, "?Close");
    ASSERT_TRUE(host.waitUntil([&] { return out.response != -1; }));

    out.records = stored(file);
    out.messages = described(host.shownMessages());
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out.records[3], "GR=Grey");
    EXPECT_EQ(std::count(out.records.begin(), out.records.end(), "WH=White"), 0);
    EXPECT_EQ(classlib::Window::openWindows().size(), 0u);
}

// A header sort the user chooses on screen is kept in the settings object the
// host was given and comes back when the list opens again.
TEST_F(QtCodeTable, HeaderSortChosenOnScreenIsRemembered) {
    const std::filesystem::path ini = std::filesystem::temp_directory_path() / "kovantra-qt-header-sort.ini";
    std::filesystem::remove(ini);
    rt::IniClass settings(ini.string());
    host.useSettings(settings);
    ColourFile file;
    int response = -1;
    auto firstCode = [&] {
        response = -1;
        host.start([&] { runCodeTable(file, response); });
        Window& w = window("Animal Colour Files");
        return std::pair{&w, qobject_cast<QTableView*>(widget(w, "?Browse:1"))};
    };

    auto [w, list] = firstCode();
    ASSERT_NE(list, nullptr);
    QHeaderView* header = list->horizontalHeader();
    const QPoint heading(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    host.settle();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);  // turned round
    host.settle();
    // The highlighted row stays in view; the rows around it run backwards by description.
    const auto description = [&](int row) { return list->model()->data(list->model()->index(row, 1)).toString(); };
    EXPECT_GT(description(0), description(1));
    click(*w, "?Close");
    ASSERT_TRUE(host.waitUntil([&] { return response != -1; }));
    EXPECT_EQ(settings.fetch("Colours", "Browse:1 HeaderSort", "0"), "-2");

    auto [again, reopened] = firstCode();
    EXPECT_EQ(reopened->model()->data(reopened->model()->index(0, 0)).toString(), "YE");
    click(*again, "?Close");
    EXPECT_TRUE(host.waitUntil([&] { return response != -1; }));
    std::filesystem::remove(ini);
}

}  // namespace
