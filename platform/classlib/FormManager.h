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

    Level PrimeUpdate() override;
    Level Init() override;
    Level TakeEvent() override;
    Level TakeAccepted() override;
    Level TakeCompleted() override;

    // Saves the buffer as the request says; true when it was written.
    virtual bool Save();
    int SavedInserts() const { return savedInserts_; }

private:
    bool prime();
    void rememberHistory();
    ViewSource& source_;
    std::vector<int> historyFields_;
    int next_ = 0, previous_ = 0;
    long pendingVcr_ = 0;
    int savedInserts_ = 0;
};

}  // namespace classlib
