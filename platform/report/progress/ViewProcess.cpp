// A report's process over a view (see ViewProcess.h).
#include "platform/report/progress/ViewProcess.h"

#include <algorithm>

namespace report {

ViewProcess::ViewProcess(classlib::ViewSource& view, int pageSize) : PageSize(pageSize), view_(view) {}

bool ViewProcess::Next() {
    if (next_ >= page_.size()) {
        if (ended_) return false;
        // Read on from the last row: the view holds no position of its own for us.
        page_ = view_.read(last_ ? &*last_ : nullptr, std::max(1, PageSize), true);
        next_ = 0;
        if (page_.empty()) {
            ended_ = true;
            return false;
        }
    }
    last_ = std::move(page_[next_++]);
    view_.load(*last_);
    ++rowsRead_;
    return true;
}

}  // namespace report
