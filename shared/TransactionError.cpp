// The transaction-error message every multi-file change shares.
#include "shared/TransactionError.h"

#include <string>

#include "platform/runtime/Message.h"
#include "platform/storage/Errors.h"
#include "shared/Globals.h"

namespace shared {

namespace {
// A text of 32 bytes or fewer passes whole, since substr stops at the end.
std::string errorText(int code) {
    return std::string(storage::errorText(code)).substr(0, 32);
}
}  // namespace

void transactionError(int code) {
    rt::beep(150, 16);
    rt::message("Transaction Error - " + errorText(code));
}

// The bar in the message breaks the line, which puts the step below the error text.
void transactionError(int code, std::string_view step) {
    rt::beep(150, 16);
    rt::message("Transaction Error - " + errorText(code) + "|" + std::string(step));
}

// Language number 2 picks Afrikaans, any other value English. Nothing here ends the transaction or
// the program: the caller gets control back and must stop its own work.
void transactionErrorAborting(int code) {
    const bool afrikaans = GLO().LANGUAGENO == 2;
    rt::beep(150, 16);
    rt::message((afrikaans ? "Proseseerings fout - " : "Transaction Error - ") + errorText(code),
                afrikaans ? "Waarskuwing! Klim uit" : "Warning! Aborting");
}

}  // namespace shared
