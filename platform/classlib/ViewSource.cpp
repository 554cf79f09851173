// What lists and forms need to know of any view (see ViewSource.h).
#include "platform/classlib/ViewSource.h"

#include "platform/classlib/RelationManagerView.h"
#include "platform/storage/Errors.h"

namespace classlib {

bool writeFailureShown(const ViewSource& source, int result, bool deleting) {
    if (!result || !dynamic_cast<const RelationManagerView*>(&source.writer())) return false;
    // The relation manager reports every delete it could not do; for inserts
    // and changes it leaves the file's own refusals (a duplicate key, a record
    // changed by another station) to the caller and shows what its rules and
    // field checks refused, which reach us without a driver error.
    return deleting || result == storage::SystemError;
}

}  // namespace classlib
