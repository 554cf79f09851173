// The set-up windows' transactions on the work file (see WorkFile.h).
#include "cards/WorkFile.h"

#include <chrono>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"

namespace vlk3a {

bool inWorkFileTransaction(const std::function<bool()>& walk) {
    dict::FileAccessClass& rows = dict::Access::ZTW50();
    rows.UseFile();
    storage::KeyedFile* const enlisted[] = {rows.File()};
    if (storage::logout(std::chrono::seconds(1), enlisted) != 0) return false;
    if (!walk()) {
        storage::rollback();
        return false;
    }
    return storage::commit() == 0;
}

void openAnimalsAndWorkFile() {
    dict::Relate::ZTC10().Open();
    dict::Relate::ZTW50().Open();
    dict::Access::ZTC10S().UseFile();
}

void closeAnimalsAndWorkFile() {
    dict::Relate::ZTW50().Close();
    dict::Relate::ZTC10().Close();
}

}  // namespace vlk3a
