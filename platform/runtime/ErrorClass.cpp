// The error object and the per-thread error status; see ErrorClass.h.
#include "platform/runtime/ErrorClass.h"

#include <array>

#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/StandardMessages.h"

namespace rt {

namespace {

// One thread's last error: a code and its text, plus a second code and text for the file error.
// Code 0 with empty strings is the state with no error, which is also what a thread starts from.
struct ErrorStatus {
    int code = 0;
    std::string text;
    std::string fileErrorCode;
    std::string fileError;
};
ThreadSlot<ErrorStatus> status;

// The static inside the function is built on first use, so a translation can be installed from
// another file's start-up code. Unlike the error status, this one object is shared by all threads.
MessageTranslation& translation() {
    static MessageTranslation set;
    return set;
}

// Rows are number, severity, title, text. The severity picks the buttons and the outcome in
// report(). The text goes to the translation exactly as written here, with its placeholders and
// bars, so a reworded row reaches it as a different string.
const ErrorMessage kStandardMessages[] = {
    {Msg::RetrieveError, Severity::Notice, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to previous window."},
    {Msg::AccessDenied, Severity::Notice, "Access Denied",
     "Could not get write access to %File so trying read-only."},
    {Msg::InsertError, Severity::Notice, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
    {Msg::RecordChanged, Severity::Notice, "Record Was Not Updated",
     "This record was changed by another station."},
    {Msg::RecordChangedShown, Severity::Notice, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button "
     "or "
     "Ctrl+H to recall your changes."},
    {Msg::ConfirmDelete, Severity::Question, "Confirm Delete",
     "Are you sure you want to delete the highlighted record?"},
    {Msg::CreateError, Severity::Fatal, "File Creation Error", "Error: (%ErrorText) creating %File."},
    {Msg::DeleteError, Severity::Notice, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {Msg::DuplicateKey, Severity::Notice, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message"},
    {Msg::ValueError, Severity::Notice, "Value Error", "The value of %Field must be in the list : %Message."},
    {Msg::InvalidFile, Severity::Fatal, "Invalid File",
     "%File has an invalid File structure.|Error: %ErrorCode - %Error|FileError: %FileErrorCode - "
     "%FileError|"},
    {Msg::TransactionCancelled, Severity::Notice, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {Msg::NoRecords, Severity::Notice, "No Records", "There are no records available to process."},
    {Msg::OpenError, Severity::Fatal, "File Access Error",
     "File %File could not be opened.  Error: %ErrorText."},
    {Msg::ProcedureNotDefined, Severity::Notice, "Procedure not defined",
     "The Procedure %Message has not been defined."},
    {Msg::UpdateError, Severity::Notice, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {Msg::BuildKeyError, Severity::Fatal, "Key was not built",
     "Error: (%ErrorText) repairing key for %File."},
    {Msg::InvalidKey, Severity::Notice, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    {Msg::RecordHeld, Severity::Notice, "Record not read",
     "A record held by another station was encountered reading from the %File file."},
    {Msg::RestrictDelete, Severity::Notice, "Referential Integrity Delete Error",
     "This record is referenced from the file %File. This record cannot be deleted while these references "
     "exist."},
    {Msg::RestrictUpdate, Severity::Notice, "Referential Integrity Update Error",
     "This record is referenced from the file %File. Linking field(s) have been restricted from change and "
     "have "
     "been reset to original values."},
    {Msg::AutoIncrementError, Severity::Question, "Auto Increment Error",
     "Attempts to automatically number this record have failed.|File: %File|Key: %Key|Error: %ErrorText.|Try "
     "Again?"},
    {Msg::RetryDelete, Severity::Question, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {Msg::RetryUpdate, Severity::Question, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {Msg::InvalidRequest, Severity::Notice, "Invalid Request", "This form cannot be used to insert a record"},
};

}  // namespace

void setStandardMessageTranslation(MessageTranslation set) {
    translation() = std::move(set);
}

// With no translation set, the text comes back unchanged, so callers need not check for one.
std::string translatedStandardMessage(std::string_view text) {
    return translation() ? translation()(text) : std::string(text);
}

// All four fields are overwritten together. A call with only code and text leaves the file error
// empty through the header's defaults, so no file error from an earlier failure lingers beside a
// new one.
void setError(int code, std::string text, std::string fileErrorCode, std::string fileError) {
    auto& s = status.get();
    s.code = code;
    s.text = std::move(text);
    s.fileErrorCode = std::move(fileErrorCode);
    s.fileError = std::move(fileError);
}

void clearError() {
    status.get() = ErrorStatus{};
}
int errorCode() {
    return status->code;
}
// The reference points into the calling thread's status, so a later setError or clearError there
// changes what it shows. Copy the text to keep it.
const std::string& errorText() {
    return status->text;
}
const std::string& fileErrorCode() {
    return status->fileErrorCode;
}
const std::string& fileErrorText() {
    return status->fileError;
}

// Each object copies the standard table, so replacing a message in one ErrorClass leaves the
// others as they were.
ErrorClass::ErrorClass() {
    for (const auto& message : kStandardMessages) addMessage(message);
}

void ErrorClass::addMessage(ErrorMessage message) {
    messages_[message.id] = std::move(message);
}

// The pointer leads into the object's own map. Adding other numbers leaves it valid, while
// addMessage with the same number overwrites the entry it points to.
const ErrorMessage* ErrorClass::find(int id) const {
    auto it = messages_.find(id);
    return it == messages_.end() ? nullptr : &it->second;
}

// Scans left to right and appends to a separate result, so inserted values are never scanned
// themselves. With file_ "A%Key", "%File." becomes "A%Key.". Names are case-sensitive, and a '%'
// that starts no known name stays in the text.
std::string ErrorClass::fill(std::string_view text) const {
    // The error's text in the language its message is shown in, where the
    // standard messages' translation knows it; any other text as it came.
    const std::string error = translatedStandardMessage(errorText());
    // Longer names first, so "%ErrorText" is never read as "%Error" + "Text".
    const std::array<std::pair<std::string_view, std::string>, 9> values{{
        {"FileErrorCode", fileErrorCode()},
        {"FileError", fileErrorText()},
        {"ErrorText", error},
        {"ErrorCode", std::to_string(errorCode())},
        {"Message", message_},
        {"Error", error},
        {"Field", field_},
        {"File", file_},
        {"Key", key_},
    }};
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // A '%' at the very end gives an empty rest, which matches no name, so the sign is
            // copied as it is.
            std::string_view rest = text.substr(i + 1);
            bool replaced = false;
            // The first match wins, so the array order matters: "FileErrorCode" and "FileError"
            // must also stand before "File". A new name that begins with an existing one belongs
            // above it.
            for (const auto& [name, value] : values) {
                if (rest.substr(0, name.size()) == name) {
                    result += value;
                    // Skips the name only; the loop's own ++i steps over the '%'. For "%Key!" at i
                    // = 0, i becomes 3, then 4, which is the '!'.
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced) continue;
        }
        result += text[i];
    }
    return result;
}

// Looks up the entry, translates its text, fills it and shows it. Translation comes before filling
// because the translation knows the text with its placeholders, not with a particular file name or
// error in it. The title is translated but not filled.
ErrorResponse ErrorClass::report(int id) {
    const ErrorMessage* found = find(id);
    // Stands in for a number missing from the table: 99 shows "Error 99: " and the current error
    // text, as a notice. It must outlive entry, which may refer to it.
    ErrorMessage unknown{id, Severity::Notice, "Error", "Error " + std::to_string(id) + ": %ErrorText"};
    const ErrorMessage& entry = found ? *found : unknown;
    const std::string text = fill(translatedStandardMessage(entry.text));
    const std::string title = translatedStandardMessage(entry.title);
    switch (entry.severity) {
        case Severity::Notice:
            message(text, title, Icon::Exclamation, ButtonOk, ButtonOk);
            return ErrorResponse::Ok;
        // Yes is the default button, and any result other than ButtonYes counts as No.
        case Severity::Question:
            return message(text, title, Icon::Question, ButtonYes | ButtonNo, ButtonYes) == ButtonYes
                       ? ErrorResponse::Yes
                       : ErrorResponse::No;
        case Severity::Fatal:
            // The suffix keeps its two leading blanks; its words are translated.
            message(text + std::string(kFatalSuffix.substr(0, 2)) +
                        translatedStandardMessage(kFatalSuffix.substr(2)),
                    title, Icon::Hand, ButtonOk, ButtonOk);
            // Runs after the message returns, so the user has seen the text before the program
            // ends.
            endProgram(1);
            return ErrorResponse::Ended;
    }
    // Reached only when severity holds a value outside the three enumerators.
    return ErrorResponse::Ok;
}

void ErrorClass::setProcedureName(std::string name) {
    procedureNames_[ThreadContext::current().id()].push_back(std::move(name));
}

// Pops the calling thread's innermost name; with none pushed it does nothing. After pushing "A"
// and "B", one call leaves "A", and a second removes the thread's entry.
void ErrorClass::setProcedureName() {
    auto it = procedureNames_.find(ThreadContext::current().id());
    if (it == procedureNames_.end()) return;
    it->second.pop_back();
    // Dropping an emptied stack keeps every stored vector non-empty, which the back() in
    // procedureName() relies on.
    if (it->second.empty()) procedureNames_.erase(it);
}

std::string ErrorClass::procedureName() const {
    auto it = procedureNames_.find(ThreadContext::current().id());
    return it == procedureNames_.end() ? std::string() : it->second.back();
}

}  // namespace rt
