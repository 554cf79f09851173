// The headless host (see HeadlessHost.h).
#include "platform/classlib/HeadlessHost.h"

#include <stdexcept>

#include "platform/classlib/WindowPopup.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/HostPause.h"

namespace classlib {

namespace {

// The user reaches a window only as the screen lets them: an older window of
// a thread waits in its newest window's loop, a thread that waits for
// another program takes nothing, and nothing does while input is held. A
// test acting otherwise would pass where no user could act; it is refused.
void requireInput(const Window& w) {
    // Windows are kept in opening order and the scan does not stop at a match, so the last one
    // found on this thread is its newest. With no window open on the thread, this check lets the
    // action through.
    const Window* newest = nullptr;
    for (const Window* open : Window::openWindows())
        if (open->thread() == w.thread()) newest = open;
    if (newest && newest != &w)
        throw std::logic_error("window \"" + w.title() + "\" takes no input: its thread waits in \"" +
                               newest->title() + "\"");
    // The newest window is still refused while its thread waits for another program, or while
    // input is held.
    if (rt::waitsForProgram(w.thread()))
        throw std::logic_error("window \"" + w.title() + "\" takes no input: its thread waits for a program");
    if (rt::inputHeld()) throw std::logic_error("window \"" + w.title() + "\" takes no input: input is held");
}

}  // namespace

// The current host is read into previous_ before setWindowHost replaces it; the destructor needs
// that pointer to put the old host back.
HeadlessHost::HeadlessHost() : previous_(windowHost()) {
    setWindowHost(this);
    // The clock reads now_ through this object, so time stands still at zero until advance moves
    // it, and the clock has to be taken out before the object ends.
    rt::setClock([this] { return now_; });
}

HeadlessHost::~HeadlessHost() {
    // Windows a test left open are closed, so their procedures end with it.
    for (int round = 0; round < 20 && !Window::openWindows().empty(); ++round) {
        // Works on a copy of the list, since windows may leave it as they close. A procedure may
        // answer a close by opening another window, hence the repeated rounds; the cap of 20 ends
        // the loop if some window never goes.
        for (Window* w : std::vector<Window*>(Window::openWindows())) w->userClose();
        settle();
    }
    // The clock goes first because its function points into this object; after that the earlier
    // host takes over again.
    rt::setClock({});
    setWindowHost(previous_);
}

// Settling before returning means the procedure has already run up to its first wait, so a test
// can look for its window at once.
rt::ThreadId HeadlessHost::start(std::function<void()> procedure) {
    const rt::ThreadId id = rt::start(std::move(procedure));
    settle();
    return id;
}

void HeadlessHost::settle() {
    // Threads run first, so the row check below sees the lists as the procedures left them.
    rt::runUntilIdle();
    // A list asked to be another height, or added after its window opened,
    // learns its rows as a screen shows it; the procedure then takes that.
    for (int round = 0; round < 20 && reportListRows(); ++round) rt::runUntilIdle();
}

// Compares the rows each list should show with what it was last told, and sends a size event where
// the two differ. The result tells settle whether the procedures have something new to handle.
bool HeadlessHost::reportListRows() {
    bool changed = false;
    for (Window* w : std::vector<Window*>(Window::openWindows()))
        for (const Control& c : w->controls()) {
            if (c.type != ControlType::List) continue;
            // A requested height wins, then the height already reported, then the host's default.
            // A list with listRows 8 and visibleRows 12 is reported as 8; one with both at zero
            // gets 12 under the default setting.
            const int rows = c.listRows > 0 ? c.listRows : c.visibleRows > 0 ? c.visibleRows : visibleRows_;
            // Skipping lists that already agree is what lets the loop in settle come to an end.
            if (rows == c.visibleRows) continue;
            w->userSized(c.id, rows);
            changed = true;
        }
    return changed;
}

// Writes visibleRows directly instead of calling userSized, so the procedure gets no size event
// for the starting height, and reportListRows then finds nothing to change.
void HeadlessHost::windowOpened(Window& window) {
    // The lists show their rows as the window opens, before its procedure looks.
    for (Control& c : window.controls())
        if (c.type == ControlType::List) c.visibleRows = c.listRows > 0 ? c.listRows : visibleRows_;
}

// Steps the clock and settles after each step, so work due at an early tick is handled before time
// moves further. The tick has to be above zero for the loop to end.
void HeadlessHost::advance(std::chrono::milliseconds time, std::chrono::milliseconds tick) {
    const auto end = now_ + time;
    while (now_ < end) {
        // The last step is cut short to land exactly on the end: 25 ms with a 10 ms tick stops at
        // 10, 20 and 25.
        now_ = std::min(end, now_ + tick);
        settle();
    }
}

Window& HeadlessHost::top() {
    const auto& open = Window::openWindows();
    // Fails with an exception because a reference cannot stand for "no window"; the other finders
    // do the same.
    if (open.empty()) throw std::logic_error("no window is open");
    return *open.back();
}

Window& HeadlessHost::top(rt::ThreadId thread) {
    const auto& open = Window::openWindows();
    // Walks from the back, so the first match is the thread's newest window.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->thread() == thread) return **it;
    throw std::logic_error("thread " + std::to_string(thread) + " has no open window");
}

Window& HeadlessHost::window(std::string_view title) {
    const auto& open = Window::openWindows();
    // Only the start of the title has to match, and the newest window wins when several do. An
    // empty title matches whichever window was opened last.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->title().starts_with(title)) return **it;
    throw std::logic_error("no open window \"" + std::string(title) + "\"");
}

bool HeadlessHost::isOpen(std::string_view title) const {
    for (const Window* w : Window::openWindows())
        if (w->title().starts_with(title)) return true;
    return false;
}

std::size_t HeadlessHost::openCount() const {
    return Window::openWindows().size();
}

// The user actions share one pattern: check that the screen would allow the input, turn the equate
// into a control id, send the event, then settle so the procedure has handled it on return.
void HeadlessHost::type(Window& w, std::string_view equate, std::string_view text) {
    requireInput(w);
    w.userType(w.control(equate).id, text);
    settle();
}

void HeadlessHost::press(Window& w, std::string_view equate) {
    requireInput(w);
    w.userPress(w.control(equate).id);
    settle();
}

void HeadlessHost::key(Window& w, int key) {
    requireInput(w);
    w.userKey(key);
    settle();
}

void HeadlessHost::keys(Window& w, std::string_view typed) {
    requireInput(w);
    for (char c : typed) {
        w.userKey(Key::ofChar(c));
        // Settles after each character, so the procedure reacts to one key before the next
        // arrives, as with real typing.
        settle();
    }
}

void HeadlessHost::focus(Window& w, std::string_view equate) {
    requireInput(w);
    w.userFocus(w.control(equate).id);
    settle();
}

void HeadlessHost::pick(Window& w, std::string_view equate, int row, int column, int keys) {
    requireInput(w);
    w.userPick(w.control(equate).id, row, column, keys);
    settle();
}

void HeadlessHost::rightClick(Window& w, std::string_view list, int row, int column) {
    requireInput(w);
    w.userRightClick(w.control(list).id, row, column);
    settle();
}

const GraphData& HeadlessHost::graph(Window& w, std::string_view equate) {
    return w.control(equate).graph;
}

void HeadlessHost::graphMenu(Window& w, std::string_view equate, GraphCommand command) {
    requireInput(w);
    // The qualified name matters: an unqualified call would find this class's own graphCommand,
    // which has the same parameters, and skip the library function.
    classlib::graphCommand(w, w.control(equate).id, command);
    settle();
}

void HeadlessHost::doubleClick(Window& w, std::string_view equate, int row, int column) {
    requireInput(w);
    w.userDoubleClick(w.control(equate).id, row, column);
    settle();
}

void HeadlessHost::tab(Window& w, std::string_view sheet, int tab) {
    requireInput(w);
    // A tab is chosen through the same event as a list row, with the tab number in the row's
    // place.
    w.userPick(w.control(sheet).id, tab);
    settle();
}

void HeadlessHost::header(Window& w, std::string_view list, int column) {
    requireInput(w);
    w.userHeader(w.control(list).id, column);
    settle();
}

bool HeadlessHost::drag(Window& w, std::string_view from, int row, int column, std::string_view to) {
    requireInput(w);
    // The result is kept in a variable because settle has to run before returning, so that the
    // procedures have dealt with the drop.
    const bool dropped = w.userDrag(w.control(from).id, row, column, w.control(to).id);
    settle();
    return dropped;
}

void HeadlessHost::scroll(Window& w, std::string_view list, int event) {
    requireInput(w);
    w.userScroll(w.control(list).id, event);
    settle();
}

// Makes no input check, unlike the user actions around it, so a list can also be sized in a window
// that waits behind a newer one.
void HeadlessHost::sizeList(Window& w, std::string_view list, int rows) {
    w.userSized(w.control(list).id, rows);
    settle();
}

void HeadlessHost::close(Window& w) {
    requireInput(w);
    w.userClose();
    settle();
}

std::vector<std::string> HeadlessHost::row(Window& w, std::string_view list, int row) {
    const Control& c = w.control(list);
    std::vector<std::string> cells;
    // Rows and columns count from 1. The number of cells comes from the list's format, so a row
    // has one cell per format column.
    for (int column = 1; column <= static_cast<int>(c.format.columns.size()); ++column)
        cells.push_back(w.cellText(c.id, row, column));
    return cells;
}

std::vector<std::vector<std::string>> HeadlessHost::rows(Window& w, std::string_view list) {
    std::vector<std::vector<std::string>> all;
    const int count = static_cast<int>(w.control(list).rows.size());
    for (int r = 1; r <= count; ++r) all.push_back(row(w, list, r));
    return all;
}

int HeadlessHost::selection(Window& w, std::string_view list) {
    return w.control(list).selection;
}
std::string HeadlessHost::screen(Window& w, std::string_view equate) {
    return w.control(equate).screen;
}
bool HeadlessHost::enabled(Window& w, std::string_view equate) {
    return !w.control(equate).disabled;
}
bool HeadlessHost::visible(Window& w, std::string_view equate) {
    return !w.control(equate).hidden;
}

template <class T>
T HeadlessHost::next(std::deque<T>& script, const std::string& what, T fallback) {
    // The question is noted before the script is looked at, so asked() shows it even when no
    // answer was prepared.
    asked_.push_back(what);
    // Answers are used up oldest first, one per question; once they run out, the fallback stands
    // for a user who cancels.
    if (script.empty()) return fallback;
    T answer = std::move(script.front());
    script.pop_front();
    return answer;
}

int HeadlessHost::popup(Window&, const std::string& menu) {
    // The fallback 0 means that nothing was chosen. A scripted answer is spent even if the item
    // turns out to be disabled.
    const int chosen = next(popups_, "popup: " + menu, 0);
    // A disabled item cannot be chosen: the menu closes with nothing.
    for (const PopupItem& item : parsePopup(menu))
        if (!item.separator && item.number == chosen && item.disabled) return 0;
    return chosen;
}

void HeadlessHost::busyChanged(Window& window, bool busy) {
    busy_.push_back((busy ? "busy: " : "idle: ") + window.title());
}

void HeadlessHost::graphCommand(Window& window, int graph, GraphCommand command) {
    // Indexed by the command's value, so the order of the names has to follow the enum. Printing a
    // graph titled Weights is noted as "graph print: Weights".
    static const char* const names[] = {"copy", "save", "print", "line", "bar", "pareto"};
    const GraphData& data = window[graph].graph;
    done_.push_back(std::string("graph ") + names[static_cast<int>(command)] + ": " + data.title);
    // Only a copy has a further effect, on the clipboard; the other commands are just noted.
    if (command == GraphCommand::Copy) {
        // The graph's data as text, one "label<TAB>value" line a point.
        std::string text;
        for (const auto& [label, value] : data.points)
            text += label + "\t" + rt::Decimal(value).toString() + "\n";
        clipboard_ = text;
    }
}

void HeadlessHost::editCommand(EditCommand command) {
    static const char* const names[] = {"cut", "copy", "paste"};
    // Noted before an entry is looked for, so the command appears in done() even if no control can
    // take it.
    done_.push_back(std::string("edit: ") + names[static_cast<int>(command)]);
    const auto& open = Window::openWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Window& w = **it;
        // A focus of 0 means no control has the cursor, and the exists check keeps the lookup
        // below from asking for a control that is gone.
        if (!w.focus() || !w.exists(w.focus())) continue;
        const Control& c = w[w.focus()];
        if (c.type != ControlType::Entry && c.type != ControlType::Text) continue;
        // Cut and copy take the control's whole text, as no part of it can be marked here.
        if (command != EditCommand::Paste) clipboard_ = c.screen;
        // Cut on a read-only or disabled control therefore only copies. Paste adds at the end:
        // "ab" on screen with "cd" on the clipboard sends "abcd".
        if (command != EditCommand::Copy && !c.readOnly && !c.disabled)
            w.userType(c.id, command == EditCommand::Cut ? std::string() : c.screen + clipboard_);
        settle();
        // Only the first suitable window, counted from the newest, handles the command.
        return;
    }
}

void HeadlessHost::arrangeWindows(Arrangement arrangement) {
    static const char* const names[] = {"tile", "cascade", "arrange icons"};
    done_.push_back(std::string("arrange: ") + names[static_cast<int>(arrangement)]);
}

std::optional<std::string> HeadlessHost::fileDialog(Window&, const FileDialogRequest& request) {
    const char* kind = request.kind == FileDialogRequest::Kind::Save ? "save: " : "open: ";
    // The script holds optionals, so a test can queue an empty answer to cancel one dialog and
    // still answer the next.
    return next(files_, kind + request.title, std::optional<std::string>());
}

std::optional<std::string> HeadlessHost::folderDialog(Window&, const std::string& title, const std::string&) {
    return next(folders_, "folder: " + title, std::optional<std::string>());
}

bool HeadlessHost::printerSetup(Window&, const std::string& title) {
    return next(printers_, "printer: " + title, false);
}

std::optional<FontSpec> HeadlessHost::fontDialog(Window&, const std::string& title, const FontSpec&) {
    return next(fonts_, "font: " + title, std::optional<FontSpec>());
}

}  // namespace classlib
