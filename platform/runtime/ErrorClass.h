// The error object: reports data-file and request errors from a table of
// numbered messages, and the per-thread error status that drivers leave
// behind (error code and text, file-error code and text).
//
// Guarantees:
// - A notice shows its message with OK; a question asks Yes/No; a fatal error
//   shows its text followed by "  Press OK to end this application" and then
//   ends the program through rt::endProgram.
// - Placeholders are filled in one pass: a value that itself contains
//   "%File" or the like is shown as it is, never expanded again.
// - The procedure-name stack is kept per logical thread, so procedures on two
//   threads that enter and leave in any interleaving never pop each other's
//   names.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/LogicalThread.h"

namespace rt {

// ---- per-thread error status ---------------------------------------------------

// Codes the runtime's own file and program operations leave.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kFileSystemError = 90;

void setError(int code, std::string text, std::string fileErrorCode = {}, std::string fileError = {});
void clearError();
int errorCode();                     // ERRORCODE()
const std::string& errorText();      // ERROR()
const std::string& fileErrorCode();  // FILEERRORCODE()
const std::string& fileErrorText();  // FILEERROR()

// ---- the message table ---------------------------------------------------------

enum class Severity { Notice, Question, Fatal };

struct ErrorMessage {
    int id = 0;
    Severity severity = Severity::Notice;
    std::string title;
    std::string text;
};

// Message numbers of the standard table.
namespace Msg {
inline constexpr int RetrieveError = 1;
inline constexpr int AccessDenied = 2;
inline constexpr int InsertError = 4;
inline constexpr int RecordChanged = 7;
inline constexpr int RecordChangedShown = 8;
inline constexpr int ConfirmDelete = 11;
inline constexpr int CreateError = 12;
inline constexpr int DeleteError = 13;
inline constexpr int DuplicateKey = 15;
inline constexpr int ValueError = 19;
inline constexpr int InvalidFile = 26;
inline constexpr int TransactionCancelled = 27;
inline constexpr int NoRecords = 28;
inline constexpr int OpenError = 29;
inline constexpr int ProcedureNotDefined = 30;
inline constexpr int UpdateError = 31;
inline constexpr int BuildKeyError = 32;
inline constexpr int InvalidKey = 33;
inline constexpr int RecordHeld = 34;
inline constexpr int RestrictDelete = 36;
inline constexpr int RestrictUpdate = 37;
inline constexpr int AutoIncrementError = 38;
inline constexpr int RetryDelete = 39;
inline constexpr int RetryUpdate = 40;
inline constexpr int InvalidRequest = 90;  // "This form cannot be used to insert a record"
}  // namespace Msg

// What the user answered.
enum class ErrorResponse { Ok, Yes, No, Ended };

inline constexpr std::string_view kFatalSuffix = "  Press OK to end this application";

class ErrorClass {
  public:
    ErrorClass();  // with the standard table

    // Adds a message, or replaces the one with the same number.
    void addMessage(ErrorMessage message);
    const ErrorMessage* find(int id) const;

    // Values for the placeholders.
    void setFile(std::string file) { file_ = std::move(file); }              // %File
    void setKey(std::string key) { key_ = std::move(key); }                  // %Key
    void setField(std::string field) { field_ = std::move(field); }          // %Field
    void setMessage(std::string message) { message_ = std::move(message); }  // %Message

    // The message's text with its placeholders filled from the values above
    // and the calling thread's error status.
    std::string fill(std::string_view text) const;

    // Shows message `id` and returns the answer; for a fatal message the
    // program ends (Ended is returned only if the end handler returns).
    ErrorResponse report(int id);
    ErrorResponse reportFile(int id, std::string file) {
        setFile(std::move(file));
        return report(id);
    }
    ErrorResponse reportMessage(int id, std::string message) {
        setMessage(std::move(message));
        return report(id);
    }

    // The procedure-name stack: a procedure pushes its name on entry and pops
    // it on exit. The name is that of the calling thread's innermost procedure.
    void setProcedureName(std::string name);
    void setProcedureName();
    std::string procedureName() const;

  private:
    std::map<int, ErrorMessage> messages_;
    std::string file_, key_, field_, message_;
    std::map<ThreadId, std::vector<std::string>> procedureNames_;
};

}  // namespace rt
