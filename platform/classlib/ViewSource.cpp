// What lists and forms need to know of any view (see ViewSource.h).
#include "platform/classlib/ViewSource.h"

#include <algorithm>

#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace classlib {

SortValue sortValue(std::string_view value, bool numeric) {
    SortValue sort;
    sort.numeric = numeric;
    if (numeric)
        sort.number = rt::Decimal::fromText(value);
    else
        sort.text = rt::upper(rt::clipView(value));
    return sort;
}

int compareSortValues(const SortValue& a, const SortValue& b) noexcept {
    if (a.numeric) return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
    const std::size_t n = std::max(a.text.size(), b.text.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned x = static_cast<unsigned char>(i < a.text.size() ? a.text[i] : ' ');
        const unsigned y = static_cast<unsigned char>(i < b.text.size() ? b.text[i] : ' ');
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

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

rt::Decimal sumColumn(ViewSource& source, std::size_t column) {
    rt::Decimal total;
    constexpr int kChunk = 256;
    std::vector<ViewRow> rows = source.read(nullptr, kChunk, true);
    while (!rows.empty()) {
        for (const ViewRow& row : rows) total += rt::takenAsNumber(row.fields[column]);
        if (rows.size() < kChunk) break;
        const ViewRow last = rows.back();
        rows = source.read(&last, kChunk, true);
    }
    return total;
}

}  // namespace classlib
