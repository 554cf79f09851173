/*
 * Reads a record by key, and undoes a failed write's transaction.
 */
#include "shared/RecordFetch.h"

#include "platform/storage/Errors.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"

namespace shared {

bool fetchBy(dict::FileAccessClass& file, std::string_view key) {
    if (file.UseFile() != 0) return false;
    if (file.TryFetch(keyIndex(key)) == 0) return true;
    file.ClearBuffer();
    return false;
}

int rolledBack(dict::FileAccessClass& file) {
    // Read before the rollback, which could replace it; 0 becomes SystemError, so a failure never
    // looks like success.
    const int code = file.GetError();
    storage::rollback();
    return code != 0 ? code : storage::SystemError;
}

}  // namespace shared
