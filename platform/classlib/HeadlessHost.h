// The headless host: runs window procedures without a screen, for tests.
//
// A test starts a procedure on a logical thread, then acts as the user does:
// finds controls by equate, types into entries, presses keys and buttons,
// picks rows and tabs, and reads what the windows show. Every action runs
// the scheduler until no thread can go on, so when an action returns the
// procedures have handled it. Popups and dialogs are answered from a script
// the test gives beforehand; what they were asked is recorded. Message boxes
// go through the runtime's message host (its scripted host answers those).
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/WindowHost.h"

namespace classlib {

class HeadlessHost : public WindowHost {
  public:
    // Installs itself as the window host (and a clock the test moves); the
    // previous host and the steady clock come back on destruction, after every
    // window still open has been closed.
    HeadlessHost();
    ~HeadlessHost() override;

    // Starts a procedure on a new logical thread and lets it run until it waits.
    rt::ThreadId start(std::function<void()> procedure);
    // Runs every thread until none can go on.
    void settle();
    // Moves the clock on and delivers the timers that fall due, one tick at a time.
    void advance(std::chrono::milliseconds time,
                 std::chrono::milliseconds tick = std::chrono::milliseconds(10));

    // ---- finding windows -------------------------------------------------------
    // The newest open window (of one thread, or of any).
    Window& top();
    Window& top(rt::ThreadId thread);
    // The newest open window whose title starts with `title`.
    Window& window(std::string_view title);
    bool isOpen(std::string_view title) const;
    std::size_t openCount() const;

    // ---- acting as the user ----------------------------------------------------
    void type(Window& w, std::string_view equate, std::string_view text);
    void press(Window& w, std::string_view equate);
    void key(Window& w, int key);
    void keys(Window& w, std::string_view typed);  // one key per character
    void focus(Window& w, std::string_view equate);
    // Clicks a list row; `keys` holds Click::Shift and/or Click::Ctrl.
    void pick(Window& w, std::string_view equate, int row, int column = 0, int keys = Click::Plain);
    void rightClick(Window& w, std::string_view list, int row, int column = 0);
    void doubleClick(Window& w, std::string_view equate, int row, int column = 0);
    void tab(Window& w, std::string_view sheet, int tab);
    void header(Window& w, std::string_view list, int column);
    void scroll(Window& w, std::string_view list, int event);
    // Drags a list cell onto another control; false when their identifiers do not match.
    bool drag(Window& w, std::string_view from, int row, int column, std::string_view to);
    void close(Window& w);
    // The user makes a list `rows` rows tall (sizing its window): the list gets Sized.
    void sizeList(Window& w, std::string_view list, int rows);

    // ---- the screen --------------------------------------------------------------
    // How many rows a list shows, as a screen reports it: every list shows
    // this many (12 unless a test sets another) from when its window opens,
    // a list asked to be a number of rows tall (listRows) that many.
    void setVisibleRows(int rows) { visibleRows_ = rows; }

    // ---- reading ---------------------------------------------------------------
    // The cells of a list row as shown (pictures applied).
    std::vector<std::string> row(Window& w, std::string_view list, int row);
    std::vector<std::vector<std::string>> rows(Window& w, std::string_view list);
    int selection(Window& w, std::string_view list);
    std::string screen(Window& w, std::string_view equate);
    bool enabled(Window& w, std::string_view equate);
    bool visible(Window& w, std::string_view equate);
    // What a graph shows now.
    const GraphData& graph(Window& w, std::string_view equate);
    // Chooses an item of a graph's popup, as the user does on screen.
    void graphMenu(Window& w, std::string_view equate, GraphCommand command);
    // Busy cursor changes in order ("busy: <title>", "idle: <title>").
    const std::vector<std::string>& busyLog() const { return busy_; }
    // The clipboard's text (the Edit menu and graph copies put theirs here).
    const std::string& clipboard() const { return clipboard_; }
    // Edit menu commands, window arrangements and graph commands carried out,
    // in order ("edit: copy", "arrange: tile", "graph copy: Weights" ...).
    const std::vector<std::string>& done() const { return done_; }
    const std::string& language() const { return language_; }

    // ---- scripted answers ------------------------------------------------------
    void answerPopup(int item) { popups_.push_back(item); }
    void answerFile(std::optional<std::string> name) { files_.push_back(std::move(name)); }
    void answerFolder(std::optional<std::string> name) { folders_.push_back(std::move(name)); }
    void answerPrinter(bool ok) { printers_.push_back(ok); }
    void answerFont(std::optional<FontSpec> font) { fonts_.push_back(std::move(font)); }
    // What was asked, in order ("popup: Tag|Tag All", "open: Select the photo" ...).
    const std::vector<std::string>& asked() const { return asked_; }

    // WindowHost
    void windowOpened(Window& window) override;
    int popup(Window& window, const std::string& menu) override;
    std::optional<std::string> fileDialog(Window& window, const FileDialogRequest& request) override;
    std::optional<std::string> folderDialog(Window& window, const std::string& title,
                                            const std::string& startFolder) override;
    bool printerSetup(Window& window, const std::string& title) override;
    std::optional<FontSpec> fontDialog(Window& window, const std::string& title,
                                       const FontSpec& initial) override;
    void busyChanged(Window& window, bool busy) override;
    void graphCommand(Window& window, int graph, GraphCommand command) override;
    // Acts on the entry with the cursor in the newest window that has one.
    void editCommand(EditCommand command) override;
    void arrangeWindows(Arrangement arrangement) override;
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    std::string clipboardText() override { return clipboard_; }
    void setLanguage(const std::string& code) override { language_ = code; }

  private:
    template <class T>
    T next(std::deque<T>& script, const std::string& what, T fallback);

    WindowHost* previous_ = nullptr;
    std::chrono::milliseconds now_{0};
    std::deque<int> popups_;
    std::deque<std::optional<std::string>> files_;
    std::deque<std::optional<std::string>> folders_;
    std::deque<bool> printers_;
    std::deque<std::optional<FontSpec>> fonts_;
    std::vector<std::string> asked_;
    std::vector<std::string> busy_;
    std::vector<std::string> done_;
    std::string clipboard_;
    std::string language_;
    int visibleRows_ = 12;
    // Reports each list's rows as the screen would: true when one changed.
    bool reportListRows();
};

}  // namespace classlib
