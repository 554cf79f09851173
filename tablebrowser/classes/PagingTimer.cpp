#include "tablebrowser/classes/PagingTimer.h"

#include <algorithm>

#include "platform/runtime/MonotonicClock.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

std::chrono::milliseconds PagingTimer::now() const {
    return clock ? clock() : rt::monotonicNow();
}

bool PagingTimer::press(const std::function<std::int64_t()>& records, int visibleRows) {
    if (presses_ == 0) {
        records_ = std::max<std::int64_t>(records(), 0);
        // A list not laid out yet reports no rows: count it as one, not divide by none.
        pages_ = records_ / std::max(visibleRows, 1) + 1;
        started_ = now();
        report_.clear();
    }
    if (++presses_ <= pages_) return true;
    report_ = said("Time taken: %1|Records: %2|Pages: %3",
                   {elapsedText(now() - started_), std::to_string(records_), std::to_string(pages_)});
    presses_ = 0;
    return false;
}

}  // namespace tablebrowser
