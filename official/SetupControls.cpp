// The set-up windows' shared controls (see SetupControls.h).
#include "official/SetupControls.h"

#include <chrono>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/Window.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/RecordFetch.h"
#include "shared/TransactionError.h"

namespace vlk3b {

int dateEntry(classlib::Window& window, const char* equate, std::int32_t& value, const char* tip) {
    const int id = window.add(classlib::ControlType::Entry, equate);
    // The entry works on the caller's own variable, which therefore has to outlive the window.
    window.setUse(id, classlib::UseBinding::of(value));
    window[id].picture = "@d17";
    if (tip) window[id].tip = tip;
    return id;
}

int checkBox(classlib::Window& window, const char* equate, const char* text, int& value) {
    const int id = window.add(classlib::ControlType::Check, equate, text);
    window.setUse(id, classlib::UseBinding::of(value));
    // Assigned by character: g++ 12 misreads a literal assignment here (GCC bug 105329).
    window[id].trueValue.assign(1, '1');
    window[id].falseValue.assign(1, '0');
    return id;
}

bool pickRegistered(std::string_view name) {
    const std::function<void()>* picker = classlib::findProcedure<void()>(name);
    if (!picker || !*picker) return false;
    // The request is shared by all procedures of the thread, so the caller's value is kept here
    // and put back once the picker returns.
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    // Cleared first, so that a completed response left by an earlier picker cannot pass for a
    // choice when this one ends without setting any.
    classlib::GlobalResponse() = 0;
    (*picker)();
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

bool inCheckedWorkFileTransaction(const std::function<bool()>& walk) {
    dict::FileAccessClass& rows = dict::Access::ZTW50();
    rows.UseFile();
    storage::KeyedFile* const files[] = {rows.File()};
    // A non-zero code means no transaction was opened, so the walk is not run and there is nothing
    // to roll back.
    if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
        shared::transactionError(rc);
        return false;
    }
    if (!walk()) {
        // The argument is evaluated first, so the rows are undone before the message appears.
        shared::transactionError(shared::rolledBack(rows));
        return false;
    }
    // The commit's code is held in rc across the rollback, so the message reports why the commit
    // failed.
    if (const int rc = storage::commit()) {
        storage::rollback();
        shared::transactionError(rc);
        return false;
    }
    return true;
}

bool takeBirthGroup(std::string& code, std::string& description) {
    if (rt::clip(code).empty()) return true;
    dict::Access::ZTG10().ClearBuffer();
    dict::G10().GROUPCODE = rt::clip(code);
    // The picker opens only when the fetch fails. Either way the group ends up in the G10 buffer,
    // from which the lines below fill both values; a cancelled picker leaves them as the caller
    // had them.
    if (!shared::fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY") && !pickRegistered("SelectBirthGroups"))
        return false;
    code = dict::G10().GROUPCODE.clipped();
    description = dict::G10().GROUPDESCRIPTION.clipped();
    return true;
}

}  // namespace vlk3b
