// The widgets of one model window (see QtWindow.h).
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
#include "platform/report/PageFile.h"
#include "platform/report/output/PageRenderer.h"

namespace qthost {

using classlib::Control;
using classlib::ControlType;
namespace Key = classlib::Key;
namespace Event = classlib::Event;

namespace {

constexpr int kVisibleListRows = 12;

bool isMenuPart(ControlType t) {
    return t == ControlType::MenuBar || t == ControlType::Menu || t == ControlType::Item;
}

bool isEditInPlace(const Control& c) {
    return c.type == ControlType::Entry && rt::equalNoCase(c.equate, "?EditInPlace");
}

// A spin box whose steps (arrow keys, its arrow buttons, the wheel) are the
// model's: the window steps the value within its range and the procedure
// sees the new selection; the box only shows what the model holds.
class ModelSpinBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;
    std::function<void(int)> onStep;
    void stepBy(int steps) override {
        if (onStep)
            onStep(steps);
        else
            QSpinBox::stepBy(steps);
    }
};

// A size in dialog units as pixels of the widget's font (x: a quarter of the
// average character width, y: an eighth of the line height).
QSize dialogUnits(const QWidget& widget, int width, int height) {
    const QFontMetrics metrics(widget.font());
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

// A page file drawn for a view of `view` pixels: at `zoom` times the view's
// width, or fitted into the view when no zoom is given. A page taller than
// the view is scrolled by `scroll` (0 shows its top, 255 its bottom).
QPixmap pagePicture(const report::Page& page, QSize view, double zoom, int scroll = 0) {
    const double aspect = page.size.width > 0 && page.size.height > 0
                              ? static_cast<double>(page.size.height) / page.size.width
                              : 297.0 / 210.0;
    QSizeF drawn;
    if (zoom > 0)
        drawn = QSizeF(view.width() * zoom, view.width() * zoom * aspect);
    else if (view.height() < view.width() * aspect)
        drawn = QSizeF(view.height() / aspect, view.height());
    else
        drawn = QSizeF(view.width(), view.width() * aspect);
    QPixmap picture(view);
    picture.fill(QColor(0xA0, 0xA0, 0xA0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double below = std::max(0.0, drawn.height() - view.height());
    const QRectF target(QPointF(0, -below * std::clamp(scroll, 0, 255) / 255.0), drawn);
    painter.fillRect(target, Qt::white);
    report::renderPage(painter, page, target);
    return picture;
}

// A control that takes a prompt beside it in a grid row.
bool takesPrompt(ControlType t) {
    switch (t) {
        case ControlType::Entry:
        case ControlType::String:
        case ControlType::Spin:
        case ControlType::DropList:
        case ControlType::DropCombo:
        case ControlType::Combo:
        case ControlType::Check:
        case ControlType::Progress:
            return true;
        default:
            return false;
    }
}

// A control that takes the whole width of its container.
bool isWide(ControlType t) {
    switch (t) {
        case ControlType::List:
        case ControlType::Sheet:
        case ControlType::Group:
        case ControlType::Option:
        case ControlType::Text:
        case ControlType::Image:
        case ControlType::Box:
        case ControlType::Line:
        case ControlType::Panel:
        case ControlType::Region:
            return true;
        default:
            return false;
    }
}

bool stretches(ControlType t) {
    return t == ControlType::List || t == ControlType::Text;
}

// The widest text an @sN picture takes, 0 when the picture says nothing.
int pictureWidth(const std::string& picture) {
    std::string p = picture;
    p.erase(std::remove(p.begin(), p.end(), '@'), p.end());
    if (p.size() < 2 || (p[0] != 's' && p[0] != 'S')) return 0;
    int n = 0;
    for (std::size_t i = 1; i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])); ++i)
        n = n * 10 + (p[i] - '0');
    return n;
}

}  // namespace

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
        if (isEditInPlace(c)) makeEditInPlace(c);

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
    top->raise();
    top->activateWindow();
    if (sub_ && mdi_) mdi_->setActiveSubWindow(sub_);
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
    if (const int wallpaper = window_.find("?Wallpaper"); wallpaper && mdi_) {
        const Control& c = window_[wallpaper];
        const QPixmap image(toQt(c.imageFile.empty() ? c.text : c.imageFile));
        if (!image.isNull()) mdi_->setBackground(QBrush(image));
    }
    if (first) show();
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
            action->setToolTip(toQt(c.tip.empty() ? c.text : c.tip));
            views_[id].action = action;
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

void QtWindow::buildContainer(QWidget* container, int parent) {
    auto* outer = new QVBoxLayout(container);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(10);
    outer->addLayout(grid);
    std::vector<int> buttons;
    QLabel* prompt = nullptr;
    int row = 0;
    bool stretchy = false;
    auto placePrompt = [&] {
        if (!prompt) return;
        grid->addWidget(prompt, row++, 0, 1, 2);
        prompt = nullptr;
    };
    // Tabs that only choose a list's order stand right above the list.
    std::vector<const Control*> order;
    for (const Control& c : window_.controls())
        if (c.parent == parent) order.push_back(&c);
    const auto firstList = std::find_if(order.begin(), order.end(),
                                        [](const Control* c) { return c->type == ControlType::List; });
    if (firstList != order.end()) {
        std::vector<const Control*> bare;
        for (const Control* c : order)
            if (c->type == ControlType::Sheet && isBareSheet(c->id)) bare.push_back(c);
        std::vector<const Control*> arranged;
        for (const Control* c : order) {
            if (c == *firstList) arranged.insert(arranged.end(), bare.begin(), bare.end());
            if (std::find(bare.begin(), bare.end(), c) == bare.end()) arranged.push_back(c);
        }
        order = std::move(arranged);
    }
    for (const Control* entry : order) {
        const Control& c = *entry;
        if (isMenuPart(c.type) || isEditInPlace(c)) continue;
        if (c.type == ControlType::Toolbar || c.type == ControlType::Tab || c.type == ControlType::Radio)
            continue;
        if (statusZones_.count(c.id) || rt::equalNoCase(c.equate, "?Wallpaper")) continue;
        if (c.type == ControlType::Button) {
            buttons.push_back(c.id);
            continue;
        }
        if (c.type == ControlType::Prompt) {
            placePrompt();
            prompt = new QLabel(toQt(c.text), container);
            views_[c.id].widget = prompt;
            views_[c.id].shown = prompt;
            continue;
        }
        QWidget* w = makeControl(c, container);
        if (prompt && takesPrompt(c.type)) {
            grid->addWidget(prompt, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            prompt->setBuddy(views_[c.id].widget);
            grid->addWidget(w, row, 1);
            prompt = nullptr;
        } else if (isWide(c.type)) {
            placePrompt();
            grid->addWidget(w, row, 0, 1, 2);
        } else {
            placePrompt();
            grid->addWidget(w, row, 1, c.type == ControlType::Check ? Qt::AlignLeft : Qt::Alignment());
        }
        // Lists and texts take spare height by their size policy, so a hidden
        // one leaves no gap; tab pages and groups by their row.
        if (stretches(c.type)) stretchy = true;
        if ((c.type == ControlType::Sheet && views_[c.id].tabs) || c.type == ControlType::Group) {
            grid->setRowStretch(row, 1);
            stretchy = true;
        }
        ++row;
    }
    placePrompt();
    if (!stretchy) outer->addStretch(1);
    if (!buttons.empty()) {
        auto* line = new QHBoxLayout;
        line->addStretch(1);
        for (int id : buttons) line->addWidget(makeControl(window_[id], container));
        outer->addLayout(line);
    }
}

QWidget* QtWindow::makeControl(const Control& c, QWidget* parent) {
    const int id = c.id;
    View& v = views_[id];
    QWidget* w = nullptr;
    switch (c.type) {
        case ControlType::Entry: {
            auto* edit = new QLineEdit(parent);
            if (const int width = pictureWidth(c.picture)) {
                edit->setMaxLength(width);
                const int chars = std::clamp(width, 6, 40);
                edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * chars + 12);
            }
            w = edit;
            break;
        }
        case ControlType::Text:
            w = new QPlainTextEdit(parent);
            break;
        case ControlType::String: {
            auto* label = new QLabel(parent);
            label->setTextInteractionFlags(Qt::NoTextInteraction);
            w = label;
            break;
        }
        case ControlType::Button: {
            auto* button = new QPushButton(toQt(c.text), parent);
            button->setAutoDefault(false);
            const QIcon icon = iconFor(c.icon);
            if (!icon.isNull()) button->setIcon(icon);
            connect(button, &QPushButton::clicked, this, [this, id] { act([&] { window_.userPress(id); }); });
            w = button;
            break;
        }
        case ControlType::Check: {
            auto* box = new QCheckBox(toQt(c.text), parent);
            connect(box, &QCheckBox::clicked, this, [this, id] { act([&] { window_.userPress(id); }); });
            w = box;
            break;
        }
        case ControlType::Option:
            w = makeOption(c, parent);
            break;
        case ControlType::Spin: {
            auto* spin = new ModelSpinBox(parent);
            spin->setKeyboardTracking(false);
            spin->onStep = [this, id](int steps) {
                if (syncing_ || !window_.exists(id)) return;
                commitEntry(id);  // a typed value first, then the steps from it
                if (window_.focus() != id) act([&] { window_.userFocus(id); });
                for (int i = 0; i < std::abs(steps); ++i)
                    act([&] { window_.userKey(steps > 0 ? Key::Up : Key::Down); });
            };
            connect(spin, &QSpinBox::valueChanged, this, [this, id] {
                if (!syncing_) commitEntry(id);
            });
            w = spin;
            break;
        }
        case ControlType::DropList:
        case ControlType::DropCombo:
        case ControlType::Combo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(c.type != ControlType::DropList);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            connect(combo, &QComboBox::activated, this,
                    [this, id](int index) { act([&] { window_.userPick(id, index + 1); }); });
            if (combo->lineEdit()) watch(combo->lineEdit(), id);
            w = combo;
            break;
        }
        case ControlType::List:
            w = makeList(c, parent);
            break;
        case ControlType::Sheet:
            w = makeSheet(c, parent);
            break;
        case ControlType::Group: {
            auto* group = new QGroupBox(toQt(c.text), parent);
            buildContainer(group, id);
            w = group;
            break;
        }
        case ControlType::Progress: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            w = bar;
            break;
        }
        case ControlType::Image: {
            auto* label = new QLabel(parent);
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumSize(64, 64);
            w = label;
            break;
        }
        case ControlType::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(c.height > c.width ? QFrame::VLine : QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            w = line;
            break;
        }
        case ControlType::Box: {
            auto* box = new QFrame(parent);
            box->setFrameShape(QFrame::Box);
            w = box;
            break;
        }
        case ControlType::Prompt:
            w = new QLabel(toQt(c.text), parent);
            break;
        case ControlType::Graph: {
            auto* graph = new GraphView(parent);
            connect(graph, &QWidget::customContextMenuRequested, this,
                    [this, id, graph](const QPoint& at) { graphMenu(id, graph->mapToGlobal(at)); });
            v.graph = graph;
            w = graph;
            break;
        }
        case ControlType::Panel:
        case ControlType::Region: {
            auto* area = new QWidget(parent);
            if (hasDesignedChildren(id))
                buildDesigned(area, id);
            else
                buildContainer(area, id);
            w = area;
            break;
        }
        default:
            w = new QWidget(parent);
            break;
    }
    if (!v.widget) v.widget = w;
    if (!v.shown) v.shown = w;
    // Images take no focus but are watched for the wheel over a page view.
    if (w->focusPolicy() != Qt::NoFocus || c.type == ControlType::Button || c.type == ControlType::Image) {
        if (c.type == ControlType::Button) w->setFocusPolicy(Qt::StrongFocus);
        watch(v.widget, id);
    }
    return v.shown;
}

QWidget* QtWindow::makeList(const Control& c, QWidget* parent) {
    const int id = c.id;
    View& v = views_[id];
    auto* frame = new QWidget(parent);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* table = new QTableView(frame);
    auto* model = new ListModel(window_, id, table);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * kVisibleListRows +
                            table->horizontalHeader()->sizeHint().height() + 4);
    auto* scroll = new QScrollBar(Qt::Vertical, frame);
    scroll->setRange(0, 100);
    scroll->setPageStep(10);
    scroll->hide();
    layout->addWidget(table, 1);
    layout->addWidget(scroll);
    v.widget = table;
    v.shown = frame;
    v.list = model;
    v.table = table;
    v.scroll = scroll;
    watch(table, id);
    watch(table->viewport(), id);
    connect(table, &QAbstractItemView::pressed, this, [this, id](const QModelIndex& index) {
        if (pressedButton_ != Qt::LeftButton) return;  // a right click is the popup's, below
        const Qt::KeyboardModifiers held = pressedModifiers_;
        const int keys = (held & Qt::ShiftModifier ? classlib::Click::Shift : 0) |
                         (held & Qt::ControlModifier ? classlib::Click::Ctrl : 0);
        act([&] { window_.userPick(id, index.row() + 1, index.column() + 1, keys); });
    });
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this, id, table](const QPoint& at) {
        const QModelIndex index = table->indexAt(at);
        act([&] {
            window_.userRightClick(id, index.isValid() ? index.row() + 1 : 0,
                                   index.isValid() ? index.column() + 1 : 0);
        });
    });
    connect(table, &QAbstractItemView::doubleClicked, this, [this, id](const QModelIndex& index) {
        act([&] { window_.userDoubleClick(id, index.row() + 1, index.column() + 1); });
    });
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, id](int section) { act([&] { window_.userHeader(id, section + 1); }); });
    connect(scroll, &QScrollBar::actionTriggered, this, [this, id](int action) { scrollList(id, action); });
    return frame;
}

void QtWindow::scrollList(int id, int action) {
    View& v = views_[id];
    int event = 0;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            event = Event::ScrollDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            event = Event::ScrollUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            event = Event::PageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            event = Event::PageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            event = Event::ScrollTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            event = Event::ScrollBottom;
            break;
        case QAbstractSlider::SliderMove: {
            const int at = v.scroll->sliderPosition();
            event = at <= 0 ? Event::ScrollTop : at >= 100 ? Event::ScrollBottom : Event::ScrollDrag;
            window_[id].thumb = at;
            break;
        }
        default:
            return;
    }
    act([&] { window_.userScroll(id, event); });
}

bool QtWindow::isBareSheet(int sheet) const {
    for (const Control& t : window_.controls()) {
        if (t.type != ControlType::Tab || t.parent != sheet) continue;
        for (const Control& inner : window_.controls())
            if (inner.parent == t.id) return false;
    }
    return true;
}

QWidget* QtWindow::makeSheet(const Control& c, QWidget* parent) {
    const int id = c.id;
    std::vector<const Control*> tabs;
    for (const Control& t : window_.controls())
        if (t.type == ControlType::Tab && t.parent == id) tabs.push_back(&t);
    View& v = views_[id];
    if (isBareSheet(id)) {
        // Tabs that only choose an order: a bare tab bar over what follows.
        auto* bar = new QTabBar(parent);
        bar->setExpanding(false);
        bar->setDrawBase(false);
        for (const Control* t : tabs) {
            bar->addTab(toQt(t->text));
            views_[t->id].widget = nullptr;
        }
        connect(bar, &QTabBar::currentChanged, this, [this, id](int index) {
            if (!syncing_ && index >= 0) act([&] { window_.userPick(id, index + 1); });
        });
        v.tabBar = bar;
        v.widget = bar;
        v.shown = bar;
        bar->setFocusPolicy(Qt::NoFocus);
        return bar;
    }
    auto* tabWidget = new QTabWidget(parent);
    for (const Control* t : tabs) {
        auto* page = new QWidget(tabWidget);
        buildContainer(page, t->id);
        tabWidget->addTab(page, toQt(t->text));
    }
    connect(tabWidget, &QTabWidget::currentChanged, this, [this, id](int index) {
        if (!syncing_ && index >= 0) act([&] { window_.userPick(id, index + 1); });
    });
    tabWidget->setFocusPolicy(Qt::NoFocus);
    v.tabs = tabWidget;
    v.widget = tabWidget;
    v.shown = tabWidget;
    return tabWidget;
}

QWidget* QtWindow::makeOption(const Control& c, QWidget* parent) {
    auto* group = new QGroupBox(toQt(c.text), parent);
    auto* layout = new QVBoxLayout(group);
    for (const Control& r : window_.controls()) {
        if (r.type != ControlType::Radio || r.parent != c.id) continue;
        const int id = r.id;
        auto* radio = new QRadioButton(toQt(r.text), group);
        layout->addWidget(radio, 0, Qt::AlignLeft);
        views_[id].widget = radio;
        views_[id].shown = radio;
        watch(radio, id);
        connect(radio, &QRadioButton::clicked, this, [this, id] { act([&] { window_.userPress(id); }); });
    }
    views_[c.id].widget = group;
    group->setFocusPolicy(Qt::NoFocus);
    return group;
}

int QtWindow::listOfEditInPlace() const {
    int list = 0;
    for (const Control& c : window_.controls())
        if (c.type == ControlType::List) list = c.id;
    return list;
}

void QtWindow::makeEditInPlace(const Control& c) {
    const int list = listOfEditInPlace();
    auto it = views_.find(list);
    if (it == views_.end() || !it->second.table) return;
    auto* edit = new QLineEdit(it->second.table->viewport());
    edit->setFrame(false);
    edit->hide();
    views_[c.id].widget = edit;
    views_[c.id].shown = edit;
    watch(edit, c.id);
}

// ---- designed positions ------------------------------------------------------------

bool QtWindow::hasDesignedChildren(int parent) const {
    return std::any_of(window_.controls().begin(), window_.controls().end(), [parent](const Control& c) {
        return c.parent == parent && c.width > 0 && c.height > 0;
    });
}

QRect QtWindow::designedRect(const QWidget& container, const Control& c) {
    const QSize at = dialogUnits(container, c.x, c.y);
    const QSize size = dialogUnits(container, c.width, c.height);
    return {QPoint(at.width(), at.height()), size};
}

// Every child stands where its position says, at its designed size in the
// container's dialog units; lines and boxes are drawn where they stand.
void QtWindow::buildDesigned(QWidget* container, int parent) {
    QRect bounds;
    for (const Control& c : window_.controls()) {
        if (c.parent != parent || isMenuPart(c.type) || c.type == ControlType::Tab ||
            c.type == ControlType::Radio)
            continue;
        QWidget* w = makeControl(c, container);
        const QRect place = designedRect(*container, c);
        w->setGeometry(place);
        bounds = bounds.united(place);
    }
    container->setMinimumSize(bounds.right() + 1, bounds.bottom() + 1);
    designed_.push_back(parent);
}

// Controls sized from their font: a list's rows and an entry's width follow
// the font the control has now (a larger font never clips).
void QtWindow::fitToFont(const Control& c, View& v) {
    if (v.table) {
        // The list's own line height (dialog units) where it gives one, never less than its font needs.
        const int fontRow = v.table->fontMetrics().height() + 6;
        const int row =
            c.lineHeight > 0 ? std::max(fontRow - 6, dialogUnits(*v.table, 0, c.lineHeight).height()) : fontRow;
        if (v.table->verticalHeader()->defaultSectionSize() != row) {
            v.table->verticalHeader()->setDefaultSectionSize(row);
            v.table->setMinimumHeight(row * kVisibleListRows +
                                      v.table->horizontalHeader()->sizeHint().height() + 4);
        }
        return;
    }
    if (c.type == ControlType::Entry && !isEditInPlace(c) && v.widget) {
        if (const int width = pictureWidth(c.picture))
            v.widget->setMinimumWidth(v.widget->fontMetrics().averageCharWidth() * std::clamp(width, 6, 40) +
                                      12);
    }
    // Designed children stay at their positions in the container's own units:
    // placed again when the container's font changed.
    if ((c.type == ControlType::Panel || c.type == ControlType::Region) &&
        std::find(designed_.begin(), designed_.end(), c.id) != designed_.end() && v.widget) {
        QRect bounds;
        for (const Control& child : window_.controls()) {
            if (child.parent != c.id) continue;
            auto it = views_.find(child.id);
            if (it == views_.end() || !it->second.shown) continue;
            const QRect place = designedRect(*v.widget, child);
            it->second.shown->setGeometry(place);
            bounds = bounds.united(place);
        }
        v.widget->setMinimumSize(bounds.right() + 1, bounds.bottom() + 1);
    }
}

// ---- model to widgets -----------------------------------------------------------

void QtWindow::sync() {
    syncing_ = true;
    if (window_.busy() != busyShown_ && topWidget()) {
        busyShown_ = window_.busy();
        if (busyShown_)
            topWidget()->setCursor(Qt::WaitCursor);
        else
            topWidget()->unsetCursor();
    }
    if (!built()) {
        build();
    } else if (const auto now = structure(); now != structure_) {
        // An entry for editing a list row in place comes and goes with no
        // change to the layout; anything else lays the window out again.
        std::vector<std::tuple<int, int, int>> added;
        std::set_difference(now.begin(), now.end(), structure_.begin(), structure_.end(),
                            std::back_inserter(added));
        const bool onlyEditInPlace =
            std::includes(now.begin(), now.end(), structure_.begin(), structure_.end()) &&
            std::all_of(added.begin(), added.end(),
                        [this](const auto& entry) { return isEditInPlace(window_[std::get<0>(entry)]); });
        structure_ = now;
        if (onlyEditInPlace) {
            for (const auto& entry : added) makeEditInPlace(window_[std::get<0>(entry)]);
        } else {
            build();
        }
    }
    if (window_.title() != title_) {
        title_ = window_.title();
        if (QWidget* top = topWidget()) top->setWindowTitle(toQt(title_));
    }
    for (Control& c : window_.controls()) {
        auto it = views_.find(c.id);
        if (it == views_.end()) continue;
        View& v = it->second;
        if (v.version != c.version) {
            v.version = c.version;
            syncControl(c, v);
        }
    }
    syncFocus();
    syncing_ = false;
}

void QtWindow::syncControl(Control& c, View& v) {
    if (v.widget) (v.table ? v.table->viewport() : v.widget)->setAcceptDrops(!c.dropIds.empty());
    if (v.action) {
        if (c.type != ControlType::Line && c.type != ControlType::Box && !c.text.empty() && c.text != "-")
            v.action->setText(toQt(c.text));
        else if (c.type == ControlType::Button && c.text.empty() && v.action->icon().isNull())
            v.action->setText(toQt(c.tip));
        v.action->setVisible(!c.hidden);
        v.action->setEnabled(!c.disabled);
        if (!c.tip.empty()) v.action->setToolTip(toQt(c.tip));
        if (!c.message.empty()) v.action->setStatusTip(toQt(c.message));
        if (v.action->isCheckable()) v.action->setChecked(c.screen == "1");
        return;
    }
    if (c.type == ControlType::Tab) {
        if (!window_.exists(c.parent)) return;
        const View& sheet = views_[c.parent];
        const int index = tabIndex(c);
        if (sheet.tabs) {
            sheet.tabs->setTabText(index, toQt(c.text));
            sheet.tabs->setTabVisible(index, !c.hidden);
            sheet.tabs->setTabEnabled(index, !c.disabled);
        } else if (sheet.tabBar) {
            sheet.tabBar->setTabText(index, toQt(c.text));
            sheet.tabBar->setTabVisible(index, !c.hidden);
            sheet.tabBar->setTabEnabled(index, !c.disabled);
        }
        return;
    }
    if (isEditInPlace(c)) {
        syncEditInPlace(c, v);
        return;
    }
    QWidget* w = v.widget;
    if (!w) return;
    if (v.shown) v.shown->setVisible(!c.hidden);
    w->setEnabled(!c.disabled);
    if (!c.tip.empty()) w->setToolTip(toQt(c.tip));
    if (!c.message.empty()) w->setStatusTip(toQt(c.message));
    applyLook(*w, c);
    fitToFont(c, v);
    switch (c.type) {
        case ControlType::Prompt:
            static_cast<QLabel*>(w)->setText(toQt(c.text));
            break;
        case ControlType::String:
            static_cast<QLabel*>(w)->setText(toQt(c.use.bound() ? c.screen : c.text));
            break;
        case ControlType::Entry: {
            auto* edit = static_cast<QLineEdit*>(w);
            edit->setEchoMode(c.password ? QLineEdit::Password : QLineEdit::Normal);
            edit->setReadOnly(c.readOnly);
            const QString text = toQt(c.screen);
            if (edit->text() != text) edit->setText(text);
            break;
        }
        case ControlType::Text: {
            auto* edit = static_cast<QPlainTextEdit*>(w);
            edit->setReadOnly(c.readOnly);
            const QString text = toQt(c.screen);
            if (edit->toPlainText() != text) edit->setPlainText(text);
            break;
        }
        case ControlType::Button:
            static_cast<QPushButton*>(w)->setText(toQt(c.text));
            static_cast<QPushButton*>(w)->setDefault(window_.defaultButton() == c.id);
            break;
        case ControlType::Check: {
            auto* box = static_cast<QCheckBox*>(w);
            box->setText(toQt(c.text));
            box->setChecked(c.screen == "1");
            break;
        }
        case ControlType::Option: {
            static_cast<QGroupBox*>(w)->setTitle(toQt(c.text));
            for (const Control& r : window_.controls())
                if (r.type == ControlType::Radio && r.parent == c.id)
                    if (auto* radio = qobject_cast<QRadioButton*>(controlWidget(r.id)))
                        radio->setChecked(!c.screen.empty() && rt::equalText(r.value, c.screen));
            break;
        }
        case ControlType::Radio:
            static_cast<QRadioButton*>(w)->setText(toQt(c.text));
            break;
        case ControlType::Spin: {
            auto* spin = static_cast<QSpinBox*>(w);
            spin->setRange(static_cast<int>(c.rangeLow), static_cast<int>(std::max(c.rangeLow, c.rangeHigh)));
            spin->setSingleStep(static_cast<int>(std::max(1L, c.step)));
            spin->setReadOnly(c.readOnly);
            spin->setValue(static_cast<int>(rt::Decimal::fromText(c.screen).toInt64()));
            break;
        }
        case ControlType::DropList:
        case ControlType::DropCombo:
        case ControlType::Combo: {
            auto* combo = static_cast<QComboBox*>(w);
            QStringList items;
            for (const auto& item : c.items) items << toQt(item.first);
            QStringList current;
            for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
            if (items != current) {
                combo->clear();
                combo->addItems(items);
            }
            combo->setCurrentIndex(c.selection - 1);
            if (combo->isEditable() && c.selection == 0) combo->setEditText(toQt(c.screen));
            break;
        }
        case ControlType::List:
            syncList(c, v);
            break;
        case ControlType::Sheet:
            syncSheet(c, v);
            break;
        case ControlType::Group:
            static_cast<QGroupBox*>(w)->setTitle(toQt(c.text));
            break;
        case ControlType::Progress: {
            auto* bar = static_cast<QProgressBar*>(w);
            bar->setRange(static_cast<int>(c.rangeLow), static_cast<int>(std::max(c.rangeLow, c.rangeHigh)));
            bar->setValue(static_cast<int>(c.progress));
            break;
        }
        case ControlType::Image:
            syncImage(c, *static_cast<QLabel*>(w));
            break;
        case ControlType::Graph:
            if (v.graph) v.graph->show(c.graph);
            break;
        default:
            break;
    }
}

void QtWindow::syncImage(const Control& c, QLabel& label) {
    const bool sized = c.width > 0 && c.height > 0;
    const QSize designed = dialogUnits(label, c.width, c.height);
    if (sized) label.setFixedSize(designed);
    const std::string& file = !c.imageFile.empty() ? c.imageFile : !c.text.empty() ? c.text : c.icon;
    if (file.empty()) {
        label.clear();
        return;
    }
    // A report's page file is drawn from its items at the view's zoom.
    if (const auto page = report::readPageFile(std::filesystem::path(file))) {
        char* end = nullptr;
        const std::string zoomText = window_.property(classlib::Prop::ImageZoom, c.id);
        const double zoom = std::strtod(zoomText.c_str(), &end);
        const QSize view = sized ? designed : label.size().expandedTo(QSize(64, 64));
        const int scroll = std::atoi(window_.property(report::PageViewScroll, c.id).c_str());
        label.setPixmap(pagePicture(*page, view, end != zoomText.c_str() && zoom > 0 ? zoom : 0, scroll));
        return;
    }
    QPixmap image(toQt(file));
    if (image.isNull()) {
        label.clear();
    } else if (sized) {
        label.setPixmap(image.scaled(designed, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (c.imageWidth > 0 && c.imageHeight > 0) {
        // A picture the model measured is shown at its natural size.
        label.setMinimumSize(c.imageWidth, c.imageHeight);
        label.setPixmap(image);
    } else {
        label.setPixmap(image.scaled(label.size().expandedTo(QSize(64, 64)), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation));
    }
}

void QtWindow::syncList(Control& c, View& v) {
    v.list->refresh();
    QTableView* table = v.table;
    if (v.formatText != c.formatText) {
        v.formatText = c.formatText;
        const int unit = table->fontMetrics().averageCharWidth();
        for (std::size_t i = 0; i < c.format.columns.size(); ++i) {
            const int width = c.format.columns[i].width;
            if (width > 0) table->setColumnWidth(static_cast<int>(i), std::max(24, width * unit / 4 + 8));
        }
        table->horizontalHeader()->setVisible(
            std::any_of(c.format.columns.begin(), c.format.columns.end(),
                        [](const classlib::ListColumn& col) { return col.hasHeading; }));
    }
    table->setVerticalScrollBarPolicy(c.ownerScrolls ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    v.scroll->setVisible(c.ownerScrolls);
    if (c.selection >= 1 && c.selection <= static_cast<int>(c.rows.size())) {
        const QModelIndex index = v.list->index(c.selection - 1, std::max(0, c.column - 1));
        table->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table->scrollTo(index);
    } else {
        table->selectionModel()->clearSelection();
    }
}

void QtWindow::syncSheet(const Control& c, View& v) {
    if (v.tabs && v.tabs->currentIndex() != c.selection - 1) v.tabs->setCurrentIndex(c.selection - 1);
    if (v.tabBar && v.tabBar->currentIndex() != c.selection - 1) v.tabBar->setCurrentIndex(c.selection - 1);
}

int QtWindow::tabIndex(const Control& tab) const {
    int index = 0;
    for (const Control& t : window_.controls()) {
        if (t.type != ControlType::Tab || t.parent != tab.parent) continue;
        if (t.id == tab.id) return index;
        ++index;
    }
    return -1;
}

void QtWindow::syncEditInPlace(Control& c, View& v) {
    auto* edit = qobject_cast<QLineEdit*>(v.widget);
    if (!edit) return;
    const int list = listOfEditInPlace();
    auto found = views_.find(list);
    if (found == views_.end() || !found->second.table) return;
    const View& lv = found->second;
    const Control& l = window_[list];
    if (c.hidden || l.selection < 1) {
        edit->hide();
        return;
    }
    const QRect cell = lv.table->visualRect(lv.list->index(l.selection - 1, std::max(0, c.column - 1)));
    edit->setGeometry(cell);
    const QString text = toQt(c.screen);
    if (edit->text() != text) edit->setText(text);
    edit->show();
    edit->selectAll();
}

void QtWindow::syncFocus() {
    const int focus = window_.focus();
    if (focus == appliedFocus_) return;
    appliedFocus_ = focus;
    QWidget* w = controlWidget(focus);
    if (!w) return;
    if (auto* group = qobject_cast<QGroupBox*>(w)) {  // an option group: the chosen radio
        for (QRadioButton* radio : group->findChildren<QRadioButton*>())
            if (radio->isChecked()) w = radio;
        if (w == group && !group->findChildren<QRadioButton*>().isEmpty())
            w = group->findChildren<QRadioButton*>().front();
    }
    w->setFocus(Qt::OtherFocusReason);
}

void QtWindow::setInputEnabled(bool enabled) {
    if (enabled == inputEnabled_ || !built()) return;
    inputEnabled_ = enabled;
    if (kind_ == WindowKind::Frame) {
        if (QMainWindow* frame = mainWindow()) {
            if (frame->menuBar()) frame->menuBar()->setEnabled(enabled);
            for (QToolBar* bar : frame->findChildren<QToolBar*>()) bar->setEnabled(enabled);
        }
        return;
    }
    if (content_) content_->setEnabled(enabled);
    // A disabled window could not take the cursor; give it where the model has it.
    if (enabled) {
        appliedFocus_ = -1;
        syncFocus();
    }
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
        top->resize(p.width, p.height);
        top->move(p.x, p.y);
    }
    if (p.maximized) top->showMaximized();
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
