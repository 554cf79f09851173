// Work-file clearing. The list goes in one statement, which SQLite makes or
// undoes as a whole: when it cannot finish (another holder of the lock past
// the one-second wait) no record is touched, so a failed clearing never leaves
// half a work list. It runs on its own rather than in a transaction of the
// thread's: there every deleted row went through the transaction's undo log
// one by one, where SQLite alone empties the table at once.
#include "shared/WorkFileClearing.h"

#include <chrono>

#include "dictionary/Vlk01Access.h"
#include "platform/storage/Connection.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/TransactionError.h"

namespace shared {

void clearWorkFile(dict::FileAccessClass& file) {
    if (file.UseFile() != 0) return;
    storage::KeyedFile* driver = file.File();
    if (driver->records() == 0) return;

    if (storage::transactionActive()) {
        // Inside a transaction of the thread's the clearing cannot commit alone.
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
        return;
    }
    storage::Connection& connection = *driver->connection();
    const auto wait = connection.lockWait();
    connection.setLockWait(std::chrono::seconds(1));
    const int rc = driver->eraseAll();
    connection.setLockWait(wait);
    if (rc != 0) {
        transactionError(driver->error());
        return;
    }
    file.ClearBuffer();
}

}  // namespace shared

namespace shared {

bool inWorkFileTransaction(const std::function<bool()>& walk) {
    return inFileTransaction(dict::Access::ZTW50(), walk);
}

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
