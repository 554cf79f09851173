// The widgets of one model window, kept in step with the model both ways.
//
// From the model: the widgets are built from the window's controls the first
// time the host syncs after the window opened, laid out automatically
// (prompt/entry grids, a row of buttons, lists and tab pages that stretch),
// and brought up to date on every sync from each control's change counter.
// To the model: what the user does becomes the window's input operations
// (userType, userPress, userKey ...), never a change of a bound variable; the
// procedure sees it as an event on its own logical thread.
//
// Keys the model handles (Tab, Enter, Esc, alert keys, list movement, typed
// keys of lists with locators) go to the model as platform key codes; every
// other key is Qt's (typing in an entry). An entry's changed text reaches the
// model as typed when the cursor leaves it or before a key the model handles.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/classlib/Window.h"
#include "platform/runtime/IniClass.h"

class QAction;
class QKeyEvent;
class QMouseEvent;
class QMainWindow;
class QScrollArea;
class QScrollBar;
class QTableView;
class QTabWidget;
class QTabBar;
class QLabel;
class QLineEdit;
class QMimeData;
class QMenu;
class QMenuBar;
class QToolBar;
class QGridLayout;

namespace qthost {

class QtHost;

// The widget property that names the model control a widget stands for.
inline constexpr const char* kControlProperty = "kovantraControl";
class ListModel;
class GraphView;

// How a model window is shown: the application frame (a window with a menu
// bar: menus, toolbar, status bar around the MDI area), a child window in the
// frame (the first window of a logical thread), a dialog (a window opened
// while its thread already shows one: modal to that thread only), or a window
// of its own when there is no frame.
enum class WindowKind { Frame, Child, Dialog, TopLevel };

class QtWindow : public QObject {
    Q_OBJECT
  public:
    QtWindow(QtHost& host, classlib::Window& window, WindowKind kind);
    ~QtWindow() override;

    classlib::Window& model() { return window_; }
    WindowKind kind() const { return kind_; }
    bool built() const { return top_ != nullptr; }
    // The window as the desktop sees it (frame, MDI subwindow, dialog).
    QWidget* topWidget() const;
    // The widget that holds the controls.
    QWidget* content() const { return content_; }
    QWidget* controlWidget(int id) const;
    // The action of a menu item or toolbar button.
    QAction* controlAction(int id) const;
    QMainWindow* mainWindow() const;
    QMdiArea* mdiArea() const { return mdi_; }
    // The graph control's view (null when the control is no graph).
    GraphView* graphView(int id) const;

    // Builds the widgets the first time, then brings them up to date.
    void sync();
    // A window lower in its thread's stack, or one whose thread waits for a
    // message box, takes no input.
    void setInputEnabled(bool enabled);
    // The frame is closing while this child stays open: it becomes a window of its own.
    void leaveFrame();

    // What a drag from a list cell carries (row and column 1-based): the
    // cell's text, and for this window's drop targets the source and its
    // drag identifiers. Null when the list has no drag identifier.
    QMimeData* dragData(int list, int row, int column) const;

    void setPlacement(const rt::WindowPlacement& placement);
    rt::WindowPlacement placement() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct View {
        QWidget* widget = nullptr;  // what takes focus and input
        QWidget* shown = nullptr;   // what is hidden/shown (widget or its frame)
        QAction* action = nullptr;  // menu items, toolbar buttons
        QMenu* menu = nullptr;      // menus
        ListModel* list = nullptr;  // lists
        QTableView* table = nullptr;
        QScrollBar* scroll = nullptr;  // a list's own scroll bar when its owner scrolls it
        QTabWidget* tabs = nullptr;    // sheets with pages
        QTabBar* tabBar = nullptr;     // sheets whose tabs hold nothing
        GraphView* graph = nullptr;
        int version = -1;
        std::string formatText;
        bool settingWidths = false;  // the host is sizing the columns itself: not the user's drag
        int heightRows = 0;          // the rows a list's least height holds
        std::string icon;            // the icon a toolbar button shows
    };

    void build();
    void buildFrame();
    // The window's menu bar and toolbars, each handed to where it goes.
    void buildBars(QWidget* parent, const std::function<void(QMenuBar*)>& placeMenuBar,
                   const std::function<void(QToolBar*)>& placeToolbar);
    void buildMenus(QMenuBar* bar, int menuBar);
    void buildMenu(QMenu* menu, int parent);
    QToolBar* buildToolbar(int toolbar);
    void buildContainer(QWidget* container, int parent);
    // The controls that stand right of each field of a container (by field).
    std::map<int, std::vector<const classlib::Control*>> companions(
        const std::vector<const classlib::Control*>& order) const;
    QWidget* makeControl(const classlib::Control& c, QWidget* parent);
    QWidget* makeList(const classlib::Control& c, QWidget* parent);
    QWidget* makeSheet(const classlib::Control& c, QWidget* parent);
    // A sheet whose tabs hold no controls (its tabs only choose an order).
    bool isBareSheet(int sheet) const;
    QWidget* makeOption(const classlib::Control& c, QWidget* parent);
    void makeEditInPlace(const classlib::Control& c);
    // A panel or region whose children carry designed positions.
    bool hasDesignedChildren(int parent) const;
    void buildDesigned(QWidget* container, int parent);
    static QRect designedRect(const QWidget& container, const classlib::Control& c);
    void fitToFont(const classlib::Control& c, View& v);
    // Tells the model how many whole rows a list shows now.
    void reportRows(int id);
    void keepCurrentRowInView(QTableView& table, const QSize& oldSize, int id);
    // A graph's popup: copy, save as a picture, print, change its kind.
    void graphMenu(int id, const QPoint& at);
    void watch(QWidget* widget, int id);
    void show();

    void syncControl(classlib::Control& c, View& v);
    void syncList(classlib::Control& c, View& v);
    void syncImage(const classlib::Control& c, QLabel& label);
    void syncSheet(const classlib::Control& c, View& v);
    void syncEditInPlace(classlib::Control& c, View& v);
    void syncFocus();
    void applyPlacement();
    // Keeps the window where the user can reach all of it: a window of its
    // own inside its screen's work area (its controls scroll when they need
    // more room than the screen has), a child inside the frame's work area.
    // A dialog Qt placed is left where it is unless it has grown since.
    void fitInside(bool grown = false);
    // A window inside the frame grows to its controls' least size.
    void growToContent();
    // The window's own properties (minimum size, wallpaper, maximise and
    // re-centre requests) when the model's windowVersion moved on.
    void applyWindowProperties();
    void applyWallpaper();
    // Tells the model where the window stands now.
    void reportPlace();
    std::vector<std::tuple<int, int, int>> structure() const;
    // The list a cell editor edits over.
    int listOfEditInPlace(const classlib::Control& editor) const;
    int tabIndex(const classlib::Control& tab) const;

    // Input.
    bool takeKey(int id, QKeyEvent& event);
    void commitEntry(int id);
    QString widgetText(int id) const;
    void act(const std::function<void()>& input);
    void scrollList(int id, int action);
    // Drag and drop: a drag that may start from a list, a drop a control takes.
    bool dragFromList(int id, QMouseEvent& event);
    bool takesDrop(int id, const QMimeData* data) const;

    QtHost& host_;
    classlib::Window& window_;
    WindowKind kind_;
    QPointer<QWidget> top_;
    QPointer<QWidget> content_;
    QPointer<QMdiSubWindow> sub_;
    QPointer<QMdiArea> mdi_;
    QPointer<QScrollArea> scroll_;  // around the content of a window larger than its screen
    std::map<int, View> views_;
    std::map<int, QLabel*> statusZones_;
    std::vector<std::tuple<int, int, int>> structure_;
    std::string title_;
    int appliedFocus_ = -1;
    bool inputEnabled_ = true;
    bool syncing_ = false;
    bool busyShown_ = false;
    Qt::MouseButton pressedButton_ = Qt::LeftButton;
    Qt::KeyboardModifiers pressedModifiers_;
    std::vector<int> designed_;  // containers laid out at designed positions
    std::optional<rt::WindowPlacement> placement_;
    int windowVersion_ = -1;
    int placeRequestSerial_ = 0;  // the model's last place request carried out
    bool minimumSet_ = false;     // the content carries the model's minimum size
    bool hidden_ = false;         // the model has put the window out of sight
    std::vector<int> sizeEvents_;
    QPoint pressedAt_;  // where the left button went down in a list (a drag starts from there)  // window
                        // events waiting to be posted after a resize
};

}  // namespace qthost
