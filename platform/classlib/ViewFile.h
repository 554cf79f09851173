// A view over a keyed data file: the rows a list shows, read a page at a
// time in the order of one of the file's keys (or that key read backwards),
// within a range of leading key values, through a filter.
//
// Reading never disturbs the file's record buffer: the buffer changes only
// when a row is loaded, cleared or written. A change of a record that
// another station changed since it was read is refused (89) and brings that
// station's version into the buffer, so nobody's change is lost unseen. Writes go to the file directly;
// the relation manager will stand behind the same calls.
//
// An order no key gives (a list sorted by a column heading) is kept as a
// temporary order of the view's own: the records' sort values and places,
// read once when the order is set and again after a write or when the list
// starts over, while rows are still read a page at a time by place. Rows
// others add meanwhile show once the list starts over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/storage/KeyedFile.h"

namespace expr {
class Filter;
}

namespace classlib {

class ViewFile : public ViewSource {
public:
    // `fields`: the declared fields the view shows, in view-field order.
    ViewFile(storage::KeyedFile& file, std::vector<int> fields);

    int fieldCount() const override { return static_cast<int>(fields_.size()); }
    // A key's components (view fields), all of them turned round, or any
    // other order of view fields (then a temporary order). Within a range
    // the ranged fields stay in front (see orderWithinRange). Throws
    // std::invalid_argument for a field the view does not have.
    void setOrder(SortOrder order) override;
    bool canOrder(const SortOrder& order) const override;
    // Whether the order is a temporary one (no key gives it).
    bool temporaryOrder() const { return temporary_; }
    const SortOrder& order() const override { return order_; }
    void setRange(std::vector<std::string> prefix) override { range_ = std::move(prefix); }
    // A test of each row (replaces a filter text).
    void setFilter(std::function<bool(const ViewRow&)> filter) override;
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) override;
    std::vector<ViewRow> locate(std::string_view value, int count) override;
    // Reads from the start of a key's order, without a filter, read the
    // view's fields and the key's alone (see ViewSource).
    void setShownFieldsOnly(bool on) override { shownOnly_ = on; }
    void load(const ViewRow& row) override;
    // Loads a row whose record the file's buffer already holds, read where
    // the row stands (as a relation manager reads it to stand on it).
    void loadRead(const ViewRow& row);
    ViewRow current() const override;
    void clearBuffer() override;
    int add() override;
    int put() override;
    int remove() override;
    std::string duplicateKeyName() const override;

    int key() const { return key_; }
    // How many records the file holds, whatever the view's range and filters.
    long records() { return file_.records(); }
    const storage::FileDeclaration& declaration() const { return file_.declaration(); }
    // A filter in the expression language over the file's fields, named with
    // the file's prefix ("C50:USES > 2"); empty: none (replaces a row test). A
    // text that cannot be evaluated lets no row through; filterError() then
    // says why. Each record is tested in the buffer before it becomes a row,
    // and the filter's simple comparisons of a field with a constant (and
    // AND / OR of them) go to SQLite with the constants as parameters, so
    // the file hands over only records that can pass; the whole text is
    // still tested on each of those.
    void setFilterText(const std::string& text);
    std::string filterError() const { return filterError_; }
    // The leading key values a read in the view's order keeps to: the range
    // given, then each further component of the order's key that the filter
    // text holds equal to a constant (one term of an AND, compared as SQLite
    // compares it for the filter: numbers exactly, text as written). A filter
    // naming one value of the key's first field so reads that part of the key
    // instead of walking the file to the end; the whole filter is still tested
    // on each record. Empty for an order no key gives.
    std::vector<std::string> readRange() const;
    ~ViewFile() override;

    // A field of a record image as plain value text, and back.
    static std::string fieldText(const storage::FieldDeclaration& field, const unsigned char* record);
    static void setFieldText(const storage::FieldDeclaration& field, unsigned char* record, std::string_view text);
    static bool numericField(const storage::FieldDeclaration& field);

private:
    ViewRow rowFromBuffer() const;
    // The range and the filter text tested on the record in the buffer.
    bool bufferInRange(const std::vector<std::string>& range) const;
    bool bufferPasses();
    // Positions the file so the next read in the view's direction starts at the anchor.
    bool seek(const ViewRow& from);
    // The view's position of the record now in the buffer, found by its key.
    std::string findBuffer();
    int step(bool forward);
    // Makes the record in the buffer the driver's record last read (0, or the error).
    int readBack();
    // The first `count` rows of the view's order read for their fields
    // alone; none when the file cannot read so.
    std::optional<std::vector<ViewRow>> readShown(const std::vector<std::string>& range, int count,
                                                  bool forward);
    // The file keeps a range across resets in the same order: whether the
    // one it keeps is this read's, and giving it (positions the file at the
    // range's start) or taking it off (positions it at the order's start).
    bool fileKeepsRange(const std::vector<std::string>& range) const;
    void giveRange(const std::vector<std::string>& range);
    void takeRangeOff();
    // Forgets the range given, once the file's order was set again without it.
    void rangeDropped();

    // The temporary order.
    struct OrderEntry {
        std::vector<SortValue> keys;      // the order's components, made ready for sorting
        std::string place;                // where to read the record
    };
    void buildTemporary();
    std::vector<std::string> orderValues(const std::vector<std::string>& fields) const;
    // The first n values (texts, component by component) made ready for sorting.
    std::vector<SortValue> orderKeys(const std::vector<std::string>& values) const;
    // -1, 0, 1 as a is before, with or after b over the first n components.
    int compareKeys(const std::vector<SortValue>& a, const std::vector<SortValue>& b, std::size_t n) const;
    // The first entry not before `values` (upper: the first after them).
    std::size_t bound(const std::vector<std::string>& values, bool upper) const;
    std::vector<ViewRow> readTemporary(const ViewRow* from, int count, bool forward, bool inclusive);
    int placeKey() const;

    storage::KeyedFile& file_;
    std::vector<int> fields_;
    SortOrder order_;
    int key_ = -1;
    bool reversed_ = false;
    std::vector<std::string> range_;
    std::vector<std::string> givenRange_;  // the range last given to the file, in order givenKey_
    int givenKey_ = -1;
    std::function<bool(const ViewRow&)> filter_;
    std::shared_ptr<expr::Filter> textFilter_;
    std::shared_ptr<const storage::FieldCondition> condition_;  // the part of the text SQLite tests
    std::string anchor_;  // the view's position of the record in the buffer, when known
    std::vector<unsigned char> loaded_;  // that record as it was read or last written
    bool lastFileForward_ = true;  // the file's direction in the last read
    bool recordBound_ = false;
    bool shownOnly_ = false;
    std::vector<unsigned char> rangeImage_;  // a read of shown fields: the range's values in a record
    std::string filterError_;
    bool temporary_ = false;
    bool temporaryStale_ = true;
    std::vector<OrderEntry> entries_;
    std::unordered_map<std::string, std::size_t> entryAt_;
};

}  // namespace classlib
