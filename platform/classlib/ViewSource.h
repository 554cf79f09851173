// What a list reads its rows from: a view over a data file (or an in-memory
// table) in an order, within a range, through a filter, and the record
// buffer the rows are loaded into.
//
// Rows are read a page at a time relative to another row, so a list never
// reads more than it shows: a list over a hundred thousand records opens as
// fast as one over ten. Ties in an order are broken by the record's position,
// so paging never skips or repeats a row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Decimal.h"

namespace classlib {

// A record as a list sees it: the view's fields as plain value texts, and
// where the record sits (0 for a record not yet written).
struct ViewRow {
    std::vector<std::string> fields;
    std::uint64_t position = 0;
    // Source-specific: where to read on from (a data file's position) and the
    // whole record as read, so loading the row gives back every field.
    std::string anchor;
    std::string image;
    // A joined view yields several rows for one primary record (one per
    // related record of a one-to-many join): which of them this is, and the
    // primary record's own position.
    std::uint32_t part = 0;
    std::uint64_t primaryPosition = 0;
};

struct SortComponent {
    int field = 0;  // 0-based view field
    bool descending = false;
};
using SortOrder = std::vector<SortComponent>;

class ViewSource {
public:
    virtual ~ViewSource() = default;

    virtual int fieldCount() const = 0;
    virtual void setOrder(SortOrder order) = 0;
    virtual const SortOrder& order() const = 0;
    // Only rows whose leading order components equal these values (none: every row).
    virtual void setRange(std::vector<std::string> prefix) = 0;
    // Only rows the filter accepts (empty: every row).
    virtual void setFilter(std::function<bool(const ViewRow&)> filter) = 0;

    // Up to `count` rows after (forward) or before (backward) `from`, nearest
    // first, `from` itself included when it still exists and `inclusive` is
    // set; from the start or the end when `from` is null. Fewer than `count`
    // rows only when no more follow.
    virtual std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) = 0;
    // Up to `count` rows from the first whose leading order field is at or
    // after `value` (text without regard to case, numbers as numbers).
    virtual std::vector<ViewRow> locate(std::string_view value, int count) = 0;

    // Rows read from the start of the view (a list's first page, its last
    // page) may hold the fields the view shows alone: such a row has a place
    // but no record image, and loading it reads its record whole where it
    // stands. Views that cannot read so ignore it.
    virtual void setShownFieldsOnly(bool) {}

    // The record buffer.
    virtual void load(const ViewRow& row) = 0;
    virtual ViewRow current() const = 0;
    virtual void clearBuffer() = 0;
    // Writes of the record in the buffer; 0 or the error code (40 duplicate
    // key), the thread's error status set as the drivers set it.
    virtual int add() = 0;
    virtual int put() = 0;
    virtual int remove() = 0;
    // The description of the unique key the last refused write would have duplicated.
    virtual std::string duplicateKeyName() const { return {}; }
    // The view whose writes this one's are (a joined view writes through its primary).
    virtual const ViewSource& writer() const { return *this; }
    // Whether the view can give rows in this order (a joined field may not be sortable).
    virtual bool canOrder(const SortOrder&) const { return true; }
};

// A field's value made ready for sorting once, so comparisons in a sort of a
// hundred thousand rows parse no number and upper-case no text: numbers as
// exact decimals, text clipped and upper-cased (compared as the runtime's
// case-blind comparison does, the shorter padded with blanks).
struct SortValue {
    rt::Decimal number;
    std::string text;
    bool numeric = false;
};
SortValue sortValue(std::string_view value, bool numeric);
int compareSortValues(const SortValue& a, const SortValue& b) noexcept;

// A new order for a view limited to a range: the range keeps to the fields it
// was given for, so an order that does not lead with them (a list sorted by a
// column heading) gets them put in front.
SortOrder orderWithinRange(const SortOrder& previous, SortOrder next, std::size_t rangeLength);

// Whether the failure `result` of the source's last write has already been
// shown: a view through a relation manager shows every failed delete and
// whatever its rules or field checks refused, so lists and forms must not
// report those a second time.
bool writeFailureShown(const ViewSource& source, int result, bool deleting);

// What a duplicate-key message names: the key's description, else the driver's error text.
std::string duplicateKeyText(const ViewSource& source);

// The sum of one column's numbers over every row the view lets through (its
// range and filter), read a page at a time: the totals lists show under them.
rt::Decimal sumColumn(ViewSource& source, std::size_t column);

}  // namespace classlib
