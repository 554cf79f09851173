// The window model: a window, its controls and their properties, and the
// window's event loop, independent of any toolkit.
//
// A procedure builds a Window, opens it and takes its events one at a time
// with accept(). The window belongs to the logical thread that opened it and
// is modal to that thread only: while a procedure waits in accept() its fiber
// is suspended and other threads run. Events a procedure posts and events a
// host delivers (user input) queue in arrival order; events for a window
// further down its thread's stack wait there until that window runs again.
//
// Hosts (headless for tests, Qt on screen) render the model and feed user
// input through the input operations (userType, userPress, userKey ...). They
// run outside the window's fiber and only change what the user can change:
// screen values, the highlight, the focus; the procedure sees the change as
// an event and takes values into its variables with update().
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classlib/ListFormat.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/LogicalThread.h"

namespace classlib {

enum class ControlType {
    Prompt,
    String,
    Entry,
    Text,
    Button,
    Check,
    Option,
    Radio,
    Spin,
    DropList,
    DropCombo,
    Combo,
    List,
    Sheet,
    Tab,
    Progress,
    Group,
    Panel,
    Region,
    Image,
    Box,
    Line,
    Toolbar,
    MenuBar,
    Menu,
    Item,
    Graph
};

// The control-type code a control reports (the translator and font adapter test these).
int controlTypeCode(ControlType type);

struct FontSpec {
    std::string name;
    int size = 0;
    long colour = -1;
    int style = 0;  // weight 100..900, plus italic/underline/strike bits as the platform gives them
    int charset = 0;
};

// A list's display style: the font its cells show in (an empty name or a
// negative value: the list's own; the font's colour is the text colour), the
// cells' colours as 0x00BBGGRR numbers (-1: the list's own) and, when given,
// the picture the cells are shown through (a style can show dates, times or
// patterned values formatted).
struct ListStyle {
    FontSpec font{"", -1, -1, -1, -1};
    long backColour = -1;
    long selectedTextColour = -1;
    long selectedBackColour = -1;
    std::string picture;
};

// How one list cell is drawn: its display style's font with the list's own
// filled in where the style gives none, and its colours (the row's own
// colours over the style's); -1: the list's own.
struct CellLook {
    int style = 0;  // the cell's display style, 0 when it has none
    FontSpec font;
    long textColour = -1;
    long backColour = -1;
    long selectedTextColour = -1;
    long selectedBackColour = -1;
};

struct ListRow {
    std::vector<std::string> fields;  // plain value texts, by row field (1-based in the format)
};

// A graph: one data series of (label, value) pairs drawn as a line, as bars,
// or as a Pareto chart (bars in falling order with their running share).
enum class GraphKind { Line, Bar, Pareto };
struct GraphData {
    std::string title;
    std::string axisLabel;  // the value axis
    GraphKind kind = GraphKind::Bar;
    std::vector<std::pair<std::string, double>> points;
};
// The bars of a Pareto chart in the order drawn (largest first, ties in
// their given order) and the running share of the total after each, 0..100.
std::vector<std::pair<std::string, double>> paretoOrder(const GraphData& graph);
std::vector<double> paretoShares(const GraphData& graph);

// Keys a list click carries beside the mouse button (Key::ShiftOffset, Key::CtrlOffset).
namespace Click {
inline constexpr int Plain = 0;
inline constexpr int Shift = 256;
inline constexpr int Ctrl = 512;
}  // namespace Click

// Numbered properties (Window::setProperty) that hosts act on.
namespace Prop {
// An image control showing a page file: the page is drawn at this factor of
// the control's width (text such as "1.25"); without it the page fits.
inline constexpr int ImageZoom = 0x7D00;
// "1": the window is a dialog of its own, never a child window of the frame.
inline constexpr int Dialog = 0x7D01;
// How the window's wallpaper is placed: "1" repeats the picture over the
// window (tiled) or puts it once in its middle (centred); with neither the
// picture is stretched over the window.
inline constexpr int WallpaperTiled = 0x7A16;
inline constexpr int WallpaperCentred = 0x7A17;
}  // namespace Prop

// The window itself as a host shows it: place and size in pixels, and
// whether it is maximised (all 0 until a host has shown it).
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false;
};
// A window of `now`'s size put back on the centre `before` had: a
// coordinate that was not positive stays as it is now, none goes below 0.
WindowPlace recentred(const WindowPlace& before, const WindowPlace& now);

struct Control {
    int id = 0;
    std::string equate;  // "?Insert", "?Browse:1"
    ControlType type = ControlType::Prompt;
    int parent = 0;  // a tab's sheet, a radio's option group, a menu item's menu

    std::string text;  // caption
    std::string tip;
    std::string message;  // status-bar text
    std::string icon;
    std::string picture;  // entries, spins, strings
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    bool required = false;
    bool upper = false;     // entry turns typed letters into capitals
    bool password = false;  // entry shows no text
    bool skip = false;      // not reached by Tab
    // Marked changed whenever it gets the cursor, so it is accepted whenever
    // the cursor leaves it, even unchanged (code fields check themselves so).
    bool acceptWhenLeft = false;
    FontSpec font;
    long textColour = -1;  // -1: the default
    long backColour = -1;

    UseBinding use;
    std::string screen;  // what the control holds now: entry text, "1"/"" of a check, an option's value
    std::string trueValue = "1";  // check box
    std::string falseValue = "0";
    std::string value;  // a radio's value in its option group

    // Lists, drop lists, combos.
    std::string formatText;
    ListFormat format;
    std::vector<ListRow> rows;
    int selection = 0;  // 1-based highlighted row (lists), item (drop lists), tab (sheets); 0 none
    int column = 0;     // the column last clicked or edited
    std::vector<std::pair<std::string, std::string>> items;  // drop list: shown text, stored value
    bool mustMatch = false;              // drop combo: typed text must be one of the items
    std::vector<std::string> iconTable;  // icon numbers in rows index this table (1-based)
    int thumb = 0;                       // list scroll position 0..100 as the host reports it
    int lineHeight = 0;                  // list row height in dialog units (0: the font's)
    // A list's height in rows: how many rows it shows at once, as the host
    // reports it (0: not shown yet), and how many the procedure asks it to
    // show (0: as the host lays it out; a host gives no more than its screen holds).
    int visibleRows = 0;
    int listRows = 0;
    // A list's display styles 1, 2 ... (columns with the "Z" flag use them).
    std::vector<ListStyle> styles;

    // Spins and progress bars; entries with a range check.
    long rangeLow = 0;
    long rangeHigh = 100;
    bool rangeChecked = false;  // an entry's accepted value must lie in rangeLow..rangeHigh
    long step = 1;
    long progress = 0;

    // A control that stands right of another one (a look-up button or a
    // code's description beside its field): that control's number, 0 when
    // the host places it by its order. Hosts that lay controls out in rows
    // put it in its field's row.
    int beside = 0;

    // Place and size in dialog units (0: the host lays the control out). In
    // a panel or region whose children carry a size, each child stands where
    // its position says, relative to the container (designed positions).
    int x = 0, y = 0, width = 0, height = 0;

    GraphData graph;  // graph controls

    // Images: the picture file shown, and its natural size in pixels (0 x 0
    // when there is no picture or the file is no picture a host can show).
    std::string imageFile;
    int imageWidth = 0;
    int imageHeight = 0;

    // Keys that press a button while this control has the cursor (key, button):
    // in a spin box the Insert key can act as the window's Insert button.
    std::vector<std::pair<int, int>> keyButtons;

    // Keys reported as alert keys while this control has the cursor.
    std::vector<int> alertKeys;
    // Every typed character is reported as an alert key (lists with locators).
    bool typedKeysAsAlerts = false;
    // The list's owner scrolls it (page-loaded browse): navigation keys are
    // reported as scroll events instead of moving the highlight.
    bool ownerScrolls = false;

    // Drag and drop: a drag from this control reaches a control whose drop
    // identifiers share one of its drag identifiers (compared without case).
    std::vector<std::string> dragIds;
    std::vector<std::string> dropIds;

    int version = 0;  // bumped on every change made through the window
};

// An event as the loop hands it out.
struct WindowEvent {
    int event = Event::None;
    int field = 0;
    int key = 0;
    int column = 0;
};

class WindowHost;

class Window {
  public:
    explicit Window(std::string title = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- building -------------------------------------------------------------
    // Adds a control with the next free positive number; returns the number.
    int add(ControlType type, std::string equate, std::string text = {}, int parent = 0);
    // Adds a control with a number of its own choosing (frame controls are negative).
    int addAt(int id, ControlType type, std::string equate, std::string text = {}, int parent = 0);
    void destroy(int id);
    bool exists(int id) const;
    // The control's number by equate (case-insensitive, "?" optional); 0 when none.
    int find(std::string_view equate) const;
    Control& operator[](int id);
    const Control& operator[](int id) const;
    Control& control(std::string_view equate);
    std::vector<Control>& controls() { return controls_; }
    const std::vector<Control>& controls() const { return controls_; }
    int lastControl() const;

    // ---- properties ----------------------------------------------------------
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setUse(int id, UseBinding use);
    void setFormat(int id, std::string format);  // parses; throws ListFormatError
    void setText(int id, std::string text);
    void hide(int id, bool hidden = true);
    void unhide(int id) { hide(id, false); }
    void disable(int id, bool disabled = true);
    void enable(int id) { disable(id, false); }
    void setReadOnly(int id, bool readOnly = true);
    void setDefaultButton(int id);
    int defaultButton() const { return defaultButton_; }
    void setCancelButton(int id) { cancelButton_ = id; }
    int cancelButton() const { return cancelButton_; }
    void setItems(int id, std::vector<std::pair<std::string, std::string>> items);
    void setRows(int id, std::vector<ListRow> rows);
    void setSelection(int id, int selection);
    void setProgress(int id, long value);
    // An entry whose accepted value must lie in low..high (a number, or a
    // date's day number): one outside it is refused as a value that does not
    // fit the picture (Rejected, the variable unchanged).
    void setRange(int id, long low, long high);
    // Puts a control in the row of `field`, right of it (and of what stands there already).
    void placeBeside(int id, int field);
    // Places a control at a designed position inside its panel or region (dialog units).
    void setPosition(int id, int x, int y, int width, int height);
    void setGraph(int id, GraphData graph);
    void touch(int id);
    // The text a list shows in a cell (row and column 1-based), picture applied.
    std::string cellText(int id, int row, int column) const;
    int cellIcon(int id, int row, int column) const;
    // Sets display style `style` (1, 2 ...) of a list; styles before it that
    // were never set show in the list's own font and colours.
    void setListStyle(int id, int style, ListStyle look);
    // The display style a cell shows in: its row's style number (a "Z"
    // column), else its column's ("Z(n)"); 0 when none or not one of the list's.
    int cellStyle(int id, int row, int column) const;
    CellLook cellLook(int id, int row, int column) const;

    // Shows a picture file in an image control and learns its natural size.
    // The name may come from data: only an existing regular file is taken;
    // anything else leaves the control without a picture (width 0).
    // False when no picture was taken.
    bool setImage(int id, std::string file);
    // A key pressed while `id` has the cursor presses `button` instead.
    void mapKey(int id, int key, int button);
    // Numbered window properties (of the window, or of a control) that the
    // platform gives a meaning of its own (wallpaper, print settings ...):
    // kept for the hosts, which act on those they know and ignore the rest.
    // A property of the window itself (id 0) moves windowVersion() on.
    void setProperty(int number, std::string value, int id = 0);
    std::string property(int number, int id = 0) const;

    // Drag and drop identifiers of a control (replacing those it had).
    void setDragIds(int id, std::vector<std::string> ids);
    void setDropIds(int id, std::vector<std::string> ids);
    // On a Dragged or Dropped event: the identifier the drag matched.
    const std::string& dragId() const { return dragId_; }
    // On Dragged the procedure sets what is dragged; on Dropped the target reads it.
    void setDropText(std::string text) { dropText_ = std::move(text); }
    const std::string& dropText() const { return dropText_; }

    // Keys reported as alert keys whatever control has the cursor.
    void addAlert(int key);
    void removeAlert(int key);
    bool isAlert(int key) const;

    // The busy cursor, counted: shown from the first setBusy(true) until as
    // many setBusy(false) have come (never below zero).
    void setBusy(bool busy);
    bool busy() const { return busy_ > 0; }

    // ---- the window itself -------------------------------------------------------
    // Hosts act on these whenever windowVersion() moved on.
    // A centred window opens in the middle of where it is shown (the frame's
    // work area, else the screen).
    void setCentred(bool centred = true);
    bool centred() const { return centred_; }
    // Out of sight while it waits, and back (a report's progress window
    // while the report's preview shows).
    void setWindowHidden(bool hidden = true);
    bool windowHidden() const { return windowHidden_; }
    // The smallest size the user can give the window, in dialog units (0: no limit).
    void setMinimumSize(int width, int height);
    int minimumWidth() const { return minimumWidth_; }
    int minimumHeight() const { return minimumHeight_; }
    // Where the host shows the window: hosts report it as it changes.
    const WindowPlace& place() const { return place_; }
    void hostPlaced(const WindowPlace& place) { place_ = place; }
    // Asks the host to maximise the window, or to re-centre it on the centre
    // `before` had once the window has its new size (see recentred); the
    // newest request stands.
    enum class PlaceRequest { None, Maximize, Recentre };
    void maximize();
    void recentre(const WindowPlace& before);
    PlaceRequest placeRequest() const { return placeRequest_; }
    int placeRequestSerial() const { return placeRequestSerial_; }  // a host acts on each request once
    const WindowPlace& recentreFrom() const { return recentreFrom_; }
    int windowVersion() const { return windowVersion_; }

    // Timer in hundredths of a second (0 stops it).
    void setTimer(std::uint32_t hundredths);
    std::uint32_t timer() const { return timerInterval_; }

    // ---- run-time operations -------------------------------------------------
    // Shows the bound variables in their controls (0: every control).
    void display(int id = 0);
    // Takes control values into their bound variables (0: every control).
    // False when a screen value is no value of its picture (that control is skipped).
    bool update(int id = 0);
    // Gives a control the cursor (a list optionally at a row); the control gets Selected.
    void select(int id, int row = 0);
    // Sets a control's variable and shows it.
    void change(int id, std::string_view value);
    // Queues an event behind those already waiting (field 0: a window event).
    void post(int event, int field = 0, int key = 0);
    // Clears the key code the current event carries.
    void clearKeyCode() { current_.key = 0; }

    int focus() const { return focus_; }
    // How often code moved the cursor with select() (a field refusing its value does).
    int selectCount() const { return selects_; }

    // ---- the loop ----------------------------------------------------------------
    void open();
    bool isOpen() const { return open_; }
    // Waits for the next event (suspending the thread's fiber); false once the window is closed.
    bool accept();
    // True while the window's thread waits in accept() for this window's next
    // event: everything posted to it so far has been handled.
    bool waitingForEvent() const { return waiting_; }
    void close();
    const WindowEvent& current() const { return current_; }
    int event() const { return current_.event; }
    int field() const { return current_.field; }
    int keyCode() const { return current_.key; }
    rt::ThreadId thread() const { return thread_; }
    std::uint64_t serial() const { return serial_; }

    // ---- user input (hosts call these from outside the window's thread) -----
    void userType(int id, std::string_view text);  // types into an entry and accepts it
    void userPress(int id);                        // presses a button, toggles a check, picks a radio
    void userKey(int key);   // a key pressed where the cursor is (Up/Down step a spin box)
    void userFocus(int id);  // the user moves the cursor to a control
    // Clicks a list row (with Click::Shift / Click::Ctrl held), a drop-list item or a tab.
    void userPick(int id, int row, int column = 0, int keys = Click::Plain);
    // A right click on a list row (0: below the rows): the row is highlighted
    // and the procedure gets the MouseRight key (an alert key opens its popup).
    void userRightClick(int id, int row, int column = 0);
    void userDoubleClick(int id, int row, int column = 0);  // double-clicks a list row
    void userHeader(int id, int column);                    // clicks a list column heading
    void userScroll(int id, int event);                     // a scroll-bar movement
    // The host shows a list `rows` rows tall: when that changed, the list gets Sized.
    void userSized(int id, int rows);
    void userClose();                            // the window's close box
    void userTypeChars(std::string_view chars);  // characters typed at the cursor, one key each
    // Drags a list cell (row and column 1-based) onto another control: the
    // source gets Dragged (its procedure sets the drop text), then the target
    // gets Dropped. False, and nothing happens, when no identifier matches.
    bool userDrag(int from, int row, int column, int to);

    // The windows of the calling thread, newest last.
    static std::vector<Window*> threadWindows();
    // Every open window of every thread, oldest first.
    static const std::vector<Window*>& openWindows();
    // The calling thread is told (a runtime event of kind kWindowsChanged)
    // whenever a window closes or its thread comes back to wait for its
    // next event, until it stops watching.
    static void watchWindows(bool watch);
    static constexpr int kWindowsChanged = 7002;

  private:
    friend struct WindowRouting;
    void deliver(WindowEvent event);
    void prepare(WindowEvent& event);
    void moveFocus(int direction);
    std::vector<int> tabOrder() const;
    void listMove(Control& list, int key);
    void spinStep(Control& spin, int direction);
    Control* findControl(int id);

    std::string title_;
    std::vector<Control> controls_;
    int nextId_ = 1;
    int focus_ = 0;
    int defaultButton_ = 0;
    int cancelButton_ = 0;
    int selects_ = 0;
    bool focusAccepted_ = false;  // the control with the cursor was accepted since it got it
    int busy_ = 0;
    bool centred_ = false;
    bool windowHidden_ = false;
    int minimumWidth_ = 0, minimumHeight_ = 0;
    WindowPlace place_;
    PlaceRequest placeRequest_ = PlaceRequest::None;
    int placeRequestSerial_ = 0;
    WindowPlace recentreFrom_;
    int windowVersion_ = 0;
    std::vector<int> alerts_;
    std::map<std::pair<int, int>, std::string> properties_;  // (control, number) -> value
    std::uint32_t timerInterval_ = 0;
    rt::TimerId timerId_ = 0;
    bool open_ = false;
    bool waiting_ = false;
    bool timerPending_ = false;
    rt::ThreadId thread_ = rt::kNoThread;
    std::uint64_t serial_ = 0;
    std::deque<WindowEvent> pending_;
    WindowEvent current_;
    std::deque<std::string> drags_;  // the identifiers of drags whose Dropped is still to come
    std::string dragId_;
    std::string dropText_;
};

}  // namespace classlib
