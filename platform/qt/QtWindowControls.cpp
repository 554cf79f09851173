// The controls of a model window as widgets (see QtWindow.h): the automatic
// layout of a container, each kind of control, lists, sheets, edit in place,
// designed positions and sizes fitted to the font.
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
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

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

namespace {

constexpr int kVisibleListRows = 12;

bool isMenuPart(ControlType t) {
    return t == ControlType::MenuBar || t == ControlType::Menu || t == ControlType::Item;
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

// The closing row of buttons, right-aligned, going on in a further row where
// the window is too narrow for all of them: a button is never narrower than
// its text (a list with a score of buttons, and longer Afrikaans texts, would
// otherwise have them cut).
class ButtonRows : public QLayout {
  public:
    explicit ButtonRows(int spacing) { setSpacing(spacing); }
    ~ButtonRows() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = items_[static_cast<std::size_t>(index)];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    // One row of every button; at the least, the widest button.
    QSize sizeHint() const override {
        int width = 0, height = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            width += (width ? spacing() : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        const QMargins m = contentsMargins();
        return {width + m.left() + m.right(), height + m.top() + m.bottom()};
    }
    QSize minimumSize() const override {
        QSize least;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty()) least = least.expandedTo(item->sizeHint());
        const QMargins m = contentsMargins();
        return least + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

  private:
    // Lays the buttons out in rows that fit `rect`, each row right-aligned;
    // the height they take.
    int arrange(const QRect& rect, bool place) const {
        const QRect area = rect.marginsRemoved(contentsMargins());
        std::vector<std::vector<QLayoutItem*>> rows(1);
        int used = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            const int w = item->sizeHint().width();
            if (!rows.back().empty() && used + spacing() + w > area.width()) {
                rows.emplace_back();
                used = 0;
            }
            used += (rows.back().empty() ? 0 : spacing()) + w;
            rows.back().push_back(item);
        }
        int y = area.y();
        for (const auto& row : rows) {
            int width = 0, height = 0;
            for (QLayoutItem* item : row) {
                width += (width ? spacing() : 0) + item->sizeHint().width();
                height = std::max(height, item->sizeHint().height());
            }
            int x = area.x() + std::max(0, area.width() - width);
            for (QLayoutItem* item : row) {
                if (place) item->setGeometry(QRect(QPoint(x, y), QSize(item->sizeHint().width(), height)));
                x += item->sizeHint().width() + spacing();
            }
            y += height + (row.empty() ? 0 : spacing());
        }
        const QMargins m = contentsMargins();
        return y - area.y() - (rows.empty() ? 0 : spacing()) + m.top() + m.bottom();
    }

    std::vector<QLayoutItem*> items_;
};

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

// What stands right of a field, by field: the controls the model places
// beside one, and by their order a look-up button ("..." or one that more
// fields follow, unlike the container's closing row of buttons) and one
// description (a String with no prompt of its own) right after a field.
std::map<int, std::vector<const Control*>> QtWindow::companions(const std::vector<const Control*>& order) const {
    std::map<int, std::vector<const Control*>> beside;
    std::set<int> taken;
    for (const Control* c : order)
        if (c->beside && window_.exists(c->beside) && !isWide(window_[c->beside].type) &&
            std::any_of(order.begin(), order.end(), [&](const Control* f) { return f->id == c->beside; })) {
            beside[c->beside].push_back(c);
            taken.insert(c->id);
        }
    int field = 0;
    bool described = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Control& c = *order[i];
        if (taken.count(c.id)) continue;
        if (field && c.type == ControlType::Button) {
            const bool fieldsFollow = std::any_of(order.begin() + i + 1, order.end(), [&](const Control* n) {
                return n->type != ControlType::Button && !taken.count(n->id);
            });
            const bool closes = c.id == window_.defaultButton() || c.id == window_.cancelButton();
            if (!closes && (c.text == "..." || fieldsFollow)) {
                beside[field].push_back(&c);
                continue;
            }
        }
        if (field && !described && c.type == ControlType::String) {
            beside[field].push_back(&c);
            described = true;
            continue;
        }
        // Only a field the user fills in takes what follows it; a prompt, a
        // shown text or anything else starts afresh.
        field = takesPrompt(c.type) && c.type != ControlType::String && c.type != ControlType::Progress ? c.id : 0;
        described = false;
    }
    return beside;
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
    std::erase_if(order, [this](const Control* c) {
        return isMenuPart(c->type) || isEditInPlace(window_, *c) || c->type == ControlType::Toolbar ||
               c->type == ControlType::Tab || c->type == ControlType::Radio || statusZones_.count(c->id) ||
               rt::equalNoCase(c->equate, "?Wallpaper");
    });
    const std::map<int, std::vector<const Control*>> beside = companions(order);
    std::set<int> besideSomething;
    for (const auto& [field, controls] : beside)
        for (const Control* c : controls) besideSomething.insert(c->id);
    // The field and what stands beside it, as one cell of the grid.
    auto cell = [&](const Control& c, QWidget* w) -> QLayoutItem* {
        const auto found = beside.find(c.id);
        if (found == beside.end()) return nullptr;
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        const bool describes = std::any_of(found->second.begin(), found->second.end(),
                                           [](const Control* b) { return b->type != ControlType::Button; });
        const bool fieldStretches = !describes && c.type != ControlType::Check;
        line->addWidget(w, fieldStretches ? 1 : 0);
        for (const Control* b : found->second)
            line->addWidget(makeControl(*b, container), b->type == ControlType::Button ? 0 : 1);
        if (!fieldStretches && !describes) line->addStretch(1);
        return line;
    };
    for (const Control* entry : order) {
        const Control& c = *entry;
        if (besideSomething.count(c.id)) continue;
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
            if (QLayoutItem* line = cell(c, w))
                grid->addItem(line, row, 1);
            else
                grid->addWidget(w, row, 1);
            prompt = nullptr;
        } else if (isWide(c.type)) {
            placePrompt();
            grid->addWidget(w, row, 0, 1, 2);
        } else {
            placePrompt();
            if (QLayoutItem* line = cell(c, w))
                grid->addItem(line, row, 1);
            else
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
        auto* line = new ButtonRows(outer->spacing() >= 0 ? outer->spacing() : 6);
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
            button->setProperty("kovantraIcon", toQt(c.icon));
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
    table->setItemDelegate(new ListStyleDelegate(table));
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
        const std::vector<int>& alerts = window_[id].alertKeys;
        const int ctrlRight = classlib::Key::ctrl(classlib::Key::MouseRight);
        if (index.isValid() && (QApplication::keyboardModifiers() & Qt::ControlModifier) &&
            std::find(alerts.begin(), alerts.end(), ctrlRight) != alerts.end()) {
            // A list that takes Ctrl with a right click: the cell is clicked, then the key comes.
            act([&] {
                window_.userPick(id, index.row() + 1, index.column() + 1);
                window_.userKey(ctrlRight);
            });
            return;
        }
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
    // A width the user drags goes back into the list's format (in dialog
    // units, as the format gives widths), so a window that keeps its column
    // widths keeps the dragged ones.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, id, table](int section, int, int size) {
                View& view = views_[id];
                auto& columns = window_[id].format.columns;
                if (view.settingWidths || size <= 0 || section < 0 || section >= static_cast<int>(columns.size()))
                    return;
                // The last column stretches with the list: its width is the window's, not a choice.
                if (table->horizontalHeader()->stretchLastSection() && section == table->horizontalHeader()->count() - 1)
                    return;
                const int unit = std::max(1, table->fontMetrics().averageCharWidth());
                columns[static_cast<std::size_t>(section)].width = std::max(1, (size - 8) * 4 / unit);
            });
    connect(scroll, &QScrollBar::actionTriggered, this, [this, id](int action) { scrollList(id, action); });
    return frame;
}

void QtWindow::reportRows(int id) {
    auto it = views_.find(id);
    if (it == views_.end() || !it->second.table || !window_.isOpen() || !window_.exists(id)) return;
    const QTableView& table = *it->second.table;
    // Before the list is laid out its height says nothing yet.
    if (!table.isVisible()) return;
    const int row = std::max(1, table.verticalHeader()->defaultSectionSize());
    const int rows = std::max(1, table.viewport()->height() / row);
    if (rows == window_[id].visibleRows) return;
    window_.userSized(id, rows);
    host_.schedule();
}

// A list that holds all its rows keeps its highlighted row in view when it
// changes height, if the row was in view before: a window that opens on a row
// far down (selected before the window had its final size, or before a
// horizontal scroll bar took its place) shows it, and a user who scrolled
// away from it is not taken back.
void QtWindow::keepCurrentRowInView(QTableView& table, const QSize& oldSize, int id) {
    if (!window_.exists(id) || window_[id].ownerScrolls) return;
    const QModelIndex current = table.currentIndex();
    if (!current.isValid() || !oldSize.isValid() || !QRect(QPoint(0, 0), oldSize).intersects(table.visualRect(current)))
        return;
    // Once the view has taken its new size (the scroll bar's range with it).
    QTimer::singleShot(0, &table, [view = QPointer<QTableView>(&table)] {
        if (view && view->currentIndex().isValid()) view->scrollTo(view->currentIndex());
    });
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

int QtWindow::listOfEditInPlace(const Control& editor) const {
    const std::string named = window_.property(classlib::Prop::EditInPlaceOf, editor.id);
    if (!named.empty()) {
        const int list = std::atoi(named.c_str());
        if (window_.exists(list) && window_[list].type == ControlType::List) return list;
    }
    int list = 0;
    for (const Control& c : window_.controls())
        if (c.type == ControlType::List) list = c.id;
    return list;
}

void QtWindow::makeEditInPlace(const Control& c) {
    const int list = listOfEditInPlace(c);
    auto it = views_.find(list);
    if (it == views_.end() || !it->second.table) return;
    QWidget* editor = nullptr;
    if (c.type == ControlType::DropList) {
        auto* combo = new QComboBox(it->second.table->viewport());
        const int id = c.id;
        connect(combo, &QComboBox::activated, this,
                [this, id](int index) { act([&] { window_.userPick(id, index + 1); }); });
        editor = combo;
    } else {
        auto* edit = new QLineEdit(it->second.table->viewport());
        edit->setFrame(false);
        editor = edit;
    }
    editor->hide();
    views_[c.id].widget = editor;
    views_[c.id].shown = editor;
    watch(editor, c.id);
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
        // As many rows as the procedure asks for (that tall, whatever room
        // the window has), though never more than most of the screen holds;
        // else the least height of a list, which takes any spare height.
        const int header = v.table->horizontalHeader()->sizeHint().height() + 2 * v.table->frameWidth();
        const int screenRows =
            v.table->screen() ? (v.table->screen()->availableGeometry().height() * 3 / 4 - header) / row : 30;
        const int rows =
            c.listRows > 0 ? std::clamp(c.listRows, 1, std::max(1, screenRows)) : kVisibleListRows;
        if (v.table->verticalHeader()->defaultSectionSize() != row || v.heightRows != rows) {
            v.table->verticalHeader()->setDefaultSectionSize(row);
            v.heightRows = rows;
            v.table->setMinimumHeight(row * rows + header);
            v.table->setMaximumHeight(c.listRows > 0 ? row * rows + header : QWIDGETSIZE_MAX);
            reportRows(c.id);
        }
        return;
    }
    if (c.type == ControlType::Entry && !isEditInPlace(window_, c) && v.widget) {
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

}  // namespace qthost
