/*
 * Pages through an ODBC table by turning fetched records into view rows and rows back into record
 * images. Reads go through readFrom, which seeks in the order tableOrder gives, fetches each row
 * into the table's own record and tests it there; load and current work on buffer_ instead.
 * clearBuffer and put copy between the two. A put relies on an earlier load having told the table,
 * through hold, which row to replace, so a read in between hands that held row back when it ends.
 */
#include "platform/classlib/ViewOdbcTable.h"

#include <cstring>
#include <stdexcept>

#include "platform/classlib/ViewFile.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace classlib {

ViewOdbcTable::ViewOdbcTable(storage::OdbcTable& table, std::vector<int> fields, unsigned char* buffer)
    : table_(table), fields_(std::move(fields)), buffer_(buffer) {
    if (!buffer_) {
        // buffer_ points into own_, so own_ must not be resized after this; a buffer passed in
        // must have recordLength bytes and outlive the view.
        own_.assign(table_.declaration().recordLength, 0);
        buffer_ = own_.data();
    }
}

ViewOdbcTable::~ViewOdbcTable() = default;

void ViewOdbcTable::setOrder(SortOrder order) {
    // Checked before the assignment, so a refused order leaves the former one in force and
    // tableOrder can index fields_ unchecked.
    if (!canOrder(order)) throw std::invalid_argument("no such view field");
    order_ = std::move(order);
}

bool ViewOdbcTable::canOrder(const SortOrder& order) const {
    for (const SortComponent& c : order)
        if (c.field < 0 || c.field >= fieldCount()) return false;
    return true;
}

std::vector<storage::OdbcTable::OrderComponent> ViewOdbcTable::tableOrder() const {
    std::vector<storage::OdbcTable::OrderComponent> order;
    for (const SortComponent& c : order_)
        order.push_back({fields_[static_cast<std::size_t>(c.field)], c.descending, false});
    // A no-case key's order (either way round) compares as the key does.
    for (const storage::KeyDeclaration& key : declaration().keys) {
        if (!key.isNoCase() || key.components.size() != order.size() || order.empty()) continue;
        // For a key ascending on A and B, an order descending on both sets turned and differs from
        // the key in each component, so it matches; A descending with B ascending differs in the
        // first alone and does not.
        const bool turned = order[0].descending != key.components[0].descending;
        bool same = true;
        for (std::size_t i = 0; i < order.size(); ++i)
            same &= order[i].field == key.components[i].field &&
                    (order[i].descending != key.components[i].descending) == turned;
        if (!same) continue;
        for (auto& c : order) c.noCase = true;
        break;
    }
    return order;
}

void ViewOdbcTable::setFilter(std::function<bool(const ViewRow&)> filter) {
    filter_ = std::move(filter);
    textFilter_ = nullptr;
}

void ViewOdbcTable::setFilterText(const std::string& text) {
    filterError_.clear();
    filter_ = nullptr;
    textFilter_ = nullptr;
    if (rt::trim(text).empty()) return;
    textFilter_ = std::make_shared<expr::Filter>(text);
}

ViewRow ViewOdbcTable::rowOf(const unsigned char* image) const {
    ViewRow row;
    const auto& declared = declaration().fields;
    for (int f : fields_)
        row.fields.push_back(ViewFile::fieldText(declared[static_cast<std::size_t>(f)], image));
    row.image.assign(reinterpret_cast<const char*>(image), declaration().recordLength);
    row.anchor = row.image;
    // emplace leaves an existing entry alone: the third distinct image gets 3, and 3 again when it
    // is read later. Numbers start at 1 because 0 marks a record not yet written.
    const auto [at, added] = positions_.emplace(row.image, positions_.size() + 1);
    row.position = at->second;
    return row;
}

std::vector<unsigned char> ViewOdbcTable::imageOf(const ViewRow& row) const {
    std::vector<unsigned char> image(declaration().recordLength, 0);
    // A row without a full image starts from zeros, so only its view fields carry values.
    if (row.image.size() == image.size()) std::memcpy(image.data(), row.image.data(), image.size());
    const auto& declared = declaration().fields;
    for (std::size_t i = 0; i < fields_.size() && i < row.fields.size(); ++i)
        ViewFile::setFieldText(declared[static_cast<std::size_t>(fields_[i])], image.data(), row.fields[i]);
    return image;
}

bool ViewOdbcTable::passes(const ViewRow& row) {
    if (filter_ && !filter_(row)) return false;
    if (!textFilter_) return true;
    // The names stand for the record just read while it is tested.
    expr::BindScope scope;
    // Binds the table's record, not `row`, so this must run before the next fetch overwrites it.
    expr::bindRecord(declaration(), table_.record());
    const bool passed = textFilter_->passes();
    if (auto error = textFilter_->takeError()) filterError_ = error->text;
    return passed;
}

std::vector<ViewRow> ViewOdbcTable::readFrom(const std::vector<std::string>& from, int count, bool forward,
                                             bool inclusive, bool withoutCase) {
    std::vector<ViewRow> out;
    if (count <= 0 || !table_.isOpen()) return out;
    const std::vector<unsigned char> held = table_.held();  // the row a put() replaces stays the loaded one
    if (table_.seek(tableOrder(), range_, from, forward, inclusive, withoutCase) == storage::NoError) {
        // Rows the filter turns down do not count towards `count`, so one page may fetch many
        // more; it ends short when next() reports anything but NoError.
        while (static_cast<int>(out.size()) < count && table_.next() == storage::NoError) {
            ViewRow row = rowOf(table_.record());
            if (passes(row)) out.push_back(std::move(row));
        }
    }
    if (held.size() == declaration().recordLength) table_.hold(held.data());
    return out;
}

std::vector<ViewRow> ViewOdbcTable::read(const ViewRow* from, int count, bool forward, bool inclusive) {
    if (!from) return readFrom({}, count, forward, inclusive);
    const std::vector<unsigned char> image = imageOf(*from);
    return readFrom(table_.orderValues(table_.totalOrder(tableOrder()), image.data()), count, forward,
                    inclusive);
}

std::vector<ViewRow> ViewOdbcTable::locate(std::string_view value, int count) {
    std::vector<std::string> from = range_;
    // The value stands for the order component after the range: range {"12"} and value "B" seek
    // from {"12", "B"}.
    from.emplace_back(value);
    return readFrom(from, count, true, true, true);
}

// The buffer gets the view fields laid over the image, the table the image alone: with a field
// edited from 5 to 7, the buffer holds 7 while the held row still says 5.
void ViewOdbcTable::load(const ViewRow& row) {
    const std::vector<unsigned char> image = imageOf(row);
    std::memcpy(buffer_, image.data(), image.size());
    // The row as it was read is the one a put() changes.
    if (row.image.size() == image.size())
        table_.hold(reinterpret_cast<const unsigned char*>(row.image.data()));
}

ViewRow ViewOdbcTable::current() const {
    return rowOf(buffer_);
}

void ViewOdbcTable::clearBuffer() {
    table_.clearRecord();
    std::memcpy(buffer_, table_.record(), declaration().recordLength);
}

int ViewOdbcTable::put() {
    // Reads fetch into the table's record, so it is refilled from the buffer right before the
    // write.
    std::memcpy(table_.record(), buffer_, declaration().recordLength);
    return table_.put();
}

int ViewOdbcTable::add() {
    return storage::NotSupported;
}

int ViewOdbcTable::remove() {
    return storage::NotSupported;
}

}  // namespace classlib
