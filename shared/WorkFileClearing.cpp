// Work-file clearing. The deletes run only inside the transaction: when it
// cannot be started (another holder of the lock past the one-second wait) no
// record is touched, so a failed clearing never leaves half a work list.
#include "shared/WorkFileClearing.h"

#include <chrono>

#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/TransactionError.h"

namespace shared {

void clearWorkFile(dict::FileAccessClass& file) {
    if (file.UseFile() != 0) return;
    storage::KeyedFile* driver = file.File();
    if (driver->records() == 0) return;

    storage::KeyedFile* const enlisted[] = {driver};
    if (int rc = storage::logout(std::chrono::seconds(1), enlisted)) {
        transactionError(rc);
        return;
    }
    file.ClearBuffer();
    if (file.SetOrder(-1) == 0) {
        while (file.TryNext() == 0) {
            if (driver->erase() != 0) {
                const int code = driver->error();
                storage::rollback();
                transactionError(code);
                return;
            }
        }
    }
    // A commit that cannot be made is undone as a whole; the user hears of it.
    if (int rc = storage::commit()) transactionError(rc);
}

}  // namespace shared
