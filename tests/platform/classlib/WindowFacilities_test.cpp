// The window model's shared facilities through the headless host: the
// shut-down close, the busy cursor, list clicks with Shift and Ctrl and the
// right click, entry range checks, graphs and their popup, the Edit menu on
// the focused entry, popups with greyed items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Picture.h"
#include "platform/classlib/WindowClosing.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"

using namespace classlib;

namespace {

// Writes down every event it takes as "event field key".
struct Recorder : WindowManager {
    // The one string is both the procedure name and the window title, so a test finds the window
    // again with host.window(title).
    explicit Recorder(const std::string& title) : WindowManager(title, title) {}
    Level TakeEvent() override {
        // Logged before the base class handles the event, so an event that ends the loop or is
        // refused there is still written down.
        log.push_back(std::to_string(window.event()) + " " + std::to_string(window.field()) + " " +
                      std::to_string(window.keyCode()));
        return WindowManager::TakeEvent();
    }
    // Grows over the whole life of the window; a test that looks at a single action clears it
    // first.
    std::vector<std::string> log;
};

}  // namespace

TEST(WindowFacilities, AShutDownCloseSendsCloseDownBeforeCloseWindow) {
    HeadlessHost host;
    std::vector<std::string> seen;
    host.start([&] {
        // The log dies with the Recorder, so it is copied out after Run() returns, and that
        // happens only once the window has closed.
        Recorder list("List");
        list.Run();
        seen = list.log;
    });
    bool closed = false;
    // Called from a start() of its own because closeOtherWindows() leaves the calling thread's
    // windows alone; here it has just "List" to close.
    host.start([&] { closed = closeOtherWindows(); });
    ASSERT_TRUE(closed);
    // An assertion that stops the test, since size() - 2 on a shorter log would wrap round and
    // index far outside it.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], std::to_string(Event::CloseDown) + " 0 0");
    EXPECT_EQ(seen.back(), std::to_string(Event::CloseWindow) + " 0 0");

    // A user's close has no CloseDown before it.
    host.start([&] {
        Recorder form("Form");
        form.Run();
        seen = form.log;
    });
    host.close(host.window("Form"));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::to_string(Event::CloseDown) + " 0 0"), 0);
}

// Each setBusy(true) needs its own setBusy(false), and the host is told only when the count leaves
// 0 or comes back to it. The calls below give the counts 1, 2, 1, 0, 0, 1, which makes three
// entries in the host's log and not six.
TEST(WindowFacilities, TheBusyCursorIsCounted) {
    HeadlessHost host;
    Window w("Weighing");
    w.open();
    w.setBusy(true);
    w.setBusy(true);
    w.setBusy(false);
    EXPECT_TRUE(w.busy());
    w.setBusy(false);
    w.setBusy(false);  // never below zero
    EXPECT_FALSE(w.busy());
    // This shows that the surplus call above was not remembered: with a count of -1 this one would
    // only reach 0, and the last "busy" entry would be absent.
    w.setBusy(true);
    EXPECT_EQ(host.busyLog(),
              (std::vector<std::string>{"busy: Weighing", "idle: Weighing", "busy: Weighing"}));
    w.close();
}

TEST(WindowFacilities, ListClicksCarryShiftAndCtrlAndARightClickReachesTheProcedure) {
    HeadlessHost host;
    Recorder* procedure = nullptr;
    int list = 0;
    host.start([&] {
        Recorder r("Animals");
        list = r.window.add(ControlType::List, "?Browse:1");
        r.window.setFormat(list, "40L(2)|M~Animal~@s10@");
        r.window.setRows(list, {{{"A1"}}, {{"A2"}}, {{"A3"}}});
        // A key reaches the window as an AlertKey event only when it is alerted, and the right
        // click at the end of the test counts on that.
        r.window[list].alertKeys.push_back(Key::MouseRight);
        // Points at a local of the lambda, so it is good only while Run() waits for events;
        // nothing may use it after host.close().
        procedure = &r;
        r.Run();
    });
    Window& w = host.window("Animals");
    const struct {
        int keys;
        int row;
        // The key code is a sum: the left button plus one offset for each modifier held, so Ctrl
        // and Shift together add both.
        int expected;
    } clicks[] = {{Click::Plain, 2, Key::MouseLeft},
                  {Click::Ctrl, 3, Key::MouseLeft + Key::CtrlOffset},
                  {Click::Shift, 1, Key::MouseLeft + Key::ShiftOffset},
                  {Click::Ctrl | Click::Shift, 2, Key::MouseLeft + Key::CtrlOffset + Key::ShiftOffset}};
    // Each row differs from the one picked before it, so each pick moves the selection. The last
    // one leaves it on row 2, which makes the right click on row 3 a move as well.
    for (const auto& click : clicks) {
        procedure->log.clear();
        host.pick(w, "?Browse:1", click.row, 1, click.keys);
        // The modifiers change only the key code; the clicked row is selected in all four cases.
        EXPECT_EQ(host.selection(w, "?Browse:1"), click.row);
        EXPECT_EQ(procedure->log.back(), std::to_string(Event::NewSelection) + " " + std::to_string(list) +
                                             " " + std::to_string(click.expected));
    }
    procedure->log.clear();
    host.rightClick(w, "?Browse:1", 3);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 3);
    ASSERT_EQ(procedure->log.size(), 2u);  // the cursor was there already: the new row, then the key
    EXPECT_EQ(procedure->log[0], std::to_string(Event::NewSelection) + " " + std::to_string(list) + " " +
                                     std::to_string(Key::MouseRight));
    EXPECT_EQ(procedure->log.back(), std::to_string(Event::AlertKey) + " " + std::to_string(list) + " " +
                                         std::to_string(Key::MouseRight));
    host.close(w);
}

TEST(WindowFacilities, AnEntryWithARangeRefusesValuesOutsideIt) {
    HeadlessHost host;
    long mass = 0;
    std::int32_t born = 0;
    Recorder* procedure = nullptr;
    host.start([&] {
        Recorder r("Weight");
        const int entry = r.window.add(ControlType::Entry, "?Mass");
        r.window[entry].picture = "@n5";
        // The entry writes straight into the test's variable, which is declared outside the lambda
        // so that it can be read while the window is open and after it has closed.
        r.window.setUse(entry, UseBinding::of(mass));
        // The upper limit itself is allowed: 1500 is taken below, while 1501 and 0 are refused.
        r.window.setRange(entry, 1, 1500);
        const int date = r.window.add(ControlType::Entry, "?Born");
        r.window[date].picture = "@d6";
        r.window.setUse(date, UseBinding::of(born));
        // A date is held as a day number, so the same numeric range check serves it. rt::date()
        // takes month, day, year, while the text typed below is day first: 31/12/1999 is the day
        // before the lower limit.
        r.window.setRange(date, static_cast<long>(rt::date(1, 1, 2000)),
                          static_cast<long>(rt::date(12, 31, 2030)));
        procedure = &r;
        r.Run();
    });
    Window& w = host.window("Weight");
    // The order matters for the final checks: 1500 is the last mass taken, and the empty date
    // comes after a valid one, so it has a value to clear.
    const struct {
        const char* equate;
        const char* typed;
        bool taken;
    } cases[] = {{"?Mass", "480", true},  {"?Mass", "1501", false},      {"?Mass", "0", false},
                 {"?Mass", "1500", true}, {"?Born", "04/10/2022", true}, {"?Born", "31/12/1999", false},
                 {"?Born", "", true}};
    for (const auto& c : cases) {
        // Kept so that a refused value can be shown to leave both variables as they were, not just
        // the one typed into.
        const long massBefore = mass;
        const std::int32_t bornBefore = born;
        procedure->log.clear();
        host.type(w, c.equate, c.typed);
        // Searched for anywhere in the log because other events may surround it. The space after
        // the number keeps it from matching a longer event number that starts with the same
        // digits.
        const bool rejected = std::any_of(
            procedure->log.begin(), procedure->log.end(),
            [](const std::string& e) { return e.starts_with(std::to_string(Event::Rejected) + " "); });
        EXPECT_EQ(rejected, !c.taken) << c.equate << " " << c.typed;
        if (!c.taken) {
            EXPECT_TRUE(mass == massBefore && born == bornBefore) << c.typed;
        }
    }
    EXPECT_EQ(mass, 1500);
    // Empty input is taken although its value, 0, lies outside the range: the limits do not make
    // the entry a required one.
    EXPECT_EQ(born, 0);
    host.close(w);
}

TEST(WindowFacilities, AGraphKeepsItsSeriesAndItsPopupIsServedByTheHost) {
    HeadlessHost host;
    // No procedure runs here; the window is opened directly and the host works on the model, so no
    // event loop is needed.
    Window w("Calving Intervals");
    const int graph = w.add(ControlType::Graph, "?Graph");
    w.setGraph(graph, {"Calving interval",
                       "Days",
                       GraphKind::Bar,
                       {{"2019", 400}, {"2020", 380}, {"2021", 420}, {"2022", 0}}});
    w.open();
    EXPECT_EQ(host.graph(w, "?Graph").points.size(), 4u);
    // The command changes the kind stored in the window's graph, not just the way it is shown.
    host.graphMenu(w, "?Graph", GraphCommand::ShowPareto);
    EXPECT_EQ(host.graph(w, "?Graph").kind, GraphKind::Pareto);
    // Largest value first: 420, 400, 380, 0, whatever order the points were given in.
    const auto bars = paretoOrder(host.graph(w, "?Graph"));
    EXPECT_EQ(bars.front().first, "2021");
    EXPECT_EQ(bars.back().first, "2022");
    const auto shares = paretoShares(host.graph(w, "?Graph"));
    // The shares are running totals in percent, in the order of the bars. The sum is 1200, so they
    // go 35, about 68.3, 100 and 100; the last bar is 0 and still stands at 100.
    EXPECT_NEAR(shares[0], 420.0 * 100 / 1200, 1e-9);
    EXPECT_DOUBLE_EQ(shares.back(), 100.0);
    host.graphMenu(w, "?Graph", GraphCommand::Copy);
    host.graphMenu(w, "?Graph", GraphCommand::SavePicture);
    host.graphMenu(w, "?Graph", GraphCommand::Print);
    host.graphMenu(w, "?Graph", GraphCommand::ShowLine);
    EXPECT_EQ(host.done(),
              (std::vector<std::string>{"graph pareto: Calving interval", "graph copy: Calving interval",
                                        "graph save: Calving interval", "graph print: Calving interval",
                                        "graph line: Calving interval"}));
    // One line per point, label, tab, value, in the order the points were given, although the
    // graph was a Pareto chart when it was copied.
    EXPECT_EQ(host.clipboard(), "2019\t400\n2020\t380\n2021\t420\n2022\t0\n");
    EXPECT_EQ(host.graph(w, "?Graph").kind, GraphKind::Line);
    // No values at all: every share is 0, nothing divides by zero.
    EXPECT_EQ(paretoShares({"", "", GraphKind::Pareto, {{"a", 0}, {"b", 0}}}), (std::vector<double>{0, 0}));
    w.close();
}

TEST(WindowFacilities, TheEditMenuActsOnTheFocusedEntryThroughTheClipboard) {
    HeadlessHost host;
    std::string name, note;
    host.start([&] {
        Recorder r("Animal");
        r.window.setUse(r.window.add(ControlType::Entry, "?Name"), UseBinding::of(name));
        r.window.setUse(r.window.add(ControlType::Entry, "?Note"), UseBinding::of(note));
        r.Run();
    });
    Window& w = host.window("Animal");
    host.type(w, "?Name", "Bonsmara");
    // editCommand() is given no window: it finds the focused entry itself, and typing has left the
    // focus on ?Name.
    editCommand(EditCommand::Copy);
    host.focus(w, "?Note");
    editCommand(EditCommand::Paste);
    // The paste reaches the variable at once, without a Tab or a change of focus to complete the
    // entry.
    EXPECT_EQ(note, "Bonsmara");
    host.focus(w, "?Name");
    editCommand(EditCommand::Cut);
    EXPECT_EQ(name, "");
    EXPECT_EQ(host.clipboard(), "Bonsmara");
    arrangeWindows(Arrangement::Tile);
    EXPECT_EQ(host.done().back(), "arrange: tile");
    host.close(w);
}

TEST(WindowFacilities, AGreyedPopupItemChoosesNothing) {
    HeadlessHost host;
    Window w("List");
    w.open();
    // The answer is queued first, because popupMenu() asks for it and returns within the same
    // call.
    host.answerPopup(1);
    EXPECT_EQ(popupMenu(w, "~Delete|Print"), 0);
    host.answerPopup(2);
    // The greyed item keeps its number, so Print is 2 and not 1; the 0 above is the result for no
    // choice.
    EXPECT_EQ(popupMenu(w, "~Delete|Print"), 2);
    w.close();
}

// A cell is drawn in its row's display style, else its column's, with the
// row's own colours over the style's; a style with a picture shows the
// value through it. Anything a style leaves out is the list's own.
TEST(WindowFacilities, DisplayStylesAndRowColoursDecideHowACellLooks) {
    Window w("Styles");
    const int list = w.add(ControlType::List, "?List");
    // The first column uses six cells of each row: the text, four colours and a style number. The
    // second uses one, and its Z(2) names style 2 for the whole column.
    w.setFormat(list, "40L(2)YZ~Name~@s20@30L(2)Z(2)~Born~@n6@");
    w[list].font = {"DejaVu Sans", 9, -1, 400, 0};
    ListStyle grey;
    grey.backColour = 0xCFCFCF;
    ListStyle bold;
    // The empty name and the -1 size count as left out, so the list's DejaVu Sans in size 9 shows
    // through; only the colour and the weight of 700 replace the list's.
    bold.font = {"", -1, 0x0000FF, 700, -1};
    bold.selectedBackColour = 0xC0C0C0;
    bold.picture = "d6";
    w.setListStyle(list, 1, grey);
    w.setListStyle(list, 2, bold);
    // name, its four colours, its style; the birth date
    w.setRows(list, {{{"Bella", "", "", "", "", "1", "80000"}},
                     {{"Daisy", "255", "", "", "65280", "", "80001"}},
                     {{"Clara", "", "", "", "", "7", "80002"}}});

    // A colour of -1 means that neither row nor style gives one, and style 0 that none applies.
    // Row 2 shows which cell is which: its first colour, 255, is the text and its fourth, 65280,
    // the selected background.
    struct Case {
        int row, column, style;
        long text, back, selectedBack;
        int weight;
    } cases[] = {
        {1, 1, 1, -1, 0xCFCFCF, -1, 400},  // the row's style
        {2, 1, 0, 255, -1, 65280, 400},    // no style: the row's own colours
        {3, 1, 0, -1, -1, -1, 400},        // a style the list does not have
        {1, 2, 2, 0x0000FF, -1, 0xC0C0C0, 700},  // the column's style
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        const CellLook look = w.cellLook(list, c.row, c.column);
        EXPECT_EQ(look.style, c.style);
        EXPECT_EQ(look.textColour, c.text);
        EXPECT_EQ(look.backColour, c.back);
        EXPECT_EQ(look.selectedBackColour, c.selectedBack);
        EXPECT_EQ(look.font.style, c.weight);
        EXPECT_EQ(look.font.name, "DejaVu Sans");
        EXPECT_EQ(look.font.size, 9);
    }
    EXPECT_EQ(w.cellText(list, 1, 1), "Bella");
    EXPECT_EQ(w.cellText(list, 1, 2), formatPicture("80000", "d6"));  // the style's picture
    // Makes sure the two pictures give different text; otherwise the check above would also hold
    // with the column's own n6 picture.
    EXPECT_NE(formatPicture("80000", "d6"), formatPicture("80000", "n6"));
}

// A window re-centred after it grew or shrank stands on its old centre; a
// coordinate that was not positive stays, none goes below 0.
TEST(WindowFacilities, ARecentredWindowKeepsItsOldCentre) {
    struct Case {
        WindowPlace before, now;
        int x, y;
    };
    // Half of the growth is taken off the position: 100 - (500 - 400) / 2 = 50 and 80 - (340 -
    // 300) / 2 = 60. Shrinking adds it: 100 + 50 = 150. In the last case 10 - 100 would be -90,
    // which is raised to 0.
    const Case cases[] = {
        {{100, 80, 400, 300}, {100, 80, 500, 340}, 50, 60},  // grew
        {{100, 80, 400, 300}, {100, 80, 300, 260}, 150, 100},  // shrank
        {{0, 80, 400, 300}, {7, 80, 500, 300}, 7, 80},         // x not positive: kept
        {{10, 10, 100, 100}, {10, 10, 300, 300}, 0, 0},        // never below 0
    };
    for (const Case& c : cases) {
        const WindowPlace place = recentred(c.before, c.now);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        // Only the position is worked out; the size stays the new one.
        EXPECT_EQ(place.width, c.now.width);
    }
    Window w("Centred");
    const int version = w.windowVersion();
    // The window is not open, so this only stores the request and the place to centre on, for a
    // host to carry out.
    w.recentre({100, 80, 400, 300});
    EXPECT_EQ(w.placeRequest(), Window::PlaceRequest::Recentre);
    EXPECT_EQ(w.recentreFrom().width, 400);
    w.maximize();  // the newest request stands
    EXPECT_EQ(w.placeRequest(), Window::PlaceRequest::Maximize);
    EXPECT_GT(w.windowVersion(), version);
}

