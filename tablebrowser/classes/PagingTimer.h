// The browse window's hidden "PgDn" button: it times a walk through the whole
// list, a page at a time, pressing itself again after each page.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace tablebrowser {

class PagingTimer {
  public:
    // One press. The first of a walk notes the record count, the pages
    // (count / visible rows + 1) and the start time. True while the presses
    // have not passed the pages: the list pages down and the button is
    // pressed again. False when they have: report() tells the time taken,
    // the records and the pages, and the next press starts a new walk.
    bool press(const std::function<std::int64_t()>& records, int visibleRows);
    const std::string& report() const { return report_; }

    // The clock the walk is timed on (the scheduler's monotonic clock when empty).
    std::function<std::chrono::milliseconds()> clock;

  private:
    std::chrono::milliseconds now() const;

    std::int64_t presses_ = 0;
    std::int64_t records_ = 0;
    std::int64_t pages_ = 0;
    std::chrono::milliseconds started_{};
    std::string report_;
};

}  // namespace tablebrowser
