// What lists and forms need to know of any view (see ViewSource.h).
#include "platform/classlib/ViewSource.h"

#include "platform/classlib/RelationManagerView.h"
#include "platform/storage/Errors.h"

namespace classlib {

SortOrder orderWithinRange(const SortOrder& previous, SortOrder next, std::size_t rangeLength) {
    if (!rangeLength || next.empty() || previous.size() < rangeLength) return next;
    bool leads = next.size() >= rangeLength;
    for (std::size_t i = 0; leads && i < rangeLength; ++i) leads = next[i].field == previous[i].field;
    if (leads) return next;
    SortOrder order(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(rangeLength));
    for (const SortComponent& c : next) {
        bool ranged = false;
        for (const SortComponent& r : order) ranged = ranged || r.field == c.field;
        if (!ranged) order.push_back(c);
    }
    return order;
}

bool writeFailureShown(const ViewSource& source, int result, bool deleting) {
    if (!result || !dynamic_cast<const RelationManagerView*>(&source.writer())) return false;
    // The relation manager reports every delete it could not do; for inserts
    // and changes it leaves the file's own refusals (a duplicate key, a record
    // changed by another station) to the caller and shows what its rules and
    // field checks refused, which reach us without a driver error.
    return deleting || result == storage::SystemError;
}

}  // namespace classlib
