// The window's toolbar (see WindowToolbar.h).
#include "platform/classlib/WindowToolbar.h"

namespace classlib {

// Turns a press on one of its buttons into a call on the target list or on the window, and keeps
// the buttons' enabled state in step with the list. The constructor adds the toolbar to the
// manager as a companion, through which it is handed events. Each event it takes ends with a pass
// over the buttons, whether or not one was pressed.
WindowToolbar::WindowToolbar(WindowManager& manager) : manager_(manager) { manager.AddItem(*this); }

void WindowToolbar::AddButton(int control, ToolbarAction action) { buttons_.emplace_back(control, action); }

void WindowToolbar::followTarget() {
    Window& w = manager_.window;
    // False without a target as well as for an empty page, so the cases below can use rows without
    // testing the pointer again.
    const bool rows = target_ && !target_->Page().empty();
    for (const auto& [control, action] : buttons_) {
        bool enabled = true;
        switch (action) {
            // Needs a list but no row: an empty list can still take its first record.
            case ToolbarAction::Insert: enabled = target_ && manager_.Request != ViewRecord; break;
            case ToolbarAction::Change:
            case ToolbarAction::Delete: enabled = rows && manager_.Request != ViewRecord; break;
            case ToolbarAction::Select: enabled = rows && target_->SelectMode(); break;
            case ToolbarAction::History:
            case ToolbarAction::Close: enabled = true; break;
            default: enabled = rows; break;
        }
        // Equal flags mean the control is in the wrong state: disabled true and enabled true calls
        // disable(control, false). Controls already right are left alone.
        if (w[control].disabled == enabled) w.disable(control, !enabled);
    }
}

Level WindowToolbar::TakeEvent(WindowManager& manager) {
    Window& w = manager.window;
    Level level = Level::Benign;
    if (w.event() == Event::Accepted && w.field()) {
        for (const auto& [control, action] : buttons_) {
            if (control != w.field()) continue;
            // Set before the action is chosen, so the press ends here even when no list is
            // attached.
            level = Level::Notify;
            switch (action) {
                case ToolbarAction::History:
                    // Recall is posted as a key to the control with the focus, to be handled there
                    // as a later event; without a focus nothing happens.
                    if (w.focus()) w.post(Event::AlertKey, w.focus(), Key::FieldRecall);
                    break;
                case ToolbarAction::Close: manager.CloseWith(manager.CloseResponse); break;
                default:
                    if (!target_) break;
                    switch (action) {
                        case ToolbarAction::Insert: target_->AskInsert(); break;
                        case ToolbarAction::Change: target_->AskChange(); break;
                        case ToolbarAction::Delete: target_->AskDelete(); break;
                        case ToolbarAction::Select: target_->AskSelect(); break;
                        case ToolbarAction::Top: target_->Scroll(Event::ScrollTop); break;
                        case ToolbarAction::PageUp: target_->Scroll(Event::PageUp); break;
                        case ToolbarAction::Up: target_->Scroll(Event::ScrollUp); break;
                        case ToolbarAction::Down: target_->Scroll(Event::ScrollDown); break;
                        case ToolbarAction::PageDown: target_->Scroll(Event::PageDown); break;
                        case ToolbarAction::Bottom: target_->Scroll(Event::ScrollBottom); break;
                        default: break;
                    }
            }
        }
    }
    // Comes after the action, so the buttons reflect what it did to the list.
    followTarget();
    return level;
}

}  // namespace classlib
