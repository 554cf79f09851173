// Browse lists through the headless host: a code-table window (maintenance,
// select and view modes, edit in place, deletes, locators, header sort).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include "ColourTable.h"
#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/BrowseEditActions.h"
#include "platform/classlib/Picture.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/IniClass.h"

using namespace classlib;
using colours::ColourFile;
using colours::CodeTable;

using CodeTableWindow = colours::Fixture;

// The table starts with six codes and the list shows four rows, so each expected page below is a
// window of four over BL, BR, DU, RD, WH, YE. The test runs one window through paging, the typed
// locator and a change of order, so every check depends on the position the steps before it left.
TEST_F(CodeTableWindow, ListsAPageInTabOrderAndLocatesByTyping) {
    Window& w = open(RequestNone);
    EXPECT_EQ(codes(w), (std::vector<std::string>{"BL", "BR", "DU", "RD"}));
    EXPECT_FALSE(host.visible(w, "?Select"));
    // A plain second page would hold just WH and YE. The list fills it from above with DU and RD,
    // and the highlight goes to the last row. Where a full page follows, as in the VisibleRows
    // test, the highlight keeps its row instead.
    host.key(w, Key::PgDn);
    EXPECT_EQ(codes(w), (std::vector<std::string>{"DU", "RD", "WH", "YE"}));  // the last page is full
    EXPECT_EQ(host.selection(w, "?Browse:1"), 4);
    // The locator gathers the typed keys. "r" finds RD, and the next key makes it "rx", which
    // sorts after RD and before WH, so the highlight moves on to WH.
    host.keys(w, "r");
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "RD");
    EXPECT_EQ(file.record.code.clipped(), "RD");  // the highlighted row is in the buffer
    host.keys(w, "x");  // "RX" follows every code: the end
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "WH");
    // The new order sorts on another column, so the text gathered for codes has to go. If it
    // stayed, the "du" typed below would be added to "rx" and would not find Dun.
    host.tab(w, "?CurrentTab", 2);  // description order, the locator starts again
    EXPECT_EQ(window->b().LocatorText(), "");
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Black");
    host.keys(w, "du");
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[1], "Dun");
    host.press(w, "?Close");
    // Close counts as completed when the window was opened to maintain the table. The same button
    // answers RequestCancelled in select mode.
    EXPECT_EQ(response, RequestCompleted);
}

// A tab switch keeps the highlighted record in view, or (TabFromStart)
// shows the new order from its start, read once.
TEST_F(CodeTableWindow, ATabSwitchShowsTheHighlightedRecordOrTheStart) {
    // The expected page in description order after Red was highlighted in code order, and the
    // highlighted row counted from 1.
    struct Case {
        bool fromStart;
        std::vector<std::string> descriptions;
        int highlight;
    };
    // The descriptions sort as Black, Brown, Dun, Red, White, Yellow. A page starting at Red would
    // have three rows, so the full page that keeps Red in view starts at Dun and Red is row 2.
    // From the start, the page is the first four and Black is highlighted.
    for (const Case& c : {Case{false, {"Dun", "Red", "White", "Yellow"}, 2},
                          Case{true, {"Black", "Brown", "Dun", "Red"}, 1}}) {
        SCOPED_TRACE(c.fromStart);
        Window& w = open(RequestNone);
        // The flag is set while the window is already open, so it is the tab switch below, not the
        // opening, that reads it.
        window->b().TabFromStart = c.fromStart;
        host.keys(w, "r");  // Red highlighted
        host.tab(w, "?CurrentTab", 2);
        std::vector<std::string> shown;
        for (const auto& row : host.rows(w, "?Browse:1")) shown.push_back(row[1]);
        EXPECT_EQ(shown, c.descriptions);
        EXPECT_EQ(host.selection(w, "?Browse:1"), c.highlight);
        // The record buffer has to follow the highlight through the switch, in both cases. The
        // highlight counts from 1 and the vector from 0, hence the minus one.
        EXPECT_EQ(file.record.description.clipped(), c.descriptions[static_cast<std::size_t>(c.highlight - 1)]);
        host.close(w);
    }
}

// A click on a header lays a sort of its own over the tab's order: the first click sorts upwards,
// the second downwards. Choosing a tab drops it, and HeaderColumn goes back to 0, which stands for
// no header sort.
TEST_F(CodeTableWindow, HeaderSortReplacesTheOrderUntilTheTabChanges) {
    Window& w = open(RequestNone);
    host.header(w, "?Browse:1", 2);
    // The header click keeps no promise here about which row is in view, so the list is sent to
    // its top before the first rows are read.
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Black");
    EXPECT_EQ(host.rows(w, "?Browse:1")[1][1], "Brown");
    host.keys(w, "w");  // the locator works on the sorted column
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[1], "White");
    host.header(w, "?Browse:1", 2);  // a second click turns it round
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Yellow");
    host.tab(w, "?CurrentTab", 1);
    EXPECT_EQ(window->b().HeaderColumn(), 0);
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(codes(w)[0], "BL");
    host.close(w);
}

TEST_F(CodeTableWindow, HeaderSortIsRememberedPerListInTheSettings) {
    // The process number in the name keeps test runs at the same time from sharing a settings
    // file. A file left by an earlier run is removed first, since a remembered sort in it would
    // change the opening order.
    const std::string ini = ::testing::TempDir() + "kovantra-headersort-" + std::to_string(::getpid()) + ".ini";
    std::remove(ini.c_str());
    rt::IniClass settings(ini);
    // The settings pointer is shared by all windows and here points at a local object. It must be
    // set back to null before that object goes out of scope, or a later test's window would use a
    // dead one. The checks in between are EXPECT, which let the test run on to that line after a
    // failure.
    windowServices().settings = &settings;
    Window& w = open(RequestNone);
    host.header(w, "?Browse:1", 2);
    host.header(w, "?Browse:1", 2);  // descending
    host.close(w);
    // The sort is kept as the column number with its direction as the sign, under the window's
    // name and the list's: column 2 downwards is -2, and 0 means none. The second window reads
    // this value when it opens and starts with Yellow on top.
    EXPECT_EQ(settings.fetch("Colours", "Browse:1 HeaderSort"), "-2");
    Window& again = open(RequestNone);
    EXPECT_EQ(window->b().HeaderColumn(), -2);
    EXPECT_EQ(host.rows(again, "?Browse:1")[0][1], "Yellow");
    window->Reset(true);  // a forced refresh keeps it
    EXPECT_EQ(window->b().HeaderColumn(), -2);
    EXPECT_EQ(host.rows(again, "?Browse:1")[0][1], "Yellow");
    // The tab switch has to reach the settings as well as the open list, otherwise the third
    // window would come up sorted by the old header again.
    host.tab(again, "?CurrentTab", 2);  // another tab forgets it
    host.close(again);
    EXPECT_EQ(settings.fetch("Colours", "Browse:1 HeaderSort"), "0");
    Window& third = open(RequestNone);
    EXPECT_EQ(window->b().HeaderColumn(), 0);
    host.close(third);
    windowServices().settings = nullptr;
    std::remove(ini.c_str());
}

// One window goes through the whole life of an edited row: insert, give up, refuse a duplicate,
// change, move on to the next row, and save on closing. stored() looks at the table itself, so it
// tells what was written apart from what the list shows.
TEST_F(CodeTableWindow, EditsInPlaceWithTheFamilysKeys) {
    Window& w = open(RequestNone);
    // Insert, type a code (capitals), Tab, a description, Tab past the last column saves.
    host.press(w, "?Insert");
    ASSERT_TRUE(window->b().Editing());
    EXPECT_EQ(window->b().EditColumn(), 1);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 2);  // below the highlighted row
    host.type(w, "?EditInPlace", "gr");
    host.key(w, Key::Tab);
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.key(w, Key::ShiftTab);
    EXPECT_EQ(window->b().EditColumn(), 1);
    host.key(w, Key::ShiftTab);  // stays in the first column
    EXPECT_EQ(window->b().EditColumn(), 1);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Grey");
    host.key(w, Key::Tab);
    EXPECT_FALSE(window->b().Editing());
    // GR falls between DU and RD, so it is the fourth record although it was typed in below BL,
    // the first row. The list also moves its highlight to where the saved row now stands.
    EXPECT_EQ(stored()[3], "GR=Grey");
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "GR");

    // Insert then Esc, and Insert left without a value: nothing written.
    host.press(w, "?Insert");
    host.key(w, Key::Esc);
    host.press(w, "?Insert");
    host.key(w, Key::Enter);
    EXPECT_EQ(stored().size(), 7u);
    EXPECT_FALSE(window->b().Editing());

    // A code that exists (other case) is refused; the row stays in editing; Esc gives up.
    host.press(w, "?Insert");
    host.type(w, "?EditInPlace", "bl");
    host.key(w, Key::Enter);
    // The key ignores case, so "bl" collides with BL. The refused save leaves the editor open with
    // the typed row, and the count of stored rows stays at the seven reached after GR.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Duplicate Key Error");
    EXPECT_TRUE(window->b().Editing());
    host.key(w, Key::Esc);
    EXPECT_EQ(stored().size(), 7u);

    // Change the highlighted row: Esc restores it, Down saves and goes on in the same column.
    host.key(w, Key::CtrlHome);
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Jet");
    host.key(w, Key::Esc);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Black");
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Jet");
    // Down does three things here: it saves BL, moves the highlight to row 2 and opens that row in
    // the column just left, which is why the column is still 2.
    host.key(w, Key::Down);
    EXPECT_EQ(stored()[0], "BL=Jet");
    ASSERT_TRUE(window->b().Editing());
    EXPECT_EQ(window->b().EditColumn(), 2);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 2);
    // An unchanged row is not written; Enter ends.
    host.key(w, Key::Enter);
    EXPECT_FALSE(window->b().Editing());
    // A double-click edits at the clicked column; closing the window saves the row.
    host.doubleClick(w, "?Browse:1", 1, 2);
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.type(w, "?EditInPlace", "Coal");
    // Closing in the middle of an edit saves the row and does not drop it. A test that wants to
    // leave the data alone must press Esc before it closes the window.
    host.close(w);
    EXPECT_EQ(stored()[0], "BL=Coal");
    EXPECT_EQ(host.openCount(), 0u);
}

// The answers are queued before the key or button that asks, and are used up in order. The table
// outlives the windows, so the counts run on: six records, five after the confirmed delete, then
// four in the second window.
TEST_F(CodeTableWindow, ConfirmedDeleteAsksTwiceAndImmediateDeleteAtOnce) {
    Window& w = open(RequestNone);
    messages.answer("Yes");
    messages.answer("No");  // the second question keeps the record
    host.press(w, "?Delete");
    EXPECT_EQ(stored().size(), 6u);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].box.caption, "Confirm Delete");
    messages.answer("Yes");
    messages.answer("Yes");
    // Pressing the button was an action outside the list, so the list gets the focus back before
    // the Delete key is sent to it.
    host.focus(w, "?Browse:1");
    host.key(w, Key::Delete);
    EXPECT_EQ(stored().size(), 5u);
    EXPECT_EQ(codes(w)[0], "BR");
    host.close(w);

    Window& w2 = open(RequestNone, DeleteMode::Immediate);
    // The first window has left its four questions in the message host. They are cleared so that
    // an empty list of messages proves the immediate delete asked nothing.
    messages.clear();
    host.press(w2, "?Delete");
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_TRUE(messages.shown().empty());
    while (!codes(w2).empty()) host.press(w2, "?Delete");
    EXPECT_FALSE(host.enabled(w2, "?Change"));  // an empty list offers only Insert
    EXPECT_FALSE(host.enabled(w2, "?Delete"));
    host.press(w2, "?Insert");  // a first row
    host.type(w2, "?EditInPlace", "NW");
    host.key(w2, Key::Enter);
    // A row with a code and no description is accepted here. The earlier insert that wrote nothing
    // had no value typed in it at all.
    EXPECT_EQ(stored(), std::vector<std::string>{"NW="});
    EXPECT_TRUE(host.enabled(w2, "?Change"));
    // With a question of its own, an immediate delete asks that and nothing else.
    window->b().ConfirmDelete = colours::askDeleteThisCode;
    messages.clear();
    messages.answer("No");
    host.press(w2, "?Delete");
    EXPECT_EQ(stored().size(), 1u);
    messages.answer("Yes");
    // The first question was answered No and kept NW; this one is answered Yes and removes it.
    // Each attempt asks once, so two messages are shown since the clearing above.
    host.press(w2, "?Delete");
    EXPECT_TRUE(stored().empty());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].box.caption, "Delete");
    host.close(w2);
}

// In select mode the record buffer is the result. Scrolling loads other rows into it, so a
// cancelled choice must put back what the caller had there, while a chosen row must stay in it
// after the window has gone.
TEST_F(CodeTableWindow, SelectModeHandsBackTheRowOrTheCallersBufferUntouched) {
    // A code that is not in the table, so finding it again after Close can only mean the caller's
    // buffer was restored and not that some row was loaded.
    file.record.code = "ZZ";
    file.record.description = "caller's";
    Window& w = open(SelectRecord);
    EXPECT_TRUE(host.visible(w, "?Select"));
    EXPECT_EQ(w.defaultButton(), w.find("?Select"));
    host.key(w, Key::PgDn);  // scrolled through other rows, then Close
    host.press(w, "?Close");
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(file.record.code.clipped(), "ZZ");
    EXPECT_EQ(file.record.description.clipped(), "caller's");

    Window& w2 = open(SelectRecord);
    // A double-click picks the row in select mode, where in maintenance it starts an edit. Row 3
    // of the first page is DU.
    host.doubleClick(w2, "?Browse:1", 3);
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(file.record.code.clipped(), "DU");

    Window& w3 = open(SelectRecord);
    host.pick(w3, "?Browse:1", 2);
    host.key(w3, Key::Enter);  // Select is the default button
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(file.record.code.clipped(), "BR");
}

// Keys and double-clicks reach the list without going through the buttons, so hiding the buttons
// is not enough: each of these ways in has to be refused by itself.
TEST_F(CodeTableWindow, ViewModeChangesNothing) {
    Window& w = open(ViewRecord);
    EXPECT_FALSE(host.visible(w, "?Insert"));
    EXPECT_FALSE(host.visible(w, "?Select"));
    host.key(w, Key::Insert);
    host.key(w, Key::Delete);
    host.doubleClick(w, "?Browse:1", 1);
    EXPECT_FALSE(window->b().Editing());
    EXPECT_EQ(stored().size(), 6u);
    host.press(w, "?Close");
    EXPECT_EQ(response, RequestCompleted);
}

// The hooks are set between building the window and Run, so this test starts the window itself and
// does not use open(). CellCompleted judges one cell as it is left, RowCompleted the whole row
// before it is written, and CellEditable says which cells the edit may enter.
TEST_F(CodeTableWindow, EditHooksCheckCellsAndRowsAndInsertsCanContinue) {
    host.start([this] {
        // Columns count from 1 and a row's fields from 0, so column 2 is fields[1]. Answering
        // false keeps the edit in that cell. The cast is needed because std::isdigit is undefined
        // for a negative char.
        CodeTable w(file.table, DeleteMode::Immediate, false);
        // The description may not start with a digit; rows get a default description.
        w.b().CellCompleted = [](int column, ViewRow& row) {
            if (column == 2 && !row.fields[1].empty() && std::isdigit(static_cast<unsigned char>(row.fields[1][0])))
                return false;
            return true;
        };
        // The row is passed by reference, so the hook may fill in values as well as judge them;
        // what it puts in the row is what gets stored.
        w.b().RowCompleted = [](ViewRow& row) {
            if (rt::clip(row.fields[1]).empty()) row.fields[1] = "(none)";
            return true;
        };
        // Position 0 marks a row that is not yet in the table. The code can thus be typed on an
        // insert but not changed on a stored row, where editing starts in column 2 and Shift+Tab
        // has nowhere further left to go.
        w.b().CellEditable = [](int column, const ViewRow& row) { return column != 1 || row.position == 0; };
        w.b().ContinuousInsert = true;
        window = &w;
        w.Run();
    });
    Window& w = host.window("Animal Colour Files");
    host.press(w, "?Insert");
    host.type(w, "?EditInPlace", "ta");
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "9 Tan");
    host.key(w, Key::Enter);  // refused by the cell check: still in the description
    ASSERT_TRUE(window->b().Editing());
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.type(w, "?EditInPlace", "Tan");
    host.key(w, Key::Enter);  // saved, and a new row opens at once
    EXPECT_EQ(stored().size(), 7u);
    ASSERT_TRUE(window->b().Editing());
    host.type(w, "?EditInPlace", "ol");
    host.key(w, Key::Enter);  // no description: the row check fills one
    // The records now run BL, BR, DU, OL, RD, TA, WH, YE, so OL is the fourth. The series goes on
    // after this save too, which is why an Esc is needed to end it.
    EXPECT_EQ(stored()[3], "OL=(none)");
    host.key(w, Key::Esc);  // ends the series
    EXPECT_FALSE(window->b().Editing());
    // A written row's code is greyed: editing starts in the description.
    host.key(w, Key::CtrlHome);
    host.key(w, Key::CtrlEnter);
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.key(w, Key::ShiftTab);
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.key(w, Key::Esc);
    host.close(w);
}

// A step locator starts afresh with each key, while an entry locator takes its text as a whole.
// Both ignore case: "beg" finds BEGINS.
TEST(Locators, StepAndEntryLocatorsPositionTheList) {
    HeadlessHost host;
    rt::FixedString<10> sign;
    ViewTable operators{{UseBinding::of(sign)}};
    for (const char* s : {"<", "<=", "=", ">", ">=", "BEGINS", "CONTAINS", "ENDS", "IN"}) operators.append({s});
    host.start([&] {
        WindowManager w("QueryOperators", "Querry Operators");
        const int list = w.window.add(ControlType::List, "?Browse:1");
        w.window.setFormat(list, "100L(2)|M~Operator Sign~@s10@");
        const int entry = w.window.add(ControlType::Entry, "?Locator");
        BrowseList browse(w, list, operators);
        browse.AddColumn({0});
        browse.AddSortOrder({{0, false}}, LocatorKind::Step);
        browse.SetLocatorEntry(entry);
        w.window[list].listRows = 4;
        w.Run();
    });
    Window& w = host.window("Querry Operators");
    auto highlighted = [&] { return host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0]; };
    host.keys(w, "c");
    EXPECT_EQ(highlighted(), "CONTAINS");
    // Gathered as "CE", the two keys would leave the highlight on CONTAINS, the first operator not
    // below that text. Reaching ENDS shows that the second key was looked up alone.
    host.keys(w, "e");  // one character jumps: no "CE"
    EXPECT_EQ(highlighted(), "ENDS");
    host.type(w, "?Locator", "beg");
    EXPECT_EQ(highlighted(), "BEGINS");
    host.close(w);
}

// A page is as many rows as the list shows, and follows it when the list is
// made taller or shorter, the highlighted record staying highlighted.
TEST(VisibleRows, APageIsAsManyRowsAsTheListShows) {
    HeadlessHost host;
    host.setVisibleRows(5);
    long number = 0;
    // The cells are given as text, but the binding to a number makes the order numeric. As text,
    // "10" would come before "2" and the second page could not be 6 to 10.
    ViewTable numbers{{UseBinding::of(number)}};
    for (int n = 1; n <= 40; ++n) numbers.append({std::to_string(n)});
    // Points at a list that lives inside the window's procedure. It is set before Run and goes
    // back to null when Run returns, so it may be used just while the window is open.
    BrowseList* shown = nullptr;
    host.start([&] {
        WindowManager w("Numbers", "Numbers");
        const int list = w.window.add(ControlType::List, "?Browse:1");
        w.window.setFormat(list, "40R(2)|M~Number~@n7@");
        BrowseList browse(w, list, numbers);
        browse.AddColumn({0});
        browse.AddSortOrder({{0, false}});
        shown = &browse;
        w.Run();
        shown = nullptr;
    });
    Window& w = host.window("Numbers");
    // The page in one value: first and last number, how many rows, and the highlighted row counted
    // from 1.
    const auto firstAndLast = [&] {
        const auto rows = host.rows(w, "?Browse:1");
        return std::tuple{rows.front()[0], rows.back()[0], static_cast<int>(rows.size()),
                          host.selection(w, "?Browse:1")};
    };
    EXPECT_EQ(firstAndLast(), std::tuple("1", "5", 5, 1));
    host.key(w, Key::PgDn);
    EXPECT_EQ(firstAndLast(), std::tuple("6", "10", 5, 1));
    host.key(w, Key::Down);
    host.key(w, Key::Down);  // 8 highlighted, the third row
    struct Step {
        int rows;  // the list's new height, or 0 for a page down
        std::tuple<std::string, std::string, int, int> shows;
    };
    // Each step starts from the page the one before it left. 8 is the third row of 6 to 17; a page
    // down gives 18 to 29 with 20 as the third row; two rows that must hold 20 are 19 and 20; the
    // last page down shows 21 and 22 with row 2 still highlighted.
    for (const Step& step : {Step{12, {"6", "17", 12, 3}},  // taller: more rows below, 8 stays third
                             Step{0, {"18", "29", 12, 3}},  // a page down is the new height
                             Step{2, {"19", "20", 2, 2}},   // shorter: 20 highlighted stays in sight
                             Step{0, {"21", "22", 2, 2}}}) {
        if (step.rows)
            host.sizeList(w, "?Browse:1", step.rows);
        else
            host.key(w, Key::PgDn);
        EXPECT_EQ(firstAndLast(), step.shows) << step.rows;
        // PageSize and the record buffer must follow a change of height as well as a page down. A
        // stale size would make the next page down skip or repeat rows.
        EXPECT_EQ(shown->PageSize, static_cast<int>(host.rows(w, "?Browse:1").size()));
        EXPECT_EQ(number, std::stol(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0]));
    }
    host.close(w);
}

TEST(ProcedureNotDefined, ShowsMessage30SpendsTheKeyAndCancels) {
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    // The starting values differ from what is expected of the key codes, so 113 and 0 can come
    // only from the window.
    int response = 0, keyBefore = 0, keyAfter = -1;
    host.start([&] {
        Window caller("Caller");
        caller.open();
        caller.post(Event::AlertKey, 0, 113);  // the key whose procedure is not there
        // Events that come before the posted key are passed over; the loop ends on the key itself,
        // or when accept() says the window is done.
        while (caller.accept() && caller.event() != Event::AlertKey) {
        }
        keyBefore = caller.keyCode();
        GlobalRequest() = SelectRecord;
        procedureNotDefined("SelectAllFemales");
        response = GlobalResponse();
        keyAfter = caller.keyCode();
        caller.close();
    });
    rt::setMessageHost(nullptr);
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(keyBefore, 113);
    EXPECT_EQ(keyAfter, 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Procedure not defined");
    EXPECT_EQ(messages.shown()[0].box.text, "The Procedure SelectAllFemales has not been defined.");
}

namespace {

// A list with an icon on its code, a computed column (the description's
// length) filled for each row, and a birth date edited in place through its
// picture; `configure` sets the list's hooks before the window runs.
struct BirthRecord {
    rt::FixedString<3> code;
    rt::FixedString<25> description;
    // A day number. 0 stands for no date and is shown as an empty cell by the date picture.
    std::int32_t born = 0;
};

class BirthList : public WindowManager {
public:
    BirthList(ViewSource& source, const std::function<void(BrowseList&)>& configure)
        : WindowManager("Births", "Births") {
        list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "12L(2)I|M~Cd~@s3@60L(2)|M~Description~@s25@20R(2)|M~Length~@n3@40L(2)|M~Born~@d6@");
        window[list].iconTable = {"Cic.ico", "NotCic.ico"};
        const int insert = window.add(ControlType::Button, "?Insert", "&Insert");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        browse = std::make_unique<BrowseList>(*this, list, source);
        // Columns are added in the order of the format string and count from 1, while the first
        // value names the record's field from 0. The computed column takes a place on the list but
        // has no field, so column 4 shows field 2.
        browse->AddColumn({0, true, true, false});
        browse->AddColumn({1, true, false, false});
        browse->AddColumn({BrowseColumn::kComputed, false, false, false});
        browse->AddColumn({2, true, false, false});
        browse->AddSortOrder({{0, false}});
        browse->SetButtons(insert, 0, 0);
        // Runs for each row as it is prepared for the list. The length is taken after clipping,
        // since the description is a fixed-width field: "Black" gives 5 and not 25. The icon
        // number counts from 1 in the icon table, so BL gets the first icon and other codes the
        // second.
        browse->ShowRow = [this](const ViewRow& row, ListRow& shown) {
            browse->SetCell(shown, 3, std::to_string(rt::clip(row.fields[1]).size()));
            browse->SetIcon(shown, 1, rt::clip(row.fields[0]) == "BL" ? 1 : 2);
        };
        // Called last, when columns, order and buttons are in place, so a test can set hooks on a
        // finished list or replace the ones above.
        configure(*browse);
    }
    int list = 0;
    std::unique_ptr<BrowseList> browse;
};

struct BirthFixture : ::testing::Test {
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    BirthRecord record;
    // The table writes its current row into `record` through these bindings, so the record must be
    // declared before the table and live as long as it does.
    ViewTable table{{UseBinding::of(record.code), UseBinding::of(record.description), UseBinding::of(record.born)}};
    BirthList* window = nullptr;
    BirthFixture() {
        rt::setMessageHost(&messages);
        table.addUniqueKey({0}, "B:CODEKEY");
        // Dates are stored as day numbers in text. rt::date takes month, day, year, while the
        // picture shows the day first: this one is 4 October 2022, shown as 04/10/2022.
        table.append({"BL", "Black", std::to_string(rt::date(10, 4, 2022))});
        table.append({"RD", "Red", "0"});
    }
    ~BirthFixture() override { rt::setMessageHost(nullptr); }
    // The window lives inside the started procedure, so `window` is valid just while it is open
    // and is null again once Run returns. `configure` is captured by copy because the procedure
    // must not depend on this call's parameter.
    Window& open(std::function<void(BrowseList&)> configure = [](BrowseList&) {}) {
        host.start([this, configure] {
            BirthList w(table, configure);
            window = &w;
            w.Run();
            window = nullptr;
        });
        return host.window("Births");
    }
    // Reads the table and not the list or the record buffer, so an edit that is still open does
    // not show up here.
    std::string born(const std::string& code) {
        for (const ViewRow& row : table.read(nullptr, 100, true))
            if (rt::clip(row.fields[0]) == code) return row.fields[2];
        return "(none)";
    }
};

}  // namespace

TEST_F(BirthFixture, RowsGetComputedColumnsAndIconsFromTheRowHook) {
    Window& w = open();
    EXPECT_EQ(host.row(w, "?Browse:1", 1), (std::vector<std::string>{"BL", "Black", "5", "04/10/2022"}));
    EXPECT_EQ(host.row(w, "?Browse:1", 2), (std::vector<std::string>{"RD", "Red", "3", ""}));
    const int list = w.find("?Browse:1");
    EXPECT_EQ(w.cellIcon(list, 1, 1), 1);
    EXPECT_EQ(w.cellIcon(list, 2, 1), 2);
    EXPECT_EQ(w.cellIcon(list, 1, 2), 0);
    host.close(w);
}

// The value passes through the picture both ways: the day number is shown as a date, and the typed
// date becomes a day number again. Text the picture cannot read leaves the editor open with that
// text in it and the stored value as it was.
TEST_F(BirthFixture, EditInPlaceShowsAndTakesCellsThroughTheirPictures) {
    Window& w = open();
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.key(w, Key::Tab);  // the computed column is skipped
    EXPECT_EQ(window->browse->EditColumn(), 4);
    EXPECT_EQ(host.screen(w, "?EditInPlace"), "04/10/2022");  // a date, not a day number
    host.type(w, "?EditInPlace", "not a date");
    host.key(w, Key::Enter);
    EXPECT_TRUE(window->browse->Editing());  // kept for correction, nothing written
    EXPECT_EQ(host.screen(w, "?EditInPlace"), "not a date");
    EXPECT_EQ(born("BL"), std::to_string(rt::date(10, 4, 2022)));
    // Day first: 5 November 2023, so month 11 and day 5 in the check below.
    host.type(w, "?EditInPlace", "05/11/2023");
    host.key(w, Key::Enter);
    EXPECT_FALSE(window->browse->Editing());
    EXPECT_EQ(born("BL"), std::to_string(rt::date(11, 5, 2023)));
    EXPECT_EQ(host.row(w, "?Browse:1", 1)[3], "05/11/2023");
    host.close(w);
}

// The hook is asked whenever a key leaves a cell. A positive answer is the column to go to, -1
// saves the row and ends the edit, and 0 leaves the choice to the list. Its row already holds what
// was typed, so the code reads YE in both calls.
TEST_F(BirthFixture, TheNextCellHookSaysWhereTheEditGoes) {
    std::vector<std::string> asked;
    Window& w = open([&](BrowseList& b) {
        b.NextCell = [&](int column, int key, const ViewRow& row) {
            asked.push_back(std::to_string(column) + (key == Key::Tab ? "+" : "-") + rt::clip(row.fields[0]));
            if (column == 1 && key == Key::Tab) return 4;  // past the description to the date
            if (column == 4) return -1;                    // the date is the row's last word
            return 0;
        };
    });
    host.press(w, "?Insert");
    host.type(w, "?EditInPlace", "ye");
    host.key(w, Key::Tab);
    EXPECT_EQ(window->browse->EditColumn(), 4);
    // Shift+Tab would normally go back a column. The answer -1 outranks the key's direction, so
    // the row is saved from the date cell with its date still 0.
    host.key(w, Key::ShiftTab);  // -1 from the date: saved there
    EXPECT_FALSE(window->browse->Editing());
    EXPECT_EQ(asked, (std::vector<std::string>{"1+YE", "4-YE"}));
    EXPECT_EQ(born("YE"), "0");
    host.close(w);
}

TEST_F(BirthFixture, ANextRowAnswerSavesTheRowAndGoesOnBelowWhateverKeyLeftTheCell) {
    Window& w = open([](BrowseList& b) {
        // The date column goes on in the row below.
        b.NextCell = [](int column, int, const ViewRow&) { return column == 4 ? -2 : 0; };
    });
    // Enter, Tab and Down each do something different when a cell is left without this hook. Under
    // the answer -2 they must give the same result, so the whole round is repeated for each key,
    // starting again from row 1.
    for (int key : {Key::Enter, Key::Tab, Key::Down}) {
        SCOPED_TRACE(key);
        host.pick(w, "?Browse:1", 1);
        host.key(w, Key::CtrlEnter);
        host.key(w, Key::Tab);
        host.key(w, Key::Tab);
        host.type(w, "?EditInPlace", "01/02/2020");
        host.key(w, key);
        EXPECT_EQ(born("BL"), std::to_string(rt::date(2, 1, 2020)));
        ASSERT_TRUE(window->browse->Editing());
        EXPECT_EQ(window->browse->EditColumn(), 4);
        EXPECT_EQ(host.selection(w, "?Browse:1"), 2);
        host.type(w, "?EditInPlace", "03/04/2021");
        // There is no row below RD, so the same answer saves and ends the edit; no new row is
        // opened.
        host.key(w, key);  // the last row: saved, and the edit ends
        EXPECT_FALSE(window->browse->Editing());
        EXPECT_EQ(born("RD"), std::to_string(rt::date(4, 3, 2021)));
    }
    host.close(w);
}

// Each case changes BL's description to "Blue", leaves the cell in one way and looks at four
// things: what was stored, how often the prompt came, where editing stands and which row is
// highlighted. BL is put back after each case so that the next starts from "Black".
TEST_F(BirthFixture, TheChosenEditActionsSaySaveDropOrAskAndWhereEditingGoesOn) {
    const auto description = [this](const std::string& code) {
        for (const ViewRow& row : table.read(nullptr, 100, true))
            if (rt::clip(row.fields[0]) == code) return rt::clip(row.fields[1]);
        return std::string("(none)");
    };
    struct Case {
        const char* what;
        int enter, arrow, tab, focusLoss;
        int key;            // what leaves the description; 0: a click on row 2
        int answer;         // what the prompt answers
        const char* saved;  // BL's description afterwards
        int editing;        // the column edited afterwards (0: editing ended)
        int row;            // the highlighted row afterwards
    };
    namespace a = eip_action;
    // The prompt's answers work as 1 save, 2 drop and end, 3 go back to the cell. The three arrow
    // cases all save and move to row 2; they differ in what follows: editing in the first column,
    // editing in the column just left, or no editing.
    const Case cases[] = {
        {"enter never", a::SaveNever, 24, 0, 0, Key::Enter, 0, "Black", 0, 1},
        {"enter prompted, cancel", a::SavePrompted, 24, 0, 0, Key::Enter, 3, "Black", 2, 1},
        {"enter prompted, no", a::SavePrompted, 24, 0, 0, Key::Enter, 2, "Black", 0, 1},
        {"enter prompted, yes", a::SavePrompted, 24, 0, 0, Key::Enter, 1, "Blue", 0, 1},
        {"enter remains", a::RemainEditing, 24, 0, 0, Key::Enter, 0, "Blue", 1, 2},
        {"arrow remains, first column", 0, a::RemainEditing, 0, 0, Key::Down, 0, "Blue", 1, 2},
        {"arrow retains the column", 0, 24, 0, 0, Key::Down, 0, "Blue", 2, 2},
        {"arrow only moves", 0, 0, 0, 0, Key::Down, 0, "Blue", 0, 2},
        {"focus loss never", 0, 24, 0, a::SaveNever, 0, 0, "Black", 0, 2},
        {"focus loss always", 0, 24, 0, a::SaveAlways, 0, 0, "Blue", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        Window& w = open([&](BrowseList& b) {
            // The settings belong to this one list, so they are set before the window runs and
            // each case starts with a new window and its own values.
            BrowseEditActions& actions = browseEditActions(b);
            actions.enter = c.enter;
            actions.arrow = c.arrow;
            actions.tab = c.tab;
            actions.focusLoss = c.focusLoss;
            actions.AskSave = [&] {
                ++asked;
                return c.answer;
            };
        });
        host.pick(w, "?Browse:1", 1);
        host.key(w, Key::CtrlEnter);
        host.key(w, Key::Tab);
        host.type(w, "?EditInPlace", "Blue");
        if (c.key)
            host.key(w, c.key);
        else
            host.pick(w, "?Browse:1", 2);
        EXPECT_EQ(description("BL"), c.saved);
        // The enter setting combines a save choice with whether editing goes on. The mask takes
        // out the save choice, and just the prompted one may ask, exactly once.
        EXPECT_EQ(asked, (c.enter & a::SaveMask) == a::SavePrompted ? 1 : 0);
        EXPECT_EQ(window->browse->Editing() ? window->browse->EditColumn() : 0, c.editing);
        EXPECT_EQ(host.selection(w, "?Browse:1"), c.row);
        // Closing the window would save an open edit, as the code-table test shows. After a
        // cancelled prompt the cell still holds "Blue", so Esc has to drop it first.
        if (window->browse->Editing()) host.key(w, Key::Esc);
        host.close(w);
        // The loop takes a copy of the row so that it can be changed; load() brings it into the
        // table's buffer and put() writes it back.
        for (ViewRow row : table.read(nullptr, 100, true))
            if (rt::clip(row.fields[0]) == "BL") {
                row.fields[1] = "Black";
                table.load(row);
                table.put();
            }
    }
    // Tab at the end of the row, saving and going on below.
    Window& w = open(
        [](BrowseList& b) { browseEditActions(b).tab = eip_action::SaveAlways | eip_action::RemainEditing; });
    host.pick(w, "?Browse:1", 1);
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Blue");
    // The first Tab goes from the description to the date, past the computed column. The second
    // leaves the row, and that is where the tab setting acts: the row is saved and editing goes on
    // in column 1 of row 2.
    host.key(w, Key::Tab);
    host.key(w, Key::Tab);
    EXPECT_EQ(description("BL"), "Blue");
    EXPECT_EQ(window->browse->EditColumn(), 1);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 2);
    host.key(w, Key::Esc);
    host.close(w);
}

// The right click highlights its row before the menu opens, so a choice applies to the row
// clicked. TakeKey sees a key before the locator does: true uses the key up, false passes it on.
TEST_F(BirthFixture, ARightClickOpensTheListsPopupAndAProcedureTakesSpaceBeforeTheLocator) {
    std::vector<int> chosen;
    std::vector<std::string> marked;
    Window& w = open([&](BrowseList& b) {
        // Items are separated by bars and count from 1. The tilde greys an item, and choosing a
        // greyed one does not reach PopupChosen, which is why `chosen` still holds just the 2
        // after the second click.
        b.PopupMenu = "~Delete|Copy code";
        b.PopupChosen = [&](int item) { chosen.push_back(item); };
        b.TakeKey = [&](int key) {
            if (key != Key::Space) return false;
            // The highlighted row is in the record buffer when the hook runs. The last right click
            // was on row 1, so this picks up BL.
            marked.push_back(record.code.clipped());
            return true;
        };
    });
    host.answerPopup(2);
    host.rightClick(w, "?Browse:1", 2);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 2);
    host.answerPopup(1);  // greyed: nothing chosen
    host.rightClick(w, "?Browse:1", 1);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(host.asked().back(), "popup: ~Delete|Copy code");
    host.key(w, Key::Space);
    EXPECT_EQ(marked, (std::vector<std::string>{"BL"}));
    EXPECT_EQ(window->browse->LocatorText(), "");
    host.keys(w, "r");  // other typed keys still locate
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "RD");
    host.close(w);
}

namespace {

// A list with a check-box column and a value typed in the picture its own row names.
struct MarkRecord {
    rt::FixedString<3> code;
    std::uint8_t flag = 0;
    // Text whose meaning depends on the picture in the same row: a day number under a date
    // picture, a plain number under a numeric one.
    rt::FixedString<20> value;
    rt::FixedString<20> picture;
};

class MarkList : public WindowManager {
public:
    explicit MarkList(ViewSource& source) : WindowManager("Marks", "Marks") {
        list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "20L(2)|M~Cd~@s3@22L(22)|I~Flag~L(0)@n3@60R(2)|M~Value~@s20@");
        window[list].iconTable = {"~SmallTik.Ico"};
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        browse = std::make_unique<BrowseList>(*this, list, source);
        browse->AddColumn({0, true});
        browse->AddColumn({1, true});
        browse->AddColumn({2, true});
        browse->AddSortOrder({{0, false}});
        BrowseCells& cells = browseCells(*browse);
        // Column numbers here count from 1 like those passed to the hooks: column 2 is the flag,
        // edited by toggling instead of typing.
        cells.checkColumns = {2};
        // This gives the picture for the editor, while ShowRow below formats the cell in the list.
        // Both read the picture from field 3, and they must agree or a value would change its form
        // when its cell is opened. Field 3 is not a column itself, but the hooks still get it with
        // the row.
        cells.picture = [](int column, const ViewRow& row) {
            return column == 3 ? rt::clip(row.fields[3]) : std::string();
        };
        browse->ShowRow = [this](const ViewRow& row, ListRow& shown) {
            browse->SetCell(shown, 3, classlib::formatPicture(row.fields[2], rt::clip(row.fields[3])));
        };
    }
    int list = 0;
    std::unique_ptr<BrowseList> browse;
};

struct MarkFixture : ::testing::Test {
    HeadlessHost host;
    MarkRecord record;
    ViewTable table{{UseBinding::of(record.code), UseBinding::of(record.flag), UseBinding::of(record.value),
                     UseBinding::of(record.picture)}};
    MarkList* window = nullptr;
    MarkFixture() {
        table.addUniqueKey({0}, "M:CODEKEY");
        table.append({"DT", "1", std::to_string(rt::date(10, 4, 2022)), "@d6"});
        table.append({"NR", "0", "12.5", "@n8.2"});
    }
    Window& open() {
        host.start([this] {
            MarkList w(table);
            window = &w;
            w.Run();
            window = nullptr;
        });
        return host.window("Marks");
    }
    ViewRow stored(const std::string& code) {
        for (const ViewRow& row : table.read(nullptr, 100, true))
            if (rt::clip(row.fields[0]) == code) return row;
        return {};
    }
};

}  // namespace

// The flag starts at 1. Space, a click and Space again toggle it three times, so 0 is what Enter
// saves. The tick follows each toggle at once, while the stored value changes with the save.
TEST_F(MarkFixture, CheckBoxCellsShowATickAndToggleWithSpaceOrAClick) {
    Window& w = open();
    const int list = w.find("?Browse:1");
    EXPECT_EQ(w.cellIcon(list, 1, 2), 1);
    EXPECT_EQ(w.cellIcon(list, 2, 2), 0);
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    EXPECT_EQ(window->browse->EditColumn(), 2);
    EXPECT_EQ(host.screen(w, "?EditInPlace"), "");
    host.key(w, Key::Space);
    EXPECT_EQ(w.cellIcon(list, 1, 2), 0);
    host.key(w, Key::MouseLeft);
    host.key(w, Key::Space);
    EXPECT_THROW(host.type(w, "?EditInPlace", "7"), std::logic_error);  // no text to type
    host.key(w, Key::Enter);
    EXPECT_FALSE(window->browse->Editing());
    EXPECT_EQ(stored("DT").fields[1], "0");
    EXPECT_EQ(w.cellIcon(list, 1, 2), 0);
    host.close(w);
}

TEST_F(MarkFixture, ACellTakesThePictureItsRowChooses) {
    Window& w = open();
    EXPECT_EQ(host.row(w, "?Browse:1", 1)[2], "04/10/2022");
    EXPECT_EQ(host.row(w, "?Browse:1", 2)[2], "12.50");
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.key(w, Key::Tab);
    EXPECT_EQ(host.screen(w, "?EditInPlace"), "04/10/2022");  // the row's date picture
    host.type(w, "?EditInPlace", "not a date");
    host.key(w, Key::Enter);
    EXPECT_TRUE(window->browse->Editing());  // kept for correction
    host.type(w, "?EditInPlace", "05/11/2023");
    // Down keeps the edit in the value column but the row below has another picture, so the
    // picture has to be asked for again on each row. Kept from the date row, it would not show
    // 12.50.
    host.key(w, Key::Down);  // on to the number row, same column
    EXPECT_EQ(stored("DT").fields[2], std::to_string(rt::date(11, 5, 2023)));
    ASSERT_TRUE(window->browse->Editing());
    EXPECT_EQ(host.screen(w, "?EditInPlace"), "12.50");
    host.type(w, "?EditInPlace", "3.25");
    host.key(w, Key::Enter);
    EXPECT_EQ(stored("NR").fields[2], "3.25");
    host.close(w);
}

namespace {

// Two lists editing in place in one window: the second's operator cell is a
// drop list, and it has cell editors of its own.
struct RuleRecord {
    rt::FixedString<3> code;
    rt::FixedString<25> op;
    rt::FixedString<20> value;
};

class RuleLists : public WindowManager {
public:
    RuleLists(ViewSource& first, ViewSource& second) : WindowManager("Rules", "Rules") {
        list1 = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list1, "20L(2)|M~Cd~@s3@60L(2)|M~Op~@s25@");
        list2 = window.add(ControlType::List, "?Browse:2");
        window.setFormat(list2, "20L(2)|M~Cd~@s3@60L(2)|M~Op~@s25@60L(2)|M~Value~@s20@");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        browse1 = std::make_unique<BrowseList>(*this, list1, first);
        browse1->AddColumn({0, true});
        browse1->AddColumn({1, true});
        browse1->AddSortOrder({{0, false}});
        browse2 = std::make_unique<BrowseList>(*this, list2, second);
        // Fields 0 to 2 become columns 1 to 3 in that order.
        for (int field : {0, 1, 2}) browse2->AddColumn({field, true});
        browse2->AddSortOrder({{0, false}});
        BrowseCells& cells = browseCells(*browse2);
        // Gives this list edit controls of its own: the entry takes this name and the drop list
        // the same name with "Drop" added. The first list stays with the shared "?EditInPlace", so
        // the two do not compete for one control.
        cells.editor = "?RuleEdit";
        // Keyed by column from 1, so this is the operator cell. The items come from a function,
        // and both parts of each item are the same text here, so what is chosen is also what is
        // stored.
        cells.dropLists[2] = [] { return DropItems{{"Equal", "Equal"}, {"Less Than", "Less Than"}}; };
    }
    int list1 = 0, list2 = 0;
    std::unique_ptr<BrowseList> browse1, browse2;
};

struct RuleFixture : ::testing::Test {
    HeadlessHost host;
    RuleRecord record;
    // Both tables are bound to the same record, so its contents depend on which list last loaded a
    // row. The checks therefore read the tables through fields().
    ViewTable first{{UseBinding::of(record.code), UseBinding::of(record.op), UseBinding::of(record.value)}};
    ViewTable second{{UseBinding::of(record.code), UseBinding::of(record.op), UseBinding::of(record.value)}};
    RuleLists* window = nullptr;
    RuleFixture() {
        first.append({"A", "plain", ""});
        second.append({"W", "Equal", "350"});
        second.append({"X", "Odd one", "1"});
    }
    Window& open() {
        host.start([this] {
            RuleLists w(first, second);
            window = &w;
            w.Run();
            window = nullptr;
        });
        return host.window("Rules");
    }
    // `row` counts from 1 in the table's own order and must exist, since the index is not checked.
    // The fields are returned by value because the rows read here are gone when the call ends.
    static std::vector<std::string> fields(ViewTable& table, int row) {
        return table.read(nullptr, 100, true)[static_cast<std::size_t>(row - 1)].fields;
    }
};

}  // namespace

TEST_F(RuleFixture, ADropListCellIsEditedByChoosingAnItemInItsListsOwnEditor) {
    Window& w = open();
    host.doubleClick(w, "?Browse:2", 1, 2);
    ASSERT_TRUE(window->browse2->Editing());
    EXPECT_TRUE(host.visible(w, "?RuleEditDrop"));
    const Control& drop = w.control("?RuleEditDrop");
    EXPECT_EQ(drop.type, ControlType::DropList);
    EXPECT_EQ(drop.items.size(), 2u);
    EXPECT_EQ(drop.selection, 1);  // the cell's value chosen
    EXPECT_EQ(w.property(Prop::EditInPlaceOf, drop.id), std::to_string(window->list2));
    host.pick(w, "?RuleEditDrop", 2);
    host.key(w, Key::Tab);  // on to the value cell: an entry again, the drop list hidden
    EXPECT_FALSE(host.visible(w, "?RuleEditDrop"));
    EXPECT_EQ(host.screen(w, "?RuleEdit"), "350");
    host.type(w, "?RuleEdit", "400");
    // Going back shows the second item still chosen although nothing has been stored yet: the row
    // under edit holds the choice until Enter writes both cells.
    host.key(w, Key::ShiftTab);
    EXPECT_EQ(w.control("?RuleEditDrop").selection, 2);
    host.key(w, Key::Enter);
    EXPECT_FALSE(window->browse2->Editing());
    EXPECT_EQ(rt::clip(fields(second, 1)[1]), "Less Than");
    EXPECT_EQ(rt::clip(fields(second, 1)[2]), "400");

    // Esc leaves the row as it was; a value that is no item stays unless one is chosen.
    host.doubleClick(w, "?Browse:2", 2, 2);
    // "Odd one" is not among the items, so nothing is selected. Passing through the cell must then
    // leave the value alone and not replace it with an empty or a first item.
    EXPECT_EQ(w.control("?RuleEditDrop").selection, 0);
    host.key(w, Key::Tab);
    host.key(w, Key::Enter);
    EXPECT_EQ(rt::clip(fields(second, 2)[1]), "Odd one");
    host.doubleClick(w, "?Browse:2", 2, 2);
    host.pick(w, "?RuleEditDrop", 1);
    host.key(w, Key::Esc);
    EXPECT_FALSE(window->browse2->Editing());
    EXPECT_EQ(rt::clip(fields(second, 2)[1]), "Odd one");

    // The other list keeps the shared entry, which names that list.
    host.doubleClick(w, "?Browse:1", 1, 2);
    // The property holds the control number of the list being edited, which lets code that finds
    // an edit control tell which of the window's lists it serves.
    EXPECT_EQ(w.property(Prop::EditInPlaceOf, w.find("?EditInPlace")), std::to_string(window->list1));
    host.type(w, "?EditInPlace", "typed");
    host.key(w, Key::Enter);
    EXPECT_EQ(rt::clip(fields(first, 1)[1]), "typed");
    host.close(w);
}
