// The widgets of one model window (see QtWindow.h): building the window, its
// frame, menus and toolbars, showing it, and its placement. Its controls are
// made in QtWindowControls.cpp, kept in step in QtWindowSync.cpp.
#include "platform/qt/QtWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/qt/KeyCodes.h"
#include "platform/qt/ListModel.h"
#include "platform/qt/QtGraph.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtLook.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowParts.h"
#include "platform/report/PageFile.h"
#include "platform/report/output/PageRenderer.h"

namespace qthost {

QtWindow::QtWindow(QtHost& host, classlib::Window& window, WindowKind kind)
    : host_(host), window_(window), kind_(kind) {}

QtWindow::~QtWindow() {
    if (sub_) {
        if (mdi_) mdi_->removeSubWindow(sub_);
        sub_->deleteLater();
    }
    if (top_ && top_ != sub_) {
        top_->hide();
        top_->deleteLater();
    }
}

QWidget* QtWindow::topWidget() const {
    return sub_ ? static_cast<QWidget*>(sub_) : top_.data();
}

QMainWindow* QtWindow::mainWindow() const {
    return kind_ == WindowKind::Frame ? qobject_cast<QMainWindow*>(top_) : nullptr;
}

QWidget* QtWindow::controlWidget(int id) const {
    auto it = views_.find(id);
    return it == views_.end() ? nullptr : it->second.widget;
}

GraphView* QtWindow::graphView(int id) const {
    auto it = views_.find(id);
    return it == views_.end() ? nullptr : it->second.graph;
}

QAction* QtWindow::controlAction(int id) const {
    auto it = views_.find(id);
    return it == views_.end() ? nullptr : it->second.action;
}

// ---- building ---------------------------------------------------------------

std::vector<std::tuple<int, int, int>> QtWindow::structure() const {
    std::vector<std::tuple<int, int, int>> s;
    for (const Control& c : window_.controls()) s.emplace_back(c.id, static_cast<int>(c.type), c.parent);
    std::sort(s.begin(), s.end());
    return s;
}

void QtWindow::watch(QWidget* widget, int id) {
    widget->setProperty(kControlProperty, id);
    widget->installEventFilter(this);
}

void QtWindow::build() {
    structure_ = structure();
    views_.clear();
    statusZones_.clear();
    appliedFocus_ = -1;
    if (kind_ == WindowKind::Frame) {
        buildFrame();
        return;
    }
    QWidget* old = content_;
    auto* content = new QWidget;
    content_ = content;
    auto* outer = new QVBoxLayout(content);
    buildBars(
        content, [outer](QMenuBar* bar) { outer->setMenuBar(bar); },
        [outer](QToolBar* bar) { outer->addWidget(bar); });
    auto* body = new QWidget(content);
    body->setObjectName("body");
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body, 1);
    buildContainer(body, 0);
    for (const Control& c : window_.controls())
        if (isEditInPlace(window_, c)) makeEditInPlace(c);

    if (kind_ == WindowKind::Child && !host_.mdiArea()) kind_ = WindowKind::TopLevel;
    if (!top_) {
        switch (kind_) {
            case WindowKind::Child: {
                mdi_ = host_.mdiArea();
                sub_ = mdi_->addSubWindow(content);
                sub_->setAttribute(Qt::WA_DeleteOnClose, false);
                sub_->installEventFilter(this);
                top_ = sub_;
                break;
            }
            case WindowKind::Dialog:
            case WindowKind::TopLevel: {
                QWidget* parent = kind_ == WindowKind::Dialog ? host_.dialogParent(window_) : nullptr;
                QWidget* top = kind_ == WindowKind::Dialog ? static_cast<QWidget*>(new QDialog(parent))
                                                           : new QWidget(nullptr, Qt::Window);
                auto* layout = new QVBoxLayout(top);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(content);
                top->installEventFilter(this);
                top_ = top;
                break;
            }
            case WindowKind::Frame:
                break;
        }
        show();
    } else if (sub_) {
        sub_->setWidget(content);
    } else if (scroll_) {
        scroll_->takeWidget();  // the old content goes below, once its events are done
        scroll_->setWidget(content);
    } else {
        top_->layout()->addWidget(content);
    }
    if (old) old->deleteLater();
}

void QtWindow::leaveFrame() {
    if (kind_ != WindowKind::Child) return;
    kind_ = WindowKind::TopLevel;
    if (!sub_ || !content_) return;
    const QRect place = sub_->geometry();
    content_->setParent(nullptr);
    if (mdi_) mdi_->removeSubWindow(sub_);
    sub_->deleteLater();
    sub_ = nullptr;
    auto* top = new QWidget(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    top->installEventFilter(this);
    top->setWindowTitle(toQt(window_.title()));
    top->resize(place.size());
    top_ = top;
    top->show();
}

void QtWindow::show() {
    if (placement_) applyPlacement();
    QWidget* top = topWidget();
    if (!placement_) {
        top->adjustSize();
        fitInside();
        // A centred child opens in the middle of the frame's work area.
        if (sub_ && mdi_ && window_.centred()) {
            const QSize room = mdi_->viewport()->size();
            sub_->move(std::max(0, (room.width() - sub_->width()) / 2),
                       std::max(0, (room.height() - sub_->height()) / 2));
        }
        // A window of its own with no place stored opens in the middle of the
        // screen; the frame takes most of it.
        const QScreen* screen = top->isWindow() ? top->screen() : nullptr;
        if (screen && kind_ != WindowKind::Dialog) {
            const QRect area = screen->availableGeometry();
            if (kind_ == WindowKind::Frame)
                top->resize(std::min(area.width() * 9 / 10, 1280), std::min(area.height() * 9 / 10, 900));
            top->move(area.center() - QPoint(top->width() / 2, top->height() / 2));
        }
    }
    top->show();
    // The window system's frame is known only once the window is shown: fit
    // again with it.
    if (top->isWindow() && kind_ != WindowKind::Frame) fitInside();
    top->raise();
    top->activateWindow();
    reportPlace();
    if (sub_ && mdi_) mdi_->setActiveSubWindow(sub_);
    // Shown, the window is laid out once Qt's loop has had its turn; only
    // then do its lists know their widths, and nothing may sync it again
    // until the user acts: grow then.
    if (sub_)
        QTimer::singleShot(0, sub_, [self = QPointer<QtWindow>(this)] {
            if (self) self->growToContent();
        });
    // A window system without a window manager may not have mapped the window
    // yet; ask once more when it has had a moment.
    if (top->isWindow())
        QTimer::singleShot(50, top, [top] {
            if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
        });
}

void QtWindow::buildFrame() {
    auto* frame = qobject_cast<QMainWindow*>(top_);
    const bool first = frame == nullptr;
    if (first) {
        frame = new QMainWindow;
        frame->installEventFilter(this);
        top_ = frame;
        auto* mdi = new QMdiArea(frame);
        mdi->setViewMode(QMdiArea::SubWindowView);
        mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        frame->setCentralWidget(mdi);
        mdi_ = mdi;
    }
    for (QToolBar* bar : frame->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        frame->removeToolBar(bar);
        bar->deleteLater();
    }
    buildBars(
        frame, [frame](QMenuBar* bar) { frame->setMenuBar(bar); },
        [frame](QToolBar* bar) { frame->addToolBar(bar); });
    // Status bar zones: the frame's "?Status:n" texts, in zone order.
    QStatusBar* status = frame->statusBar();
    for (QLabel* zone : status->findChildren<QLabel*>()) {
        status->removeWidget(zone);
        zone->deleteLater();
    }
    std::map<int, const Control*> zones;
    for (const Control& c : window_.controls()) {
        const std::string prefix = "?Status:";
        if (c.equate.size() > prefix.size() && rt::equalNoCase(c.equate.substr(0, prefix.size()), prefix))
            zones[std::atoi(c.equate.c_str() + prefix.size())] = &c;
    }
    for (auto [zone, c] : zones) {
        auto* label = new QLabel(status);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(zone <= 1 ? 200 : 160);
        status->addPermanentWidget(label, zone <= 1 ? 1 : 0);
        statusZones_[c->id] = label;
        views_[c->id].widget = label;
        views_[c->id].shown = label;
    }
    applyWallpaper();
    if (first) {
        mdi_->viewport()->installEventFilter(this);  // the wallpaper follows the area's size
        show();
    }
}

void QtWindow::buildBars(QWidget* parent, const std::function<void(QMenuBar*)>& placeMenuBar,
                         const std::function<void(QToolBar*)>& placeToolbar) {
    for (const Control& c : window_.controls()) {
        if (c.parent) continue;
        if (c.type == ControlType::MenuBar) {
            auto* bar = new QMenuBar(parent);
            buildMenus(bar, c.id);
            placeMenuBar(bar);
        } else if (c.type == ControlType::Toolbar) {
            placeToolbar(buildToolbar(c.id));
        }
    }
}

void QtWindow::buildMenus(QMenuBar* bar, int menuBar) {
    for (const Control& c : window_.controls()) {
        if (c.parent != menuBar) continue;
        if (c.type == ControlType::Menu) {
            QMenu* menu = bar->addMenu(toQt(c.text));
            views_[c.id].menu = menu;
            views_[c.id].action = menu->menuAction();
            buildMenu(menu, c.id);
        } else if (c.type == ControlType::Item) {
            QAction* action = bar->addAction(toQt(c.text));
            views_[c.id].action = action;
            const int id = c.id;
            connect(action, &QAction::triggered, this, [this, id] { act([&] { window_.userPress(id); }); });
        }
    }
}

void QtWindow::buildMenu(QMenu* menu, int parent) {
    for (const Control& c : window_.controls()) {
        if (c.parent != parent) continue;
        const int id = c.id;
        if (c.type == ControlType::Menu) {
            QMenu* sub = menu->addMenu(toQt(c.text));
            views_[id].menu = sub;
            views_[id].action = sub->menuAction();
            buildMenu(sub, id);
        } else if (c.type == ControlType::Item) {
            if (c.text.empty() || c.text == "-") {
                views_[id].action = menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(toQt(c.text));
            action->setCheckable(c.use.bound());
            views_[id].action = action;
            connect(action, &QAction::triggered, this, [this, id] { act([&] { window_.userPress(id); }); });
        }
    }
}

QToolBar* QtWindow::buildToolbar(int toolbar) {
    auto* bar = new QToolBar;
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    // Icons with their tips; a button with no icon shows its text instead.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Control& c : window_.controls()) {
        if (c.parent != toolbar) continue;
        const int id = c.id;
        if (c.type == ControlType::Button || c.type == ControlType::Item) {
            // A button without a caption or an icon of its own shows its tip.
            const QIcon icon = iconFor(c.icon);
            const std::string& text = c.text.empty() && icon.isNull() ? c.tip : c.text;
            QAction* action = bar->addAction(toQt(text));
            if (!icon.isNull()) action->setIcon(icon);
            // Without a tip of its own the tip is the button's text, in the window's language.
            if (!c.tip.empty()) action->setToolTip(toQt(c.tip));
            views_[id].action = action;
            views_[id].icon = c.icon;
            connect(action, &QAction::triggered, this, [this, id] { act([&] { window_.userPress(id); }); });
        } else if (c.type == ControlType::Menu) {
            // A popup button: its items drop down from it.
            auto* button = new QToolButton(bar);
            auto* menu = new QMenu(button);
            const QIcon icon = iconFor(c.icon);
            button->setText(toQt(c.text.empty() ? c.tip : c.text));
            button->setIcon(icon);
            button->setToolTip(toQt(c.tip.empty() ? c.text : c.tip));
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
            button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
            views_[id].action = bar->addWidget(button);
            views_[id].menu = menu;
            buildMenu(menu, id);
        } else if (c.type == ControlType::Line || c.type == ControlType::Box) {
            views_[id].action = bar->addSeparator();
        }
    }
    return bar;
}
// ---- placement ----------------------------------------------------------------------

void QtWindow::setPlacement(const rt::WindowPlacement& placement) {
    placement_ = placement;
    if (built()) applyPlacement();
}

void QtWindow::applyPlacement() {
    QWidget* top = topWidget();
    if (!top || !placement_) return;
    const rt::WindowPlacement& p = *placement_;
    if (p.width > 0 && p.height > 0) {
        // A place kept while the window needed less room (its texts in the
        // other language, a smaller font) never squeezes its controls: a
        // frame's child is not held to its content's least size by Qt.
        top->resize(QSize(p.width, p.height).expandedTo(top->minimumSizeHint()));
        top->move(p.x, p.y);
        // A place stored on a larger screen, or on one no longer there.
        fitInside();
    }
    if (p.maximized) top->showMaximized();
}

void QtWindow::fitInside(bool grown) {
    QWidget* top = topWidget();
    if (!top || top->isMaximized()) return;
    // A child wider or taller than the frame's work area would open with
    // part of it out of reach.
    if (sub_ && mdi_) {
        const QSize room = mdi_->viewport()->size();
        if (room.isValid() && !room.isEmpty()) {
            sub_->resize(std::min(sub_->width(), room.width()), std::min(sub_->height(), room.height()));
            const int x = std::clamp(sub_->x(), 0, std::max(0, room.width() - sub_->width()));
            const int y = std::clamp(sub_->y(), 0, std::max(0, room.height() - sub_->height()));
            sub_->move(x, y);
        }
        return;
    }
    if (!top->isWindow()) return;
    // The screen the window stands on; a place on no screen goes to the window's own.
    QScreen* screen = QGuiApplication::screenAt(top->geometry().center());
    if (!screen) screen = top->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize decoration = top->frameGeometry().size() - top->geometry().size();
    const QSize room = area.size() - decoration;
    if (top->width() > room.width() || top->height() > room.height()) {
        // The controls need more room than the screen has: they scroll
        // inside a window that fits.
        if (!scroll_ && content_ && kind_ != WindowKind::Frame && top->layout()) {
            auto* scroll = new QScrollArea(top);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            top->layout()->removeWidget(content_);
            scroll->setWidget(content_);
            top->layout()->addWidget(scroll);
            scroll_ = scroll;
            // The window's least size came from the content's; it goes now,
            // before the resize that it would refuse.
            top->layout()->activate();
        }
        top->resize(top->size().boundedTo(room));
    }
    // A dialog opened without a place is put over its parent by Qt, inside the screen.
    if (kind_ == WindowKind::Dialog && !placement_ && !grown) return;
    const QRect frame = top->frameGeometry();
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.x() || y != frame.y()) top->move(x, y);
}

void QtWindow::reportPlace() {
    const rt::WindowPlacement p = placement();
    window_.hostPlaced({p.x, p.y, p.width, p.height, p.maximized});
}

void QtWindow::applyWindowProperties() {
    QWidget* top = topWidget();
    if (!top || !content_) {
        applyWallpaper();
        return;
    }
    if (window_.windowHidden() != hidden_) {
        hidden_ = window_.windowHidden();
        top->setVisible(!hidden_);
    }
    // The minimum size is in the window's dialog units, so it follows the
    // font; it never lets the window be smaller than its controls need.
    const bool wanted = window_.minimumWidth() > 0 || window_.minimumHeight() > 0;
    if (wanted || minimumSet_) {
        QSize least(0, 0);
        if (wanted) {
            least = dialogUnits(*content_, window_.minimumWidth(), window_.minimumHeight());
            if (content_->layout()) least = least.expandedTo(content_->layout()->minimumSize());
        }
        content_->setMinimumSize(least);
        minimumSet_ = wanted;
    }
    applyWallpaper();
    const bool requested = window_.placeRequestSerial() != placeRequestSerial_;
    placeRequestSerial_ = window_.placeRequestSerial();
    switch (requested ? window_.placeRequest() : classlib::Window::PlaceRequest::None) {
        case classlib::Window::PlaceRequest::Maximize:
            if (!top->isMaximized()) top->showMaximized();
            break;
        case classlib::Window::PlaceRequest::Recentre: {
            // The window takes the size its controls now need, then stands on
            // its old centre.
            top->adjustSize();
            const rt::WindowPlacement now = placement();
            const classlib::WindowPlace place =
                classlib::recentred(window_.recentreFrom(), {now.x, now.y, now.width, now.height, false});
            top->move(place.x, place.y);
            break;
        }
        case classlib::Window::PlaceRequest::None:
            break;
    }
    reportPlace();
}

// The frame's wallpaper over its work area: tiled, centred once, or
// stretched over the area, as the window's placement properties say.
void QtWindow::applyWallpaper() {
    const int wallpaper = window_.find("?Wallpaper");
    if (!wallpaper || !mdi_ || kind_ != WindowKind::Frame) return;
    const Control& c = window_[wallpaper];
    const QPixmap image(toQt(c.imageFile.empty() ? c.text : c.imageFile));
    if (image.isNull()) return;
    if (window_.property(classlib::Prop::WallpaperTiled) == "1") {
        mdi_->setBackground(QBrush(image));
        return;
    }
    const QSize area = mdi_->viewport()->size();
    if (area.isEmpty()) return;
    QPixmap drawn(area);
    drawn.fill(mdi_->palette().color(QPalette::Dark));
    QPainter painter(&drawn);
    if (window_.property(classlib::Prop::WallpaperCentred) == "1")
        painter.drawPixmap((area.width() - image.width()) / 2, (area.height() - image.height()) / 2, image);
    else
        painter.drawPixmap(QRect(QPoint(0, 0), area), image);
    painter.end();
    mdi_->setBackground(QBrush(drawn));
}

rt::WindowPlacement QtWindow::placement() const {
    rt::WindowPlacement p;
    if (QWidget* top = topWidget()) {
        const QRect frame = top->isMaximized() ? top->normalGeometry() : top->geometry();
        const QPoint at = top->isWindow() ? top->pos() : frame.topLeft();
        p.x = at.x();
        p.y = at.y();
        p.width = frame.width();
        p.height = frame.height();
        p.maximized = top->isMaximized();
    } else if (placement_) {
        p = *placement_;
    }
    return p;
}

}  // namespace qthost
