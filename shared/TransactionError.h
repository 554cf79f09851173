// The one message a multi-file change shows when its transaction fails: a
// beep, then "Transaction Error - " and the driver's error text cut to 32
// characters. The caller rolls back first; this only tells the user.
#pragma once

#include <string_view>

namespace shared {

// English in either language, under the default caption.
void transactionError(int code);
// With the step that failed on a line of its own under the text.
void transactionError(int code, std::string_view step);
// In the language in force, under "Warning! Aborting" ("Proseseerings fout - "
// and "Waarskuwing! Klim uit" in Afrikaans).
void transactionErrorAborting(int code);

}  // namespace shared
