// The in-memory keyed table (see ViewTable.h).
#include "platform/classlib/ViewTable.h"

#include <algorithm>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Text.h"

namespace classlib {

// Keeps rows in a map by position and serves them in a chosen order, with a record buffer of use
// bindings as the way in and out. Reads and locates work on a cached list of row pointers and sort
// values, which sorted() rebuilds once a change to the rows or the order has cleared sortedValid_.
// Range and filter are applied while reading, so they leave that cache alone. load() fills the
// buffer and notes the row's position, on which a later put() or remove() acts; add() and put()
// check the unique keys before they store.
std::string duplicateKeyText(const ViewSource& source) {
    std::string name = source.duplicateKeyName();
    return name.empty() ? rt::errorText() : name;
}

ViewTable::ViewTable(std::vector<UseBinding> buffer) : buffer_(std::move(buffer)) {}

void ViewTable::addUniqueKey(std::vector<int> fields, std::string name) {
    uniqueKeys_.emplace_back(std::move(fields), std::move(name));
}

// Positions start at 1 and are not reused, so 0 can stand for no row and equal rows sort in order
// of entry. The resize pads a short row with empty texts, because comparisons index the fields
// without a check.
std::uint64_t ViewTable::append(std::vector<std::string> fields) {
    fields.resize(buffer_.size());
    const std::uint64_t position = nextPosition_++;
    ViewRow row;
    row.fields = std::move(fields);
    row.position = position;
    rows_[position] = std::move(row);
    sortedValid_ = false;
    return position;
}

// The length of the current range goes into the order, so a range meant to shape it has to be set
// first; setRange() does not work the order out again.
void ViewTable::setOrder(SortOrder order) {
    order_ = orderWithinRange(order_, std::move(order), range_.size());
    sortedValid_ = false;
}

void ViewTable::setRange(std::vector<std::string> prefix) { range_ = std::move(prefix); }
void ViewTable::setFilter(std::function<bool(const ViewRow&)> filter) { filter_ = std::move(filter); }

int ViewTable::compareField(int field, const std::string& a, const std::string& b) const {
    // Numeric fields compare by value, so 9 comes before 10, where as text 10 would come first.
    if (buffer_[static_cast<std::size_t>(field)].numeric()) {
        const auto x = rt::Decimal::fromText(a), y = rt::Decimal::fromText(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const int c = rt::compareNoCase(rt::clip(a), rt::clip(b));
    // Brought to -1, 0 or 1, so a caller can negate it for a descending field.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ViewTable::compare(const ViewRow& a, const ViewRow& b) const {
    for (const SortComponent& s : order_) {
        const auto f = static_cast<std::size_t>(s.field);
        const int c = compareField(s.field, a.fields[f], b.fields[f]);
        if (c) return s.descending ? -c : c;
    }
    return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
}

bool ViewTable::inView(const ViewRow& row) const {
    // Range value i is matched with order component i, and the shorter of the two lists ends the
    // check.
    for (std::size_t i = 0; i < range_.size() && i < order_.size(); ++i)
        if (compareField(order_[i].field, row.fields[static_cast<std::size_t>(order_[i].field)], range_[i]) != 0)
            return false;
    return !filter_ || filter_(row);
}

std::vector<SortValue> ViewTable::sortKeys(const ViewRow& row) const {
    std::vector<SortValue> keys;
    keys.reserve(order_.size());
    for (const SortComponent& s : order_)
        keys.push_back(sortValue(row.fields[static_cast<std::size_t>(s.field)],
                                 buffer_[static_cast<std::size_t>(s.field)].numeric()));
    return keys;
}

// Must rank rows just as sorted() left them, since read() does its binary search with it. Both key
// lists need one entry per order component.
int ViewTable::compareKeys(const std::vector<SortValue>& a, std::uint64_t aPosition,
                           const std::vector<SortValue>& b, std::uint64_t bPosition) const {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const int c = compareSortValues(a[i], b[i]);
        if (c) return order_[i].descending ? -c : c;
    }
    return aPosition < bPosition ? -1 : (aPosition > bPosition ? 1 : 0);
}

// The pointers aim into the nodes of rows_, which stay put when other rows are added. A removed
// row leaves a dangling pointer here, so whatever erases a row must clear sortedValid_.
const std::vector<const ViewRow*>& ViewTable::sorted() {
    if (!sortedValid_) {
        // Each row's sort values are made once, never in a comparison.
        struct Keyed {
            std::vector<SortValue> keys;
            const ViewRow* row;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(rows_.size());
        for (const auto& [position, row] : rows_) keyed.push_back({sortKeys(row), &row});
        // Position breaks ties, so the result is fixed although std::sort is not stable.
        std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
            return compareKeys(a.keys, a.row->position, b.keys, b.row->position) < 0;
        });
        sorted_.clear();
        sortedKeys_.clear();
        sorted_.reserve(keyed.size());
        sortedKeys_.reserve(keyed.size());
        // Rows and keys move across together, so the same index in both lists means the same row.
        for (Keyed& k : keyed) {
            sorted_.push_back(k.row);
            sortedKeys_.push_back(std::move(k.keys));
        }
        sortedValid_ = true;
    }
    return sorted_;
}

std::vector<ViewRow> ViewTable::read(const ViewRow* from, int count, bool forward, bool inclusive) {
    const auto& all = sorted();
    std::vector<ViewRow> out;
    if (count <= 0) return out;
    std::ptrdiff_t i;
    if (!from) {
        i = forward ? 0 : static_cast<std::ptrdiff_t>(all.size()) - 1;
    } else {
        // First row at or after `from` in the order.
        const std::vector<SortValue> fromKeys = sortKeys(*from);
        // The search ends with low at the first row not before `from`, or at the list's size.
        // `from` itself may have been removed since; its values and position still mark a place.
        std::size_t low = 0, high = all.size();
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (compareKeys(sortedKeys_[mid], all[mid]->position, fromKeys, from->position) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        const bool exact = low < all.size() &&
                           compareKeys(sortedKeys_[low], all[low]->position, fromKeys, from->position) == 0;
        const auto at = static_cast<std::ptrdiff_t>(low);
        // With `from` found at index 2, reading forward starts at 3, or at 2 if inclusive, and
        // reading backward starts at 1, or at 2 if inclusive. If it is absent and low is 2,
        // forward starts at 2 and backward at 1.
        if (forward)
            i = at + (exact && !inclusive ? 1 : 0);
        else
            i = at - 1 + (exact && inclusive ? 1 : 0);
    }
    const std::ptrdiff_t step = forward ? 1 : -1;
    // Rows outside the view are passed over without counting. A backward read returns its rows
    // nearest first, the reverse of the order.
    for (; i >= 0 && i < static_cast<std::ptrdiff_t>(all.size()) && static_cast<int>(out.size()) < count; i += step)
        if (inView(*all[static_cast<std::size_t>(i)])) out.push_back(*all[static_cast<std::size_t>(i)]);
    return out;
}

std::vector<ViewRow> ViewTable::locate(std::string_view value, int count) {
    if (order_.empty()) return read(nullptr, count, true);
    const auto& all = sorted();
    const SortComponent lead = order_.front();
    const std::string wanted(value);
    // The rows in range share the range prefix; the locator moves within them.
    const auto at = std::partition_point(all.begin(), all.end(), [&](const ViewRow* row) {
        // True for rows that lie before the target, as partition_point needs. With order fields 0
        // and 1, range "A" and value "M", it stops at the first row in "A" whose field 1 is not
        // before "M".
        for (std::size_t i = 0; i < range_.size() && i < order_.size(); ++i) {
            const int c = compareField(order_[i].field, row->fields[static_cast<std::size_t>(order_[i].field)],
                                       range_[i]);
            if (c) return order_[i].descending ? c > 0 : c < 0;
        }
        const SortComponent next = range_.size() < order_.size() ? order_[range_.size()] : lead;
        const int c = compareField(next.field, row->fields[static_cast<std::size_t>(next.field)], wanted);
        return next.descending ? c > 0 : c < 0;
    });
    std::vector<ViewRow> out;
    for (auto it = at; it != all.end() && static_cast<int>(out.size()) < count; ++it)
        if (inView(**it)) out.push_back(**it);
    return out;
}

void ViewTable::load(const ViewRow& row) {
    // A row with fewer fields than the buffer leaves the remaining bindings as they were.
    for (std::size_t i = 0; i < buffer_.size() && i < row.fields.size(); ++i) buffer_[i].set(row.fields[i]);
    bufferPosition_ = row.position;
}

ViewRow ViewTable::current() const {
    ViewRow row;
    row.position = bufferPosition_;
    for (const UseBinding& b : buffer_) row.fields.push_back(b.get());
    return row;
}

void ViewTable::clearBuffer() {
    for (const UseBinding& b : buffer_) b.set(b.numeric() ? "0" : "");
    // No row has position 0, so put() or remove() after this returns 33 until a row is loaded or
    // added.
    bufferPosition_ = 0;
}

bool ViewTable::duplicates(const ViewRow& row) {
    for (const auto& [fields, name] : uniqueKeys_) {
        for (const auto& [position, other] : rows_) {
            // A row being rewritten must not clash with its own stored copy.
            if (position == row.position) continue;
            bool same = true;
            for (int f : fields)
                if (compareField(f, other.fields[static_cast<std::size_t>(f)], row.fields[static_cast<std::size_t>(f)])) {
                    same = false;
                    break;
                }
            if (same) {
                duplicateKey_ = name;
                rt::setError(40, "Creating Duplicate Key");
                return true;
            }
        }
    }
    return false;
}

int ViewTable::add() {
    ViewRow row = current();
    // Position 0 matches no stored row, so the key check covers the whole table even when the
    // buffer came from a loaded row.
    row.position = 0;
    if (duplicates(row)) return 40;
    bufferPosition_ = append(std::move(row.fields));
    rt::clearError();
    return 0;
}

int ViewTable::put() {
    ViewRow row = current();
    auto it = rows_.find(row.position);
    if (it == rows_.end()) {
        rt::setError(33, "Record Not Available");
        return 33;
    }
    // Checked before the stored row is touched, so a refused put leaves the table unchanged.
    if (duplicates(row)) return 40;
    it->second = std::move(row);
    sortedValid_ = false;
    rt::clearError();
    return 0;
}

int ViewTable::remove() {
    // The buffer keeps its values and position, so a second remove() finds nothing and returns 33.
    if (!rows_.erase(bufferPosition_)) {
        rt::setError(33, "Record Not Available");
        return 33;
    }
    sortedValid_ = false;
    rt::clearError();
    return 0;
}

}  // namespace classlib
