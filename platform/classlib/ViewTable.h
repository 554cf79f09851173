// An in-memory keyed table that a list can show: rows of plain value texts,
// loaded into and written from a record buffer given as use bindings, with
// unique keys that refuse duplicates (error 40) as a data file does. Lists
// over queues and tests of list behaviour use it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/classlib/WindowUse.h"

namespace classlib {

class ViewTable : public ViewSource {
public:
    // The record buffer, one binding per field; numeric bindings compare as numbers.
    explicit ViewTable(std::vector<UseBinding> buffer);

    // A unique key over fields (text compared without regard to case).
    void addUniqueKey(std::vector<int> fields, std::string name);
    // Adds a row directly (no key check); returns its position.
    std::uint64_t append(std::vector<std::string> fields);
    std::size_t size() const { return rows_.size(); }

    int fieldCount() const override { return static_cast<int>(buffer_.size()); }
    void setOrder(SortOrder order) override;
    const SortOrder& order() const override { return order_; }
    void setRange(std::vector<std::string> prefix) override;
    void setFilter(std::function<bool(const ViewRow&)> filter) override;
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) override;
    std::vector<ViewRow> locate(std::string_view value, int count) override;
    void load(const ViewRow& row) override;
    ViewRow current() const override;
    void clearBuffer() override;
    int add() override;
    int put() override;
    int remove() override;
    std::string duplicateKeyName() const override { return duplicateKey_; }

    // -1, 0, 1 as a is before, with, or after b in the current order (position breaks ties).
    int compare(const ViewRow& a, const ViewRow& b) const;

private:
    int compareField(int field, const std::string& a, const std::string& b) const;
    // The row's values in the order's components, made ready for sorting.
    std::vector<SortValue> sortKeys(const ViewRow& row) const;
    int compareKeys(const std::vector<SortValue>& a, std::uint64_t aPosition, const std::vector<SortValue>& b,
                    std::uint64_t bPosition) const;
    bool inView(const ViewRow& row) const;
    const std::vector<const ViewRow*>& sorted();
    bool duplicates(const ViewRow& row);

    std::vector<UseBinding> buffer_;
    std::map<std::uint64_t, ViewRow> rows_;
    std::uint64_t nextPosition_ = 1;
    std::uint64_t bufferPosition_ = 0;
    SortOrder order_;
    std::vector<std::string> range_;
    std::function<bool(const ViewRow&)> filter_;
    std::vector<std::pair<std::vector<int>, std::string>> uniqueKeys_;
    std::vector<const ViewRow*> sorted_;
    std::vector<std::vector<SortValue>> sortedKeys_;  // beside sorted_
    bool sortedValid_ = false;
    std::string duplicateKey_;
};

}  // namespace classlib
