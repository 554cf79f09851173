// What the user does to a model window's widgets, turned into the window's
// input operations (see QtWindow.h): typed text, keys, clicks, the close box,
// focus, the wheel, drags and drops. A window that takes no input now (one
// lower in its thread's stack, or whose thread waits on a box) ignores them,
// so a key is never kept for a window other than the one it was typed in.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/KeyCodes.h"
#include "platform/qt/ListModel.h"
#include "platform/qt/QtGraph.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/QtWindowParts.h"
#include "platform/report/PageFile.h"
#include "platform/runtime/Text.h"

namespace qthost {

// ---- widgets to model ---------------------------------------------------------------

void QtWindow::act(const std::function<void()>& input) {
    if (syncing_ || !window_.isOpen()) return;
    try {
        input();
    } catch (const std::exception&) {
        // The control cannot take this input now (disabled, read-only, gone): the
        // user's action does nothing, as a greyed control does.
    }
    host_.schedule();
}

QString QtWindow::widgetText(int id) const {
    QWidget* w = controlWidget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) return text->toPlainText();
    if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->cleanText();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return {};
}

void QtWindow::commitEntry(int id) {
    if (!window_.exists(id)) return;
    Control& c = window_[id];
    switch (c.type) {
        case ControlType::Entry:
        case ControlType::Text:
        case ControlType::Spin:
        case ControlType::Combo:
        case ControlType::DropCombo:
            break;
        default:
            return;
    }
    if (c.hidden || c.disabled || c.readOnly) return;
    std::string text = fromQt(widgetText(id));
    if (c.upper) text = rt::upper(text);
    if (text == c.screen) return;
    act([&] { window_.userType(id, text); });
}

bool QtWindow::takeKey(int id, QKeyEvent& event) {
    const int code = platformKeyCode(event);
    if (!code || !window_.isOpen()) return false;
    const Control* c = window_.exists(id) ? &window_[id] : nullptr;
    const int base = Key::base(code);
    const bool plainOrShift = code < Key::CtrlOffset;
    const bool typed =
        plainOrShift && ((base >= '0' && base <= '9') || (base >= 'A' && base <= 'Z') || base == Key::Space ||
                         base == Key::Backspace || (base >= 186 && base <= 222));
    const bool alert =
        window_.isAlert(code) ||
        (c && (std::find(c->alertKeys.begin(), c->alertKeys.end(), code) != c->alertKeys.end() ||
               (c->typedKeysAsAlerts && typed)));
    const bool isList = c && c->type == ControlType::List;
    const bool mapped = c && std::any_of(c->keyButtons.begin(), c->keyButtons.end(),
                                         [code](const auto& keyButton) { return keyButton.first == code; });
    const bool isText = c && c->type == ControlType::Text;
    bool forModel = alert || mapped || code == Key::Tab || code == Key::ShiftTab || code == Key::Esc;
    if (!isText && code == Key::Enter) forModel = true;
    if (isList) forModel = true;  // lists move by the model's rules
    if (!forModel) return false;
    if (c && !alert && code == Key::Enter &&
        (c->type == ControlType::Entry || c->type == ControlType::Spin)) {
        // Enter accepts the entry itself: its text goes in as it stands.
        if (!c->readOnly && !c->disabled) {
            std::string text = fromQt(widgetText(id));
            window_[id].screen = c->upper ? rt::upper(text) : text;
        }
    } else if (code != Key::Esc || alert) {
        commitEntry(id);
    }
    act([&] { window_.userKey(code); });
    return true;
}

// ---- drag and drop ----------------------------------------------------------------

namespace {
// Our drags name their window, source cell and identifiers; targets match on those.
const char* const kDragFormat = "application/x-kovantra-drag";
}  // namespace

QMimeData* QtWindow::dragData(int list, int row, int column) const {
    if (!window_.exists(list)) return nullptr;
    const Control& c = window_[list];
    if (c.dragIds.empty() || row < 1 || row > static_cast<int>(c.rows.size())) return nullptr;
    QStringList fields{QString::number(window_.serial()), QString::number(list), QString::number(row),
                       QString::number(column)};
    for (const std::string& id : c.dragIds) fields << toQt(id);
    auto* data = new QMimeData;
    data->setData(kDragFormat, fields.join(QChar('\n')).toUtf8());
    data->setText(toQt(window_.cellText(list, row, column)));
    return data;
}

bool QtWindow::takesDrop(int id, const QMimeData* data) const {
    if (!data || !data->hasFormat(kDragFormat) || !window_.isOpen() || !window_.exists(id)) return false;
    const QStringList fields = QString::fromUtf8(data->data(kDragFormat)).split(QChar('\n'));
    // A drag from another window carries nothing this window's model can take.
    if (fields.size() < 5 || fields[0] != QString::number(window_.serial())) return false;
    for (qsizetype i = 4; i < fields.size(); ++i)
        for (const std::string& drop : window_[id].dropIds)
            if (rt::equalNoCase(rt::clip(fromQt(fields[i])), rt::clip(drop))) return true;
    return false;
}

bool QtWindow::dragFromList(int id, QMouseEvent& event) {
    if (!(event.buttons() & Qt::LeftButton) ||
        (event.position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return false;
    View& v = views_[id];
    if (!v.table || !inputEnabled_) return false;
    const QModelIndex index = v.table->indexAt(pressedAt_);
    if (!index.isValid()) return false;
    QMimeData* data = dragData(id, index.row() + 1, index.column() + 1);
    if (!data) return false;
    auto* drag = new QDrag(v.table->viewport());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);  // the target's drop handling reaches the model
    return true;
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    const QVariant property = watched->property(kControlProperty);
    switch (event->type()) {
        case QEvent::Close:
            if (watched == top_ || watched == sub_) {
                // The close box asks the procedure; it decides whether the window goes.
                event->ignore();
                if (inputEnabled_) act([&] { window_.userClose(); });
                return true;
            }
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // The window as a whole gains or loses the focus: a window event
            // (this happens while the window is first shown, too).
            if ((watched == top_ || watched == sub_) && window_.isOpen()) {
                window_.post(event->type() == QEvent::WindowActivate ? Event::GainFocus : Event::LoseFocus);
                host_.schedule();
            }
            break;
        case QEvent::Move:
            if (watched == top_ || watched == sub_) reportPlace();
            break;
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // A list's height changed: the rows it shows go to its procedure.
            if (property.isValid() && event->type() == QEvent::Resize) {
                const int id = property.toInt();
                auto it = views_.find(id);
                if (it != views_.end() && it->second.table && watched == it->second.table->viewport()) {
                    reportRows(id);
                    keepCurrentRowInView(*it->second.table, static_cast<QResizeEvent*>(event)->oldSize(), id);
                }
            }
            if (watched == top_ || watched == sub_) reportPlace();
            if (mdi_ && watched == mdi_->viewport() && event->type() == QEvent::Resize) applyWallpaper();
            // A window of its own grows from where it stands when its controls
            // ask for more room than it had (a list learns its columns' widths
            // once laid out): it is held on the screen again. A size the user
            // or the program gives it is left alone.
            if (watched == top_ && top_->isWindow() && kind_ != WindowKind::Frame &&
                event->type() == QEvent::Resize) {
                const auto* resize = static_cast<QResizeEvent*>(event);
                const QSize least = top_->minimumSizeHint();
                if (resize->oldSize().isValid() && (resize->oldSize().width() < least.width() ||
                                                    resize->oldSize().height() < least.height()))
                    QTimer::singleShot(0, this, [this] { fitInside(true); });
            }
            // The user sized the window: one Sized (or Maximized/Restored) per
            // burst of changes, once the events of the burst are through.
            if ((watched == top_ || watched == sub_) && !syncing_ && window_.isOpen() &&
                topWidget()->isVisible()) {
                int kind = Event::Sized;
                if (event->type() == QEvent::WindowStateChange)
                    kind = topWidget()->isMaximized() ? Event::Maximized : Event::Restored;
                if (std::find(sizeEvents_.begin(), sizeEvents_.end(), kind) == sizeEvents_.end()) {
                    if (sizeEvents_.empty())
                        QTimer::singleShot(0, this, [this] {
                            for (int e : sizeEvents_)
                                if (window_.isOpen()) window_.post(e);
                            sizeEvents_.clear();
                            host_.schedule();
                        });
                    sizeEvents_.push_back(kind);
                }
            }
            break;
        case QEvent::KeyPress: {
            auto& key = static_cast<QKeyEvent&>(*event);
            if (!property.isValid()) {
                // A key no widget took reaches the window: the model has it
                // where its cursor is (a key mapped to a button, Esc, Enter ...).
                if (watched != top_ && watched != sub_) break;
                if (const int code = platformKeyCode(key)) {
                    // A window whose thread waits on a box or a dialog keeps no
                    // key for later, and Escape never closes the frame.
                    if (!inputEnabled_ || (code == Key::Esc && kind_ == WindowKind::Frame)) return true;
                    act([&] { window_.userKey(code); });
                    return true;
                }
                break;
            }
            if (!inputEnabled_) return true;
            if (takeKey(property.toInt(), key)) return true;
            break;
        }
        case QEvent::ShortcutOverride: {
            // Keys the model takes must not become Qt shortcuts first.
            if (!property.isValid()) break;
            auto& key = static_cast<QKeyEvent&>(*event);
            const int code = platformKeyCode(key);
            if (code && window_.isAlert(code)) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::FocusIn: {
            if (!property.isValid() || syncing_) break;
            const int id = property.toInt();
            if (window_.exists(id) && window_.focus() != id) {
                appliedFocus_ = id;
                act([&] { window_.userFocus(id); });
            }
            break;
        }
        case QEvent::FocusOut: {
            if (!property.isValid() || syncing_) break;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            commitEntry(property.toInt());
            break;
        }
        case QEvent::MouseButtonPress: {
            auto& mouse = static_cast<QMouseEvent&>(*event);
            if (property.isValid() && mouse.button() == Qt::LeftButton)
                pressedAt_ = mouse.position().toPoint();
            // A list click carries the keys held with it (Shift, Ctrl).
            pressedButton_ = mouse.button();
            pressedModifiers_ = mouse.modifiers();
            // A click on a check-box cell being edited in place toggles it.
            if (property.isValid() && mouse.button() == Qt::LeftButton && inputEnabled_) {
                const int id = property.toInt();
                if (window_.exists(id) && isEditInPlace(window_, window_[id]) && window_[id].readOnly) {
                    const auto& keys = window_[id].alertKeys;
                    if (std::find(keys.begin(), keys.end(), Key::MouseLeft) != keys.end()) {
                        act([&] { window_.userKey(Key::MouseLeft); });
                        return true;
                    }
                }
            }
            break;
        }
        case QEvent::MouseButtonDblClick: {
            // A list without rows has no cell to report the double click: the list takes it as a key.
            if (!property.isValid() || !inputEnabled_) break;
            const int id = property.toInt();
            auto found = views_.find(id);
            if (found != views_.end() && found->second.table && watched == found->second.table->viewport() &&
                window_.exists(id) && window_[id].rows.empty())
                act([&] { window_.userDoubleClick(id, 0, 0); });
            break;
        }
        case QEvent::MouseMove: {
            if (!property.isValid()) break;
            const int id = property.toInt();
            if (!window_.exists(id) || window_[id].type != ControlType::List || window_[id].dragIds.empty())
                break;
            if (dragFromList(id, static_cast<QMouseEvent&>(*event))) return true;
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            if (!property.isValid()) break;
            auto& drag = static_cast<QDropEvent&>(*event);
            if (inputEnabled_ && takesDrop(property.toInt(), drag.mimeData()))
                drag.acceptProposedAction();
            else
                drag.ignore();
            return true;
        }
        case QEvent::Drop: {
            if (!property.isValid()) break;
            auto& drop = static_cast<QDropEvent&>(*event);
            const int id = property.toInt();
            if (!inputEnabled_ || !takesDrop(id, drop.mimeData())) {
                drop.ignore();
                return true;
            }
            const QStringList fields =
                QString::fromUtf8(drop.mimeData()->data(kDragFormat)).split(QChar('\n'));
            bool dropped = false;
            act([&] {
                dropped = window_.userDrag(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), id);
            });
            if (dropped)
                drop.acceptProposedAction();
            else
                drop.ignore();
            return true;
        }
        case QEvent::Wheel: {
            if (!property.isValid()) break;
            const int id = property.toInt();
            // Lists their owner scrolls, and page views: the owner moves them.
            if (!window_.exists(id)) break;
            const Control& target = window_[id];
            const bool pageView =
                target.type == ControlType::Image && !window_.property(report::PageViewScroll, id).empty();
            if (!target.ownerScrolls && !pageView) break;
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            const int steps = std::max(1, std::abs(delta) / 40);
            for (int i = 0; i < steps; ++i)
                act([&] { window_.userScroll(id, delta > 0 ? Event::ScrollUp : Event::ScrollDown); });
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- graph popup ----------------------------------------------------------------------

void QtWindow::graphMenu(int id, const QPoint& at) {
    if (!inputEnabled_ || !window_.isOpen() || !window_.exists(id)) return;
    using classlib::GraphCommand;
    const bool afrikaans = classlib::userLanguage() == "af";
    const classlib::GraphKind kind = window_[id].graph.kind;
    QMenu menu;
    const auto add = [&](const char* english, const char* afrikaansText, GraphCommand command,
                         bool checked = false) {
        QAction* action = menu.addAction(toQt(afrikaans ? afrikaansText : english));
        action->setData(static_cast<int>(command));
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    };
    add("&Copy", "&Kopieer", GraphCommand::Copy);
    add("&Save as picture...", "&Stoor as prent...", GraphCommand::SavePicture);
    add("&Print...", "&Druk...", GraphCommand::Print);
    menu.addSeparator();
    add("&Line graph", "&Lyngrafiek", GraphCommand::ShowLine, kind == classlib::GraphKind::Line);
    add("&Bar graph", "&Staafgrafiek", GraphCommand::ShowBar, kind == classlib::GraphKind::Bar);
    add("P&areto graph", "P&areto-grafiek", GraphCommand::ShowPareto, kind == classlib::GraphKind::Pareto);
    QAction* chosen = menu.exec(at);
    if (!chosen || !window_.exists(id)) return;
    classlib::graphCommand(window_, id, static_cast<GraphCommand>(chosen->data().toInt()));
    host_.schedule();
}

}  // namespace qthost
