// Update forms: insert, change, delete or view one record of a view.
//
// Insert primes the record buffer (cleared, then PrimeRecord) before the
// window opens; a priming failure keeps the form shut. Delete shows no
// window: it asks the standard confirmation and deletes on Yes, answering
// Completed, else Cancelled. View makes every entry read-only and OK only
// closes. OK accepts every field again, then saves: an insert that fails
// shows the error and the form stays open; a change that fails shows the
// error and asks whether to save again (Yes tries again). An insert series
// clears and primes the form again after each saved insert and stays open
// until Cancel. Field recall: Ctrl+' in a registered field puts back the
// value it had in the record this form last saved on this thread.
//
// A change refused because another station changed the record meanwhile
// shows that station's version (message 8); Ctrl+H or the Ditto button then
// puts the user's own values back over it, to be saved with OK. A form that
// confirms Cancel asks, when anything was changed, whether to save the
// changes: Yes saves as OK does, No closes without saving, Cancel stays.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/classlib/WindowManager.h"

namespace classlib {

class FormManager : public WindowManager {
public:
    FormManager(std::string procedureName, std::string title, ViewSource& source);

    // Primes a new record after the buffer was cleared; false keeps the form shut.
    std::function<bool()> PrimeRecord;
    bool InsertSeries = false;
    bool InsertAllowed = true;  // a change-only form refuses inserts ("Invalid Request")
    // Fields whose last saved value Ctrl+' brings back.
    void AddHistoryField(int control);
    // Buttons that save and ask the list for the next or previous record.
    void SetVcrControls(int next, int previous);
    // The button that does what Ctrl+H does.
    void SetDittoControl(int ditto) { ditto_ = ditto; }
    // Cancel (or the close box) after a change asks whether to save it (inserts and changes).
    bool ConfirmCancel = false;
    std::string SaveChangesText = "Do you want to save the changes to this record?";
    std::string SaveChangesCaption = "Save Changes";
    // Whether any bound field differs from what the form showed when it opened
    // (or was last primed); takes the screen into the variables first.
    bool Changed();

    Level PrimeUpdate() override;
    Level Init() override;
    Level TakeEvent() override;
    Level TakeAccepted() override;
    Level TakeCompleted() override;
    Level TakeCloseEvent() override;

    // Saves the buffer as the request says; true when it was written.
    virtual bool Save();
    int SavedInserts() const { return savedInserts_; }

private:
    bool prime();
    void rememberHistory();
    std::map<int, std::string> boundValues() const;
    void recallOwnChanges();
    unsigned askToSave();
    void closeForm(int response);
    ViewSource& source_;
    std::vector<int> historyFields_;
    int next_ = 0, previous_ = 0, ditto_ = 0;
    bool closing_ = false;  // the form itself is closing (no question then)
    std::map<int, std::string> opening_;  // bound values as the form showed them first
    std::map<int, std::string> dittoValues_;  // the user's values of a refused change
    long pendingVcr_ = 0;
    int savedInserts_ = 0;
};

}  // namespace classlib
