// What the user does to a window, as hosts report it (see Window.h): the
// cursor moving, typing, presses, keys, picks and clicks, each turned into
// the events the window's procedure takes. Hosts call these from outside the
// window's fiber; they change only what a user can change.
#include <algorithm>
#include <stdexcept>

#include "platform/classlib/Picture.h"
#include "platform/classlib/Window.h"
#include "platform/runtime/Text.h"

namespace classlib {

namespace {

// Turns what the user does into changes of a control's state and into events handed to deliver().
// The methods build on each other: presses, picks and clicks first move the cursor through
// userFocus, and double and right clicks end as keys in userKey. Because the focus moves first,
// the control being left gets its events before those of the new one. The shared state is the
// focused control, the flag saying whether its value was already accepted, and the list of drags
// under way. A hidden or disabled control takes no input, which this first test decides for the
// rest.
bool takesInput(const Control& c) {
    return !c.hidden && !c.disabled;
}

// Shift is taken off before the comparison, and the limit of 512 shuts out Ctrl and Alt. Shift+A
// is 321, becomes 65 and counts as typed; Ctrl+A is 577 and does not.
bool isTypedKey(int key) {
    const int k = key & ~Key::ShiftOffset;
    return key < Key::CtrlOffset && ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || k == Key::Space ||
                                     k == Key::Backspace || (k >= 186 && k <= 222));
}

}  // namespace

// Lists the controls Tab can reach, in the order they stand in the window. Radio buttons and tabs
// are left out because userPress hands them to their parent option or sheet.
std::vector<int> Window::tabOrder() const {
    std::vector<int> order;
    for (const Control& c : controls_) {
        switch (c.type) {
            case ControlType::Entry:
            case ControlType::Button:
            case ControlType::Check:
            case ControlType::Option:
            case ControlType::Spin:
            case ControlType::DropList:
            case ControlType::DropCombo:
            case ControlType::Combo:
            case ControlType::List:
            case ControlType::Text:
                break;
            default:
                continue;
        }
        // A control marked skip is passed over by Tab only; userFocus does not look at the mark,
        // so a click can still put the cursor there.
        if (!takesInput(c) || c.skip) continue;
        // A control on a tab that is not showing cannot be reached.
        bool onHiddenTab = false;
        // Climbs through every parent up to 0, since a control may sit in a group on a tab of a
        // sheet that itself lies on another sheet's tab. One hidden level is enough to rule it
        // out.
        for (int parent = c.parent; parent;) {
            const Control& p = (*this)[parent];
            if (p.hidden) onHiddenTab = true;
            if (p.type == ControlType::Tab && p.parent) {
                const Control& sheet = (*this)[p.parent];
                // Finds the tab's place among its sheet's tabs, counted from 1 like the sheet's
                // selection. A control on the third tab has index 3 and is left out while the
                // selection is 1.
                int index = 0, n = 0;
                for (const Control& t : controls_)
                    if (t.type == ControlType::Tab && t.parent == p.parent) {
                        ++n;
                        if (t.id == p.id) index = n;
                    }
                if (index != sheet.selection) onHiddenTab = true;
            }
            parent = p.parent;
        }
        if (!onHiddenTab) order.push_back(c.id);
    }
    return order;
}

// Steps through the tab order and wraps at both ends.
void Window::moveFocus(int direction) {
    const std::vector<int> order = tabOrder();
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), focus_);
    std::ptrdiff_t index = at == order.end() ? -1 : at - order.begin();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // The remainder is made positive because % keeps the sign in C++. With four controls, going
    // back from index 0 gives -1, then 3, the last one; going forward from 3 gives 0. A focus
    // outside the order counts as -1, so Tab starts at the first control.
    index = ((index + direction) % n + n) % n;
    userFocus(order[static_cast<std::size_t>(index)]);
}

// Moves the cursor and tells both controls. Staying on the same control sends nothing, so callers
// may call this without checking; a control that takes no input is ignored, not reported.
void Window::userFocus(int id) {
    Control* c = findControl(id);
    if (!c || !takesInput(*c) || focus_ == id) return;
    if (focus_) {
        // A control with acceptWhenLeft gets its Accepted on the way out, before LoseFocus and
        // while it is still the focused one. One that userType has already accepted is not
        // accepted a second time.
        if (const Control* left = findControl(focus_);
            left && left->acceptWhenLeft && takesInput(*left) && !focusAccepted_)
            deliver(WindowEvent{Event::Accepted, focus_, 0, 0});
        deliver(WindowEvent{Event::LoseFocus, focus_, 0, 0});
    }
    focus_ = id;
    // Must start false for the new control, or its own acceptance on leaving would be skipped.
    focusAccepted_ = false;
    deliver(WindowEvent{Event::Selected, id, 0, 0});
}

// Replaces the whole text on the screen, as one finished entry, and sends Accepted at once. The
// bound variable is not written here. Throws when the control is read-only or takes no input.
void Window::userType(int id, std::string_view text) {
    Control& c = (*this)[id];
    if (!takesInput(c) || c.readOnly) throw std::logic_error("control " + c.equate + " takes no typing");
    userFocus(id);
    c.screen = c.upper ? rt::upper(text) : std::string(text);
    ++c.version;
    // Set after userFocus, which clears it, and before the event, so that leaving the control
    // later does not accept the same text again.
    focusAccepted_ = true;
    deliver(WindowEvent{Event::Accepted, id, 0, 0});
}

void Window::userPress(int id) {
    Control& c = (*this)[id];
    if (!takesInput(c)) throw std::logic_error("control " + c.equate + " cannot be pressed now");
    switch (c.type) {
        case ControlType::Check:
            userFocus(id);
            // A check shows "1" when ticked and an empty text when not, so each press swaps the
            // two.
            c.screen = c.screen == "1" ? "" : "1";
            break;
        // The value belongs to the option around the radio buttons: it takes the pressed button's
        // value, the cursor and the Accepted event. The radio button itself gets no event.
        case ControlType::Radio: {
            Control& option = (*this)[c.parent];
            option.screen = c.value;
            ++option.version;
            userFocus(option.id);
            deliver(WindowEvent{Event::Accepted, option.id, 0, 0});
            return;
        }
        // A press on a tab is a pick on its sheet. The tab's number is counted from 1 among the
        // tabs with the same parent, the same count tabOrder uses.
        case ControlType::Tab: {
            int index = 0;
            for (const Control& t : controls_)
                if (t.type == ControlType::Tab && t.parent == c.parent) {
                    ++index;
                    if (t.id == id) break;
                }
            userPick(c.parent, index);
            return;
        }
        case ControlType::Button:
            userFocus(id);
            break;
        default:
            break;
    }
    ++c.version;
    deliver(WindowEvent{Event::Accepted, id, Key::MouseLeft, 0});
}

// Moves the highlight of a list that holds all its rows. A page is ten rows whatever the list
// shows.
void Window::listMove(Control& list, int key) {
    const int count = static_cast<int>(list.rows.size());
    if (count == 0) return;
    int row = list.selection;
    const int page = 10;
    switch (key) {
        case Key::Up:
            row -= 1;
            break;
        case Key::Down:
            row += 1;
            break;
        case Key::PgUp:
            row -= page;
            break;
        case Key::PgDn:
            row += page;
            break;
        case Key::Home:
        case Key::CtrlHome:
            row = 1;
            break;
        case Key::End:
        case Key::CtrlEnd:
            row = count;
            break;
        default:
            return;
    }
    // Keeps the move inside the list: with 25 rows, PgDn from 20 aims at 30 and lands on 25. With
    // nothing highlighted (0), Down and Up both give row 1. A move that ends where it began sends
    // no event.
    row = std::clamp(row, 1, count);
    if (row == list.selection) return;
    list.selection = row;
    ++list.version;
    deliver(WindowEvent{Event::NewSelection, list.id, key, 0});
}

// Tries a key's meanings in a fixed order: a button mapped on the focused control, an alert key,
// the window's own Enter, Tab and Esc, then a step in a spin or list. The first that applies uses
// up the key, so alerting Enter, for instance, keeps it from the default button.
void Window::userKey(int key) {
    Control* c = focus_ ? findControl(focus_) : nullptr;
    if (c)
        for (const auto& [mapped, button] : c->keyButtons)
            if (mapped == key) {
                // The mapped key is spent even when its button is hidden or disabled; it does not
                // fall through to the alert keys or to Enter and Esc.
                if (Control* b = findControl(button); b && takesInput(*b))
                    deliver(WindowEvent{Event::Accepted, button, key, 0});
                return;
            }
    const bool alert =
        isAlert(key) ||
        (c && (std::find(c->alertKeys.begin(), c->alertKeys.end(), key) != c->alertKeys.end() ||
               (c->typedKeysAsAlerts && isTypedKey(key))));
    if (alert) {
        deliver(WindowEvent{Event::AlertKey, focus_, key, c ? c->column : 0});
        return;
    }
    switch (key) {
        case Key::Enter:
            // The entry is accepted before the default button, so the procedure has dealt with the
            // typed value by the time the button's event arrives.
            if (c && (c->type == ControlType::Entry || c->type == ControlType::Spin))
                deliver(WindowEvent{Event::Accepted, c->id, key, 0});
            if (defaultButton_ && takesInput((*this)[defaultButton_]))
                deliver(WindowEvent{Event::Accepted, defaultButton_, key, 0});
            return;
        case Key::Tab:
            moveFocus(1);
            return;
        case Key::ShiftTab:
            moveFocus(-1);
            return;
        case Key::Esc:
            // Without a cancel button that can be pressed, Esc asks the window itself to close.
            if (cancelButton_ && takesInput((*this)[cancelButton_]))
                deliver(WindowEvent{Event::Accepted, cancelButton_, key, 0});
            else
                deliver(WindowEvent{Event::CloseWindow, 0, key, 0});
            return;
        default:
            break;
    }
    if (c && c->type == ControlType::Spin && (key == Key::Up || key == Key::Down) && !c->readOnly) {
        spinStep(*c, key == Key::Up ? 1 : -1);
        return;
    }
    if (c && c->type == ControlType::List) {
        // Here the procedure moves the rows, so the highlight is left alone and the key only
        // becomes a scroll event. Keys without one are dropped.
        if (c->ownerScrolls) {
            int event = 0;
            switch (key) {
                case Key::Up:
                    event = Event::ScrollUp;
                    break;
                case Key::Down:
                    event = Event::ScrollDown;
                    break;
                case Key::PgUp:
                    event = Event::PageUp;
                    break;
                case Key::PgDn:
                    event = Event::PageDown;
                    break;
                case Key::Home:
                case Key::CtrlHome:
                    event = Event::ScrollTop;
                    break;
                case Key::End:
                case Key::CtrlEnd:
                    event = Event::ScrollBottom;
                    break;
                default:
                    break;
            }
            if (event) deliver(WindowEvent{event, c->id, key, 0});
            return;
        }
        listMove(*c, key);
    }
}

// The spin's value one step up or down, kept within its range; the
// procedure sees the new value as a new selection.
void Window::spinStep(Control& spin, int direction) {
    std::string value;
    if (rt::trim(spin.screen).empty() && spin.use.bound())
        value = spin.use.get();  // not shown yet
    else if (!deformatPicture(spin.screen, spin.picture, value))
        value.clear();
    const long now = static_cast<long>(rt::Decimal::fromText(value).toInt64());
    // A step below 1 counts as 1. The upper bound is raised to the lower one if needed, because
    // std::clamp requires low <= high. With a range of 0 to 10 and a step of 5, going up from 9
    // gives 14, held at 10; a further step changes nothing and sends nothing.
    const long next = std::clamp(now + direction * std::max(1L, spin.step), spin.rangeLow,
                                 std::max(spin.rangeLow, spin.rangeHigh));
    if (next == now) return;
    spin.screen = formatPicture(std::to_string(next), spin.picture);
    ++spin.version;
    deliver(WindowEvent{Event::NewSelection, spin.id, direction > 0 ? Key::Up : Key::Down, 0});
}

// Sends each character as a key press, unlike userType, so alert keys and mapped buttons react.
// 'a' arrives as 65 and 'A' as 321.
void Window::userTypeChars(std::string_view chars) {
    for (char ch : chars) userKey(Key::ofChar(ch));
}

// Rows and items are numbered from 1, and for lists and drop lists a number outside them throws
// before anything has changed.
void Window::userPick(int id, int row, int column, int keys) {
    Control& c = (*this)[id];
    if (!takesInput(c)) throw std::logic_error("control " + c.equate + " cannot be picked now");
    switch (c.type) {
        case ControlType::List:
            if (row < 1 || row > static_cast<int>(c.rows.size())) throw std::out_of_range("no such row");
            userFocus(id);
            c.selection = row;
            c.column = column;
            ++c.version;
            // Only the Shift and Ctrl bits are added to the mouse key, so the procedure can tell
            // an extending click from a plain one.
            deliver(WindowEvent{Event::NewSelection, id,
                                Key::MouseLeft + (keys & (Click::Shift | Click::Ctrl)), column});
            return;
        case ControlType::DropList:
        case ControlType::DropCombo:
        case ControlType::Combo:
            if (row < 1 || row > static_cast<int>(c.items.size())) throw std::out_of_range("no such item");
            userFocus(id);
            c.selection = row;
            c.screen = c.items[static_cast<std::size_t>(row - 1)].second;
            ++c.version;
            // A choice from a drop list is both a new highlight and a finished entry, so both
            // events follow, in this order.
            deliver(WindowEvent{Event::NewSelection, id, Key::MouseLeft, 0});
            deliver(WindowEvent{Event::Accepted, id, Key::MouseLeft, 0});
            return;
        // Changing the tab leaves the cursor where it is.
        case ControlType::Sheet:
            c.selection = row;
            ++c.version;
            deliver(WindowEvent{Event::NewSelection, id, Key::MouseLeft, 0});
            return;
        default:
            throw std::logic_error("control " + c.equate + " has nothing to pick");
    }
}

// A right click highlights the row under it first, so a menu opened by the key acts on that row. A
// click outside the rows only moves the cursor to the list.
void Window::userRightClick(int id, int row, int column) {
    Control& c = (*this)[id];
    if (c.type != ControlType::List) throw std::logic_error("control " + c.equate + " is no list");
    if (!takesInput(c)) throw std::logic_error("control " + c.equate + " cannot be clicked now");
    if (row >= 1 && row <= static_cast<int>(c.rows.size())) {
        userFocus(id);
        if (row != c.selection) {
            c.selection = row;
            ++c.version;
            deliver(WindowEvent{Event::NewSelection, id, Key::MouseRight, column});
        }
        // Stored before the key is sent, since an alert event takes its column from the control.
        c.column = column;
    } else {
        userFocus(id);
    }
    userKey(Key::MouseRight);
}

void Window::userDoubleClick(int id, int row, int column) {
    Control& c = (*this)[id];
    if (c.type != ControlType::List) throw std::logic_error("control " + c.equate + " is no list");
    if (row == 0 && c.rows.empty()) {
        // A double click on a list without rows: the list gets the key alone
        // (a filter panel starts its first row so).
        if (!takesInput(c)) throw std::logic_error("control " + c.equate + " cannot be clicked now");
        userFocus(id);
        userKey(Key::MouseLeft2);
        return;
    }
    userPick(id, row, column);
    userKey(Key::MouseLeft2);
    // When the double click is an alert key, userKey has already reported it as AlertKey;
    // otherwise the list gets Accepted, so the procedure hears of it one way or the other.
    if (!isAlert(Key::MouseLeft2) &&
        std::find(c.alertKeys.begin(), c.alertKeys.end(), Key::MouseLeft2) == c.alertKeys.end())
        deliver(WindowEvent{Event::Accepted, id, Key::MouseLeft2, column});
}

void Window::userHeader(int id, int column) {
    Control& c = (*this)[id];
    if (!takesInput(c)) throw std::logic_error("control " + c.equate + " cannot be clicked now");
    deliver(WindowEvent{Event::HeaderPressed, id, Key::MouseLeft, column});
}

// Carries out a whole drag and drop, and returns false without sending an event when either
// control takes no input or no identifiers match.
bool Window::userDrag(int from, int row, int column, int to) {
    const Control& source = (*this)[from];
    const Control& target = (*this)[to];
    if (!takesInput(source) || !takesInput(target)) return false;
    std::string matched;
    for (const std::string& drag : source.dragIds) {
        for (const std::string& drop : target.dropIds)
            if (!rt::clip(drag).empty() && rt::equalNoCase(rt::clip(drag), rt::clip(drop))) {
                matched = rt::clip(drag);
                break;
            }
        if (!matched.empty()) break;
    }
    if (matched.empty()) return false;
    // The drag starts with a press on the cell, which highlights its row.
    userPick(from, row, column);
    // Recorded before the events, so the drag's identifier is there when the procedure handles
    // Dragged and Dropped.
    drags_.push_back(matched);
    deliver(WindowEvent{Event::Dragged, from, Key::MouseLeft, column});
    deliver(WindowEvent{Event::Dropped, to, Key::MouseLeft, 0});
    return true;
}

void Window::userScroll(int id, int event) {
    deliver(WindowEvent{event, id, 0, 0});
}

void Window::userSized(int id, int rows) {
    Control* list = findControl(id);
    // An unchanged row count sends nothing, so a host may report the size as often as it likes.
    if (!list || list->visibleRows == rows) return;
    list->visibleRows = rows;
    deliver(WindowEvent{Event::Sized, id, 0, 0});
}

// Only asks for the close; a procedure's loop may still refuse it.
void Window::userClose() {
    deliver(WindowEvent{Event::CloseWindow, 0, 0, 0});
}

}  // namespace classlib
