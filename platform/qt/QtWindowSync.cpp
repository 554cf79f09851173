// A model window's widgets brought up to date from its controls (see
// QtWindow.h): texts, states, lists, pictures, sheets, edit in place, focus.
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
#include <QStyle>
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

namespace {
// A group's row of its container takes spare height only while the group
// shows: a hidden group (a panel shown on demand) leaves no gap.
void stretchGroupRow(QWidget& group, bool shown) {
    QWidget* container = group.parentWidget();
    if (!container || !container->layout()) return;
    QList<QGridLayout*> grids = container->layout()->findChildren<QGridLayout*>();
    if (auto* own = qobject_cast<QGridLayout*>(container->layout())) grids.push_back(own);
    for (QGridLayout* grid : grids) {
        const int index = grid->indexOf(&group);
        if (index < 0) continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (grid->rowStretch(row) != (shown ? 1 : 0)) grid->setRowStretch(row, shown ? 1 : 0);
        return;
    }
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

// A drop list shows the control's items (filled again only when they
// changed, so an open list is not closed under the user) and its choice.
void showItems(QComboBox& combo, const Control& c) {
    QStringList items;
    for (const auto& item : c.items) items << toQt(item.first);
    QStringList current;
    for (int i = 0; i < combo.count(); ++i) current << combo.itemText(i);
    if (items != current) {
        combo.clear();
        combo.addItems(items);
    }
    combo.setCurrentIndex(c.selection - 1);
}

}  // namespace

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
            std::all_of(added.begin(), added.end(), [this](const auto& entry) {
                return isEditInPlace(window_, window_[std::get<0>(entry)]);
            });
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
    // After the controls: a re-centred window takes the size its controls
    // now need.
    if (window_.windowVersion() != windowVersion_) {
        windowVersion_ = window_.windowVersion();
        applyWindowProperties();
    }
    growToContent();
    syncFocus();
    syncing_ = false;
}

void QtWindow::growToContent() {
    // A window inside the frame is no window of its own, so Qt does not hold
    // it to the least size of its controls as it holds a window: it grows to
    // that here (a list learns its columns' widths only once the window has
    // been laid out), staying inside the frame's area.
    if (!sub_ || !content_ || !content_->layout() || sub_->isMaximized() || sub_->isMinimized()) return;
    content_->layout()->activate();
    const QMargins edge = sub_->contentsMargins();
    QSize least = content_->minimumSizeHint().expandedTo(content_->minimumSize());
    // Rows that wrap (the closing buttons) need the height they take at the width the window has.
    if (content_->layout()->hasHeightForWidth())
        least.setHeight(std::max(least.height(), content_->layout()->totalHeightForWidth(content_->width())));
    least += QSize(edge.left() + edge.right(), edge.top() + edge.bottom());
    // Never more than the area has: fitInside would take it back at once, each time.
    if (mdi_ && !mdi_->viewport()->size().isEmpty()) least = least.boundedTo(mdi_->viewport()->size());
    if (sub_->width() < least.width() || sub_->height() < least.height()) {
        sub_->resize(sub_->size().expandedTo(least));
        fitInside();
    }
}

void QtWindow::syncControl(Control& c, View& v) {
    if (v.widget) (v.table ? v.table->viewport() : v.widget)->setAcceptDrops(!c.dropIds.empty());
    if (v.action) {
        if (c.type != ControlType::Line && c.type != ControlType::Box && !c.text.empty() && c.text != "-")
            v.action->setText(toQt(c.text));
        else if (c.type == ControlType::Button && c.text.empty() && v.action->icon().isNull())
            v.action->setText(toQt(c.tip));
        if (c.type == ControlType::Button && c.icon != v.icon) {
            // A toolbar button whose icon tells a state (a find under way).
            v.icon = c.icon;
            v.action->setIcon(iconFor(c.icon));
        }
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
    if (isEditInPlace(window_, c)) {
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
            // A string shows its value: its variable's, or one the procedure
            // put on screen itself; one with neither shows its caption.
            static_cast<QLabel*>(w)->setText(toQt(c.use.bound() || !c.screen.empty() ? c.screen : c.text));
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
        case ControlType::Button: {
            auto* button = static_cast<QPushButton*>(w);
            button->setText(toQt(c.text));
            button->setDefault(window_.defaultButton() == c.id);
            // An icon the procedure changes while the window is open (a search turned on or off).
            if (const QString icon = toQt(c.icon);
                !c.icon.empty() && button->property("kovantraIcon").toString() != icon) {
                button->setIcon(iconFor(c.icon));
                button->setProperty("kovantraIcon", icon);
            }
            break;
        }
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
            showItems(*combo, c);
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
            stretchGroupRow(*w, !c.hidden);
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
        // A column's width holds its value's text; an icon column shows its
        // icon beside that text, so it is as much wider as the icon takes.
        const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        const int icon = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table) + 2 * margin;
        int columnsWidth = 0;
        v.settingWidths = true;
        for (std::size_t i = 0; i < c.format.columns.size(); ++i) {
            const classlib::ListColumn& column = c.format.columns[i];
            // A column of width 0 is a hidden one.
            table->setColumnHidden(static_cast<int>(i), column.width <= 0);
            if (column.width <= 0) continue;
            const int beside = column.icon || column.transparentIcon ? icon : 0;
            int width = std::max(24, column.width * unit / 4 + 8) + beside;
            // A heading is never cut (an Afrikaans one is often longer than the English it replaces).
            if (column.hasHeading)
                width = std::max(width, table->horizontalHeader()->sectionSizeHint(static_cast<int>(i)));
            table->setColumnWidth(static_cast<int>(i), width);
            // The width asked for, not the one shown: the last column
            // stretches over a window already sized, and counting that would
            // make the window a scroll bar wider each time it opens.
            columnsWidth += width;
        }
        v.settingWidths = false;
        // The list is as wide as its columns, so its window opens showing
        // them all, though never wider than most of the screen (a wider list
        // scrolls sideways).
        const int scrollBar =
            c.ownerScrolls ? 0 : table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
        const int screenWidth = table->screen() ? table->screen()->availableGeometry().width() * 3 / 4 : 600;
        table->setMinimumWidth(std::min(columnsWidth + 2 * table->frameWidth() + scrollBar, screenWidth));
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
    if (!v.widget) return;
    const int list = listOfEditInPlace(c);
    auto found = views_.find(list);
    if (found == views_.end() || !found->second.table) return;
    const View& lv = found->second;
    const Control& l = window_[list];
    if (c.hidden || l.selection < 1) {
        v.widget->hide();
        return;
    }
    // An editor the window's lists share goes over the list that edits now.
    if (v.widget->parentWidget() != lv.table->viewport()) v.widget->setParent(lv.table->viewport());
    const QRect cell = lv.table->visualRect(lv.list->index(l.selection - 1, std::max(0, c.column - 1)));
    v.widget->setGeometry(cell);
    if (auto* combo = qobject_cast<QComboBox*>(v.widget)) {
        showItems(*combo, c);
        combo->show();
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(v.widget);
    if (!edit) return;
    const QString text = toQt(c.screen);
    if (edit->text() != text) edit->setText(text);
    edit->setReadOnly(c.readOnly);  // a check-box cell takes Space or a click, no text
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
}  // namespace qthost
