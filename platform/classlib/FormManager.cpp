// Update forms (see FormManager.h).
#include "platform/classlib/FormManager.h"

#include <algorithm>

#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"

namespace classlib {

namespace {
// Last saved values per form procedure and field, for each logical thread.
rt::ThreadSlot<std::map<std::string, std::map<std::string, std::string>>> fieldHistory;
}  // namespace

// Holds a reference to the source, not a copy, so the source has to outlive the form.
FormManager::FormManager(std::string procedureName, std::string title, ViewSource& source)
    : WindowManager(std::move(procedureName), std::move(title)), source_(source) {
    StyleKind = 2;
}

// The alert key is what makes the recall key arrive as an AlertKey event; TakeEvent then looks the
// field up in historyFields_.
void FormManager::AddHistoryField(int control) {
    historyFields_.push_back(control);
    window[control].alertKeys.push_back(Key::FieldRecall);
}

void FormManager::SetVcrControls(int next, int previous) {
    next_ = next;
    previous_ = previous;
}

// Clearing comes first so that PrimeRecord fills an empty buffer. With no PrimeRecord set, priming
// counts as successful.
bool FormManager::prime() {
    source_.clearBuffer();
    return !PrimeRecord || PrimeRecord();
}

Level FormManager::PrimeUpdate() {
    switch (Request) {
        case InsertRecord:
            if (!InsertAllowed) {
                errorObject().report(rt::Msg::InvalidRequest);
                Response = RequestCancelled;
                return Level::Fatal;
            }
            if (!prime()) {
                Response = RequestCancelled;
                return Level::Fatal;
            }
            return Level::Benign;
        case DeleteRecord:
            // Set before the question, so that both a No and a failed delete leave the request
            // cancelled.
            Response = RequestCancelled;
            if (errorObject().report(rt::Msg::ConfirmDelete) == rt::ErrorResponse::Yes) {
                if (source_.remove() == 0) Response = RequestCompleted;
                else errorObject().report(rt::Msg::DeleteError);
            }
            // Fatal even after a successful delete, since no window is to open; Response carries
            // the outcome.
            return Level::Fatal;
        default: return Level::Benign;
    }
}

Level FormManager::Init() {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // Only controls bound to a variable become read-only; buttons without one are left as they
    // are.
    if (Request == ViewRecord)
        for (Control& c : window.controls())
            if (c.use.bound()) window.setReadOnly(c.id);
    window.addAlert(Key::Ditto);
    window.display();
    // The baseline that Changed compares with.
    opening_ = boundValues();
    return level;
}

// Reads the variables, not the screen, so typed input shows up only after window.update(), as in
// Changed.
std::map<int, std::string> FormManager::boundValues() const {
    std::map<int, std::string> values;
    for (const Control& c : window.controls())
        if (c.use.bound()) values[c.id] = c.use.get();
    return values;
}

// Compares values, not keystrokes: "Ann" changed to "Anna" and back to "Ann" counts as unchanged.
bool FormManager::Changed() {
    window.update();
    return boundValues() != opening_;
}

// Does nothing unless Save has stored values from a refused change; a later successful save
// empties them again.
void FormManager::recallOwnChanges() {
    for (const auto& [id, value] : dittoValues_)
        if (window.exists(id) && !window[id].readOnly) window.change(id, value);
}

Level FormManager::TakeEvent() {
    if (window.event() == Event::AlertKey && window.keyCode() == Key::FieldRecall &&
        std::find(historyFields_.begin(), historyFields_.end(), window.field()) != historyFields_.end()) {
        const auto& saved = (*fieldHistory)[ProcedureName];
        // Looked up by equate within the procedure's own map, the same keys rememberHistory
        // writes.
        const auto it = saved.find(window[window.field()].equate);
        if (it != saved.end() && !window[window.field()].readOnly) window.change(window.field(), it->second);
        // Notify even when nothing was recalled, so the key does not go on to the base class.
        return Level::Notify;
    }
    if (window.event() == Event::AlertKey && window.keyCode() == Key::Ditto) {
        recallOwnChanges();
        return Level::Notify;
    }
    return WindowManager::TakeEvent();
}

Level FormManager::TakeAccepted() {
    const int field = window.field();
    // The test for a nonzero field matters because ditto_, next_ and previous_ are 0 until set,
    // and would otherwise match an event without a field.
    if (field && field == ditto_) {
        recallOwnChanges();
        return Level::Benign;
    }
    if (field && field == CancelControl)
        if (const unsigned answer = askToSave()) {
            if (answer == rt::ButtonYes) PostCompleted();
            else if (answer == rt::ButtonNo) closeForm(RequestCancelled);
            return Level::Benign;  // Cancel: back to the form
        }
    if (field && (field == next_ || field == previous_)) {
        // Noted before PostCompleted, because TakeCompleted reads it to learn which way to move
        // after saving.
        pendingVcr_ = field == next_ ? Vcr::Forward : Vcr::Backward;
        // A viewed record has nothing to save, so the move is requested and the form closed at
        // once.
        if (Request == ViewRecord) {
            VCRRequest() = pendingVcr_;
            pendingVcr_ = 0;
            closeForm(RequestCompleted);
        } else {
            PostCompleted();
        }
        return Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

// The save-changes question when Cancel or the close box would drop a
// change: the button pressed, 0 when there was nothing to ask.
unsigned FormManager::askToSave() {
    // Changed stands last because it writes the screen into the variables; it is skipped when no
    // question could follow.
    if (!ConfirmCancel || (Request != InsertRecord && Request != ChangeRecord) || !Changed()) return 0;
    return rt::message(SaveChangesText, SaveChangesCaption, rt::Icon::Question,
                       rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel, rt::ButtonYes);
}

void FormManager::closeForm(int response) {
    // Must be set before CloseWith, or TakeCloseEvent could ask about saving a second time.
    closing_ = true;
    CloseWith(response);
}

Level FormManager::TakeCloseEvent() {
    if (!closing_)
        switch (askToSave()) {
            case 0: break;
            case rt::ButtonYes: PostCompleted(); return Level::Notify;  // closes once saved
            // Leaves the switch and closes through the base class, with the request marked
            // cancelled.
            case rt::ButtonNo: Response = RequestCancelled; break;
            default: return Level::Notify;
        }
    return WindowManager::TakeCloseEvent();
}

Level FormManager::TakeCompleted() {
    const long vcr = pendingVcr_;
    // Cleared before saving, so a move whose save fails is not carried out by a later OK.
    pendingVcr_ = 0;
    if (Request == ViewRecord) {
        closeForm(RequestCompleted);
        return Level::Benign;
    }
    Update();
    if (!Save()) return Level::Notify;  // the form stays open
    // Has to run before prime below, which clears the buffer the values come from.
    rememberHistory();
    dittoValues_.clear();
    // A next or previous button ends the series, as the form must close for the list to move.
    if (Request == InsertRecord && InsertSeries && !vcr) {
        ++savedInserts_;
        if (prime()) {
            window.display();
            // A new baseline, so that the freshly primed record does not count as changed.
            opening_ = boundValues();
            for (const Control& c : window.controls())
                if (c.type == ControlType::Entry && !c.hidden && !c.disabled && !c.readOnly) {
                    window.select(c.id);
                    break;
                }
            return Level::Benign;
        }
    }
    // Writes 0 after a plain OK, so no move is requested. Also reached when priming the next
    // insert fails, as the last record was saved.
    VCRRequest() = vcr;
    closeForm(RequestCompleted);
    return Level::Benign;
}

bool FormManager::Save() {
    rt::ErrorClass& errors = errorObject();
    if (Request == InsertRecord) {
        const int result = source_.add();
        if (result == 0) return true;
        if (result == 40) errors.reportMessage(rt::Msg::DuplicateKey, duplicateKeyText(source_));
        else if (!writeFailureShown(source_, result, false)) errors.report(rt::Msg::InsertError);
        return false;
    }
    // Copied before put, since a refused put can replace the buffer with another station's
    // version.
    const std::map<int, std::string> own = boundValues();
    for (;;) {
        const int result = source_.put();
        if (result == 0) return true;
        if (result == 89) {
            // Another station changed the record: its version is in the buffer
            // now; show it and keep the user's values for Ctrl+H.
            dittoValues_ = own;
            errors.report(rt::Msg::RecordChangedShown);
            window.display();
            // Leaves the loop instead of retrying, so the other version is not overwritten before
            // the user has seen it.
            return false;
        }
        if (result == 40) errors.reportMessage(rt::Msg::DuplicateKey, duplicateKeyText(source_));
        // A Yes repeats put with the same buffer; anything else returns false and TakeCompleted
        // keeps the form open.
        if (errors.report(rt::Msg::RetryUpdate) != rt::ErrorResponse::Yes) return false;
    }
}

// Each save overwrites the previous values, and because they are kept outside the form, a later
// form with the same ProcedureName on this thread can recall them.
void FormManager::rememberHistory() {
    auto& saved = (*fieldHistory)[ProcedureName];
    for (int id : historyFields_) {
        const Control& c = window[id];
        if (c.use.bound()) saved[c.equate] = c.use.get();
    }
}

}  // namespace classlib
