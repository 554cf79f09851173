// A view over a table of an ODBC data source (the handheld recorder's): the
// rows a list shows, read a page at a time in an order of the table's
// columns, within a range of leading values, through a filter.
//
// Such a table has no record positions, so every row is found by its
// values: the order is made total by every column as a tie-break, a page
// goes on after (or before) a row by that row's values, and a change is
// written over the row the buffer was loaded from, found by the values of
// its unique key (every column when it has none) with every value bound.
// A row's position is a number the view gives each distinct record it
// reads, so a list can tell its rows apart; it says nothing of the table.
//
// Reading never disturbs the record buffer: it changes only when a row is
// loaded, cleared or written. The tool that uses this view neither adds
// nor removes rows, so those writes are refused (NotSupported).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/storage/OdbcTable.h"

namespace expr {
class Filter;
}

namespace classlib {

class ViewOdbcTable : public ViewSource {
  public:
    // `fields`: the declared fields the view shows, in view-field order;
    // `buffer`: the record buffer rows are loaded into (the table's file
    // manager's), else one of the view's own.
    ViewOdbcTable(storage::OdbcTable& table, std::vector<int> fields, unsigned char* buffer = nullptr);
    ~ViewOdbcTable() override;

    int fieldCount() const override { return static_cast<int>(fields_.size()); }
    // Any order of view fields; one that is a no-case key's (or that key
    // turned round) compares its text upper-cased. Throws
    // std::invalid_argument for a field the view does not have.
    void setOrder(SortOrder order) override;
    const SortOrder& order() const override { return order_; }
    bool canOrder(const SortOrder& order) const override;
    void setRange(std::vector<std::string> prefix) override { range_ = std::move(prefix); }
    void setFilter(std::function<bool(const ViewRow&)> filter) override;
    // A filter in the expression language over the table's fields, named
    // with its prefix; each row is tested in a record of its own, bound
    // while it is tested. Empty: none (replaces a row test).
    void setFilterText(const std::string& text);
    std::string filterError() const { return filterError_; }
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) override;
    std::vector<ViewRow> locate(std::string_view value, int count) override;

    void load(const ViewRow& row) override;
    ViewRow current() const override;
    void clearBuffer() override;
    int add() override;
    int put() override;
    int remove() override;

    const storage::FileDeclaration& declaration() const { return table_.declaration(); }

  private:
    std::vector<storage::OdbcTable::OrderComponent> tableOrder() const;
    ViewRow rowOf(const unsigned char* image) const;
    // The row's record: its image as read with its view fields over it.
    std::vector<unsigned char> imageOf(const ViewRow& row) const;
    std::vector<ViewRow> readFrom(const std::vector<std::string>& from, int count, bool forward,
                                  bool inclusive, bool withoutCase = false);
    bool passes(const ViewRow& row);

    storage::OdbcTable& table_;
    std::vector<int> fields_;
    std::vector<unsigned char> own_;
    unsigned char* buffer_;
    SortOrder order_;
    std::vector<std::string> range_;
    std::function<bool(const ViewRow&)> filter_;
    std::shared_ptr<expr::Filter> textFilter_;
    std::string filterError_;
    mutable std::map<std::string, std::uint64_t> positions_;  // each distinct record read, numbered
};

}  // namespace classlib
