// A list's view over a data file through its relation manager: rows are read
// a page at a time as a file view reads them (the record buffer left alone),
// while loading, clearing and writing go through the file's managers, so a
// list or form over it works on the file's own record buffer and every write
// keeps the file's numbering, field checks and referential rules.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/RelationManager.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewSource.h"

namespace classlib {

class RelationManagerView : public ViewSource {
  public:
    // `fields`: the declared fields the view shows, in view-field order. The
    // file is brought into use on this thread.
    RelationManagerView(RelationManager& relation, std::vector<int> fields);

    int fieldCount() const override { return rows_->fieldCount(); }
    void setOrder(SortOrder order) override { rows_->setOrder(std::move(order)); }
    const SortOrder& order() const override { return rows_->order(); }
    void setRange(std::vector<std::string> prefix) override { rows_->setRange(std::move(prefix)); }
    void setFilter(std::function<bool(const ViewRow&)> filter) override {
        rows_->setFilter(std::move(filter));
    }
    // A filter in the expression language over the file's fields (see ViewFile).
    void setFilterText(const std::string& text) { rows_->setFilterText(text); }
    // The layout of the rows' record images (a joined view's filter reads them).
    const storage::FileDeclaration& declaration() const { return rows_->declaration(); }
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) override {
        return rows_->read(from, count, forward, inclusive);
    }
    std::vector<ViewRow> locate(std::string_view value, int count) override {
        return rows_->locate(value, count);
    }
    void setShownFieldsOnly(bool on) override { rows_->setShownFieldsOnly(on); }

    // Loading makes the row the file's current record, with its linking
    // values kept (Save) for the update rules.
    void load(const ViewRow& row) override;
    // A view only read (a report's rows) loads each row into the file's
    // buffer without placing the file on it, which costs a second read of
    // every record; its writes are refused, as the file stands on no row.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    ViewRow current() const override;
    void clearBuffer() override;
    // Insert, update (with the rules, as from a form) and delete (without
    // asking: lists ask first) through the managers; 0 or the driver's error.
    int add() override;
    int put() override;
    int remove() override;
    std::string duplicateKeyName() const override;

  private:
    int result(int rc) const;
    int refused() const;
    void anchorBuffer();

    RelationManager& relation_;
    FileManager& file_;
    std::unique_ptr<ViewFile> rows_;
    bool lastAdd_ = false;
    bool readOnly_ = false;
};

}  // namespace classlib
