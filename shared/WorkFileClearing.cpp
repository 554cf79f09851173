// Work-file clearing. The list goes in one statement inside a transaction:
// when the transaction cannot be started (another holder of the lock past the
// one-second wait) no record is touched, and a delete or commit that fails
// leaves the whole list, so a failed clearing never leaves half a work list.
#include "shared/WorkFileClearing.h"

#include <chrono>

#include "dictionary/Vlk01Access.h"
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
    if (driver->eraseAll() != 0) {
        const int code = driver->error();
        storage::rollback();
        transactionError(code);
        return;
    }
    file.ClearBuffer();
    // A commit that cannot be made is undone as a whole; the user hears of it.
    if (int rc = storage::commit()) transactionError(rc);
}

}  // namespace shared

namespace shared {

bool inWorkFileTransaction(const std::function<bool()>& walk) { return inFileTransaction(dict::Access::ZTW50(), walk); }

bool inFileTransaction(dict::FileAccessClass& file, const std::function<bool()>& walk) {
    file.UseFile();
    storage::KeyedFile* const enlisted[] = {file.File()};
    if (storage::logout(std::chrono::seconds(1), enlisted) != 0) return false;
    if (!walk()) {
        storage::rollback();
        return false;
    }
    return storage::commit() == 0;
}

}  // namespace shared
