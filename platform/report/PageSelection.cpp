/*
 * Keeps one flag per page, addressed by 1-based page numbers but stored from index 0, and filters
 * a page queue by those flags.
 */
#include "platform/report/PageSelection.h"

namespace report {

PageSelection::PageSelection(std::int32_t pageCount) : active_(pageCount > 0 ? pageCount : 0, true) {}

bool PageSelection::selected(std::int32_t page) const noexcept {
    return page >= 1 && page <= pageCount() && active_[static_cast<std::size_t>(page - 1)];
}

void PageSelection::select(std::int32_t page, int value) {
    if (page < 1 || page > pageCount()) return;
    // Indexing a vector<bool> gives a proxy, not a bool copy, so assigning to flag changes the
    // stored bit; spelling the type bool would lose the change.
    auto flag = active_[static_cast<std::size_t>(page - 1)];
    flag = value == -1 ? !flag : value != 0;
}

void PageSelection::selectAll(bool value) { active_.assign(active_.size(), value); }

void PageSelection::selectOnly(std::int32_t page) {
    selectAll(false);
    select(page, 1);
}

PageQueue PageSelection::SELECTWANTEDPAGES(const PageQueue& pages) const {
    PageQueue wanted;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (i >= active_.size() || active_[i]) wanted.push_back(pages[i]);
    return wanted;
}

}  // namespace report
