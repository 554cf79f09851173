// The window model, the window manager's loop and the headless host together.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowClosing.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/Text.h"

using namespace classlib;

namespace {

// A small form: a code entry (capitals), a number, a check box with its own
// values, a drop list, OK, Cancel and a button that opens a second form.
struct Record {
    rt::FixedString<4> code;
    long mass = 0;
    rt::FixedString<1> polled;
    rt::Decimal price;
    rt::FixedString<2> phase;
};

class SmallForm : public WindowManager {
public:
    explicit SmallForm(Record& record) : WindowManager("SmallForm", "Small Form"), record_(record) {
        code = window.add(ControlType::Entry, "?C:CODE");
        window[code].upper = true;
        window[code].picture = "@s4";
        window.setUse(code, UseBinding::of(record.code));
        mass = window.add(ControlType::Entry, "?C:MASS");
        window[mass].picture = "@n5";
        window.setUse(mass, UseBinding::of(record.mass));
        polled = window.add(ControlType::Check, "?C:POLLED", "Polled");
        window[polled].trueValue = "Y";
        window[polled].falseValue = "N";
        window.setUse(polled, UseBinding::of(record.polled));
        price = window.add(ControlType::Entry, "?C:PRICE");
        window[price].picture = "@n10.2";
        window.setUse(price, UseBinding::of(record.price));
        phase = window.add(ControlType::DropList, "?C:PHASE");
        window.setItems(phase, {{"First", "D1"}, {"Second", "D2"}});
        window.setUse(phase, UseBinding::of(record.phase));
        ok = window.add(ControlType::Button, "?OK", "&OK");
        cancel = window.add(ControlType::Button, "?Cancel", "&Cancel");
        nested = window.add(ControlType::Button, "?Nested", "&More");
        SetOkControl(ok);
        SetCancelControl(cancel);
        window.addAlert(Key::F(2));
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        window.display();
        return level;
    }
    Level TakeAccepted() override {
        const Level level = WindowManager::TakeAccepted();
        accepted.push_back(window[window.field()].equate);
        if (window.field() == nested) {
            Record inner;
            SmallForm second(inner);
            second.window.setTitle("Inner Form");
            GlobalRequest() = ViewRecord;
            nestedResponse = second.Run();
            nestedCode = inner.code.clipped();
        }
        return level;
    }
    Level TakeEvent() override {
        if (window.event() == Event::AlertKey) alertKeys.push_back(window.keyCode());
        if (isPrivateEvent(window.event())) privateEvents.push_back(window.event());
        if (window.event() == Event::Timer) ++timerEvents;
        return WindowManager::TakeEvent();
    }

    Record& record_;
    int code, mass, polled, price, phase, ok, cancel, nested;
    std::vector<std::string> accepted;
    std::vector<int> alertKeys;
    std::vector<int> privateEvents;
    int timerEvents = 0;
    int nestedResponse = 0;
    std::string nestedCode;
};

}  // namespace

TEST(Window, FormTakesTypedValuesIntoItsVariablesAndCompletes) {
    HeadlessHost host;
    Record record;
    record.code = "AB";
    record.mass = 12;
    int response = 0, request = -1;
    SmallForm* form = nullptr;
    host.start([&] {
        GlobalRequest() = ChangeRecord;
        SmallForm f(record);
        form = &f;
        f.Run();
        request = f.Request;
        response = GlobalResponse();
        form = nullptr;
    });
    Window& w = host.window("Small Form");
    EXPECT_EQ(host.screen(w, "?C:CODE"), "AB");
    EXPECT_EQ(host.screen(w, "?C:MASS"), "12");
    EXPECT_EQ(host.screen(w, "C:POLLED"), "");  // "N" is not the true value
    host.type(w, "?C:CODE", "xy1");
    EXPECT_EQ(record.code.clipped(), "XY1");  // capitals, taken into the variable on acceptance
    host.type(w, "?C:MASS", "4x");            // no number: refused, the variable keeps its value
    EXPECT_EQ(record.mass, 12);
    EXPECT_EQ(w.focus(), form->mass);
    host.type(w, "?C:MASS", "450");
    host.press(w, "?C:POLLED");
    host.type(w, "?C:PRICE", "12.5");
    host.pick(w, "?C:PHASE", 2);
    EXPECT_EQ(record.polled.clipped(), "Y");
    EXPECT_EQ(record.phase.clipped(), "D2");
    EXPECT_EQ(record.price, rt::Decimal::fromText("12.5"));
    EXPECT_EQ(host.screen(w, "?C:PRICE"), "12.5");
    host.press(w, "?OK");
    EXPECT_EQ(host.openCount(), 0u);
    EXPECT_EQ(record.mass, 450);
    EXPECT_EQ(request, ChangeRecord);
    EXPECT_EQ(response, RequestCompleted);
}

TEST(Window, CloseWithoutResponseCancelsAndKeysReachTheirHandlers) {
    HeadlessHost host;
    Record record;
    SmallForm* form = nullptr;
    int response = 0;
    host.start([&] {
        SmallForm f(record);
        form = &f;
        f.Run();
        response = GlobalResponse();
    });
    Window& w = host.window("Small Form");
    host.key(w, Key::F(2));
    host.key(w, Key::F(3));  // not an alert key: nothing reaches the window
    EXPECT_EQ(form->alertKeys, std::vector<int>{Key::F(2)});
    w.post(1023);
    host.settle();
    EXPECT_EQ(form->privateEvents, std::vector<int>{1023});
    host.focus(w, "?C:CODE");
    host.key(w, Key::Tab);
    EXPECT_EQ(w.focus(), form->mass);
    host.key(w, Key::Esc);  // presses Cancel
    EXPECT_EQ(host.openCount(), 0u);
    EXPECT_EQ(response, RequestCancelled);
}

TEST(Window, ACalledWindowIsAPlainCallModalToItsOwnThreadOnly) {
    HeadlessHost host;
    Record first, second;
    SmallForm* a = nullptr;
    SmallForm* b = nullptr;
    const rt::ThreadId ta = host.start([&] {
        SmallForm f(first);
        a = &f;
        f.Run();
        a = nullptr;
    });
    const rt::ThreadId tb = host.start([&] {
        SmallForm f(second);
        f.window.setTitle("Other Form");
        b = &f;
        f.Run();
        b = nullptr;
    });
    // Thread A opens a second form and waits in a plain call for it to close.
    host.press(host.top(ta), "?Nested");
    Window& inner = host.top(ta);
    EXPECT_EQ(inner.title(), "Inner Form");
    // The other thread's window still works while A waits.
    host.type(host.top(tb), "?C:CODE", "B1");
    EXPECT_EQ(second.code.clipped(), "B1");
    // Events for A's outer window wait until the inner one has closed.
    a->window.post(1023);
    host.settle();
    EXPECT_TRUE(a->privateEvents.empty());
    host.type(inner, "?C:CODE", "in");
    host.press(inner, "?OK");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nestedResponse, RequestCompleted);
    EXPECT_EQ(a->nestedCode, "IN");
    EXPECT_EQ(a->privateEvents, std::vector<int>{1023});
    host.press(host.top(ta), "?Cancel");
    host.press(host.top(tb), "?Cancel");
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(host.openCount(), 0u);
}

// As on screen, the user reaches only the newest window of a thread (the
// older ones wait in its loop), and no window while input is held.
TEST(Window, TheHostRefusesInputToAWindowWaitingInAnotherAndWhileInputIsHeld) {
    HeadlessHost host;
    Record first, second;
    const rt::ThreadId ta = host.start([&] { SmallForm(first).Run(); });
    const rt::ThreadId tb = host.start([&] {
        SmallForm f(second);
        f.window.setTitle("Other Form");
        f.Run();
    });
    Window& outer = host.top(ta);
    host.press(outer, "?Nested");
    Window& inner = host.top(ta);
    ASSERT_EQ(inner.title(), "Inner Form");
    EXPECT_THROW(host.type(outer, "?C:CODE", "A1"), std::logic_error);
    EXPECT_THROW(host.press(outer, "?OK"), std::logic_error);
    EXPECT_THROW(host.close(outer), std::logic_error);
    EXPECT_EQ(first.code.clipped(), "");
    EXPECT_TRUE(host.isOpen("Small Form"));
    host.type(host.top(tb), "?C:CODE", "B1");  // another thread's window takes it
    EXPECT_EQ(second.code.clipped(), "B1");
    host.press(inner, "?Cancel");
    host.type(outer, "?C:CODE", "A1");  // its own again once the inner form is gone
    EXPECT_EQ(first.code.clipped(), "A1");

    {
        const rt::InputHold held;
        EXPECT_THROW(host.type(outer, "?C:CODE", "A2"), std::logic_error);
        EXPECT_THROW(host.press(host.top(tb), "?Cancel"), std::logic_error);
    }
    EXPECT_EQ(first.code.clipped(), "A1");
    host.press(outer, "?Cancel");
    host.press(host.top(tb), "?Cancel");
    EXPECT_EQ(host.openCount(), 0u);
}

TEST(Window, RequestGlobalsBelongToEachThreadAndAreClearedOnEntry) {
    HeadlessHost host;
    Record r1, r2;
    int seen1 = -1, seen2 = -1, after1 = -1;
    host.start([&] {
        GlobalRequest() = SelectRecord;
        SmallForm f(r1);
        f.Run();
        seen1 = f.Request;
        after1 = GlobalRequest();
    });
    host.start([&] {
        GlobalRequest() = InsertRecord;
        SmallForm f(r2);
        f.Run();
        seen2 = f.Request;
    });
    host.close(host.window("Small Form"));
    host.close(host.window("Small Form"));
    EXPECT_EQ(seen1, SelectRecord);
    EXPECT_EQ(seen2, InsertRecord);
    EXPECT_EQ(after1, 0);
}

TEST(Window, TimerEventsArriveOnTheWindowsTimer) {
    HeadlessHost host;
    Record record;
    SmallForm* form = nullptr;
    host.start([&] {
        SmallForm f(record);
        f.window.setTimer(10);  // every 0.1 s
        form = &f;
        f.Run();
    });
    host.advance(std::chrono::milliseconds(1000));
    EXPECT_GE(form->timerEvents, 9);
    EXPECT_LE(form->timerEvents, 11);
    host.close(host.top());
}

TEST(Window, DisabledAndHiddenControlsTakeNoInput) {
    HeadlessHost host;
    Record record;
    host.start([&] {
        SmallForm f(record);
        f.window.disable(f.ok);
        f.window.hide(f.code);
        f.Run();
    });
    Window& w = host.top();
    EXPECT_FALSE(host.enabled(w, "?OK"));
    EXPECT_THROW(host.press(w, "?OK"), std::logic_error);
    EXPECT_THROW(host.type(w, "?C:CODE", "X"), std::logic_error);
    host.close(w);
}

TEST(Window, ViewedWindowsDispatcherRefusesUpdateForms) {
    HeadlessHost host;
    int calls = 0, viewed = -1, normal = -1;
    host.start([&] {
        for (int request : {ViewRecord, RequestNone}) {
            GlobalRequest() = request;
            WindowManager wm("List", "List");
            wm.AddUpdateProcedure([&] {
                ++calls;
                EXPECT_EQ(GlobalRequest(), ChangeRecord);
                GlobalResponse() = RequestCompleted;
            });
            wm.Init();
            (request == ViewRecord ? viewed : normal) = wm.Run(1, ChangeRecord);
            wm.Kill();
        }
    });
    EXPECT_EQ(viewed, RequestCancelled);
    EXPECT_EQ(normal, RequestCompleted);
    EXPECT_EQ(calls, 1);
}

namespace {

// A window with a source list whose cells can be dragged ("FilterObj") onto a
// filter list that takes them, and onto a list whose identifier differs. Its
// procedure builds the dragged text as the filter panel expects it: the
// column heading, ";" and the cell value, both clipped.
struct DragWindow {
    std::vector<std::string> drops;  // "equate|identifier|text" per Dropped taken
    std::string blank;               // a cell whose drag gives no text

    void run() {
        Window w("Drag Test");
        const int source = w.add(ControlType::List, "?Browse:1");
        w.setFormat(source, "40L(2)|M~Tag ~@s10@40L(2)|M~Breed~@s10@");
        w.setRows(source, {ListRow{{"A12  ", "Holstein"}}, ListRow{{"B7", ""}}});
        const int filter = w.add(ControlType::List, "?FilterList");
        const int other = w.add(ControlType::List, "?Other");
        w.setDragIds(source, {"Animals", "FilterObj"});
        w.setDropIds(filter, {"Tags", "filterobj "});
        w.setDropIds(other, {"Reports"});
        w.open();
        while (w.accept()) {
            if (w.event() == Event::CloseWindow) w.close();
            if (w.event() == Event::Dragged && w.field() == source) {
                const int column = w.current().column;
                const std::string value = rt::clip(w.cellText(source, w[source].selection, column));
                if (!value.empty())
                    w.setDropText(rt::clip(w[source].format.columns[static_cast<std::size_t>(column - 1)].heading) +
                                  ";" + value);
            }
            if (w.event() == Event::Dropped) {
                if (rt::clip(w.dropText()).empty()) continue;  // nothing worth a filter row
                drops.push_back(w[w.field()].equate + "|" + w.dragId() + "|" + w.dropText());
            }
        }
    }
};

}  // namespace

TEST(Window, DraggedCellReachesAMatchingDropTargetWithTheSourcesText) {
    HeadlessHost host;
    DragWindow procedure;
    host.start([&] { procedure.run(); });
    Window& w = host.window("Drag Test");

    EXPECT_TRUE(host.drag(w, "?Browse:1", 1, 2, "?FilterList"));
    EXPECT_EQ(host.selection(w, "?Browse:1"), 1);
    EXPECT_TRUE(host.drag(w, "?Browse:1", 1, 1, "?FilterList"));
    // No shared identifier (and a list that has none at all): no drag, no events.
    EXPECT_FALSE(host.drag(w, "?Browse:1", 2, 1, "?Other"));
    EXPECT_FALSE(host.drag(w, "?FilterList", 1, 1, "?Browse:1"));
    EXPECT_EQ(host.selection(w, "?Browse:1"), 1);
    // A blank cell: the source sets no text and the target ignores the drop.
    EXPECT_TRUE(host.drag(w, "?Browse:1", 2, 2, "?FilterList"));
    EXPECT_EQ(procedure.drops, (std::vector<std::string>{"?FilterList|FilterObj|Breed;Holstein",
                                                         "?FilterList|FilterObj|Tag;A12"}));
    host.close(w);
}

namespace {

// A window that writes its title down as it closes and refuses the close
// while `refuse` is set; `inner`, when given, runs as the window opens (a
// second window called on the same thread).
struct ClosingWindow : WindowManager {
    ClosingWindow(const std::string& title, std::vector<std::string>& log, const bool& refuse,
                  std::function<void()> inner = {})
        : WindowManager(title, title), log(log), refuse(refuse), inner(std::move(inner)) {}
    Level TakeWindowEvent() override {
        if (window.event() == Event::OpenWindow && inner) inner();
        return WindowManager::TakeWindowEvent();
    }
    Level TakeCloseEvent() override { return refuse ? Level::Notify : Level::Benign; }
    Level Kill() override {
        log.push_back(window.title());
        return WindowManager::Kill();
    }
    std::vector<std::string>& log;
    const bool& refuse;
    std::function<void()> inner;
};

}  // namespace

TEST(Window, ClosingOtherThreadsWindowsClosesEachStackTopDownAndStopsAtARefusal) {
    HeadlessHost host;
    std::vector<std::string> log;
    const bool agree = false;
    bool refuse = true;
    host.start([&] {
        ClosingWindow("List", log, agree, [&] { ClosingWindow("Form", log, agree).Run(); }).Run();
    });
    host.start([&] { ClosingWindow("Other", log, refuse).Run(); });
    ASSERT_EQ(host.openCount(), 3u);

    // The caller's own windows are left alone.
    std::optional<bool> closed;
    host.start([&] {
        ClosingWindow mine("Mine", log, agree, [&] { closed = closeOtherWindows(); });
        mine.Run();
    });
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(*closed);
    EXPECT_EQ(log, (std::vector<std::string>{"Form", "List"}));
    EXPECT_TRUE(host.isOpen("Other"));
    EXPECT_TRUE(host.isOpen("Mine"));

    refuse = false;
    closed.reset();
    host.start([&] { closed = closeOtherWindows(); });
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(*closed);
    EXPECT_EQ(log, (std::vector<std::string>{"Form", "List", "Other", "Mine"}));
    EXPECT_EQ(host.openCount(), 0u);
}

namespace {

// A window whose button runs a second window on the same thread, as a tool
// opens its next window from a button and waits for it.
struct OpeningWindow : WindowManager {
    OpeningWindow(std::vector<std::string>& log) : WindowManager("Outer", "Outer"), log(log) {
        open = window.add(ControlType::Button, "?Open", "&Open");
    }
    Level TakeAccepted() override {
        if (window.field() == open) ClosingWindow("Inner", log, refuse).Run();
        return WindowManager::TakeAccepted();
    }
    Level Kill() override {
        log.push_back(window.title());
        return WindowManager::Kill();
    }
    std::vector<std::string>& log;
    const bool refuse = false;
    int open = 0;
};

}  // namespace

// The window under the one on top waits again the moment that one closes,
// before the close meant for it arrives: that is no refusal.
TEST(Window, ClosingOtherThreadsWindowsClosesAWindowOpenedFromAButtonAndTheOneUnderIt) {
    HeadlessHost host;
    std::vector<std::string> log;
    host.start([&] { OpeningWindow(log).Run(); });
    host.press(host.window("Outer"), "?Open");
    ASSERT_TRUE(host.isOpen("Inner"));
    std::optional<bool> closed;
    host.start([&] { closed = closeOtherWindows(); });
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(*closed);
    EXPECT_EQ(log, (std::vector<std::string>{"Inner", "Outer"}));
    EXPECT_EQ(host.openCount(), 0u);
}
