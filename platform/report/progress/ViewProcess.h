// A report's process over a view: reads the view a page at a time, in the
// view's order, range and filters, and loads each row into the record
// buffers before TakeRecord runs, so the bands print the record's fields
// (and, over a joined view, the related records' fields). A report procedure
// derives its process from it and overrides TakeRecord.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/report/ReportManager.h"

namespace report {

class ViewProcess : public ProcessClass {
  public:
    explicit ViewProcess(classlib::ViewSource& view, int pageSize = 100);

    // The next row, loaded into the buffers; false at the end of the view.
    bool Next() override;

    // The row last loaded (null before the first).
    const classlib::ViewRow* LastRow() const { return last_ ? &*last_ : nullptr; }
    std::uint64_t RowsRead() const { return rowsRead_; }
    classlib::ViewSource& View() const { return view_; }
    // Rows read from the view at a time.
    int PageSize;

  private:
    classlib::ViewSource& view_;
    std::vector<classlib::ViewRow> page_;
    std::size_t next_ = 0;
    std::optional<classlib::ViewRow> last_;
    std::uint64_t rowsRead_ = 0;
    bool ended_ = false;
};

}  // namespace report
