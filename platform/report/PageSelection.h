// Which pages of a preview are selected for printing and saving. Every page
// starts selected; only the selected pages go to the printer or into a file,
// in page order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/report/PageFile.h"

namespace report {

class PageSelection {
public:
    explicit PageSelection(std::int32_t pageCount = 0);

    std::int32_t pageCount() const noexcept { return static_cast<std::int32_t>(active_.size()); }
    bool selected(std::int32_t page) const noexcept;
    // value 1 selects, 0 unselects, -1 toggles; a page that does not exist is ignored.
    void select(std::int32_t page, int value);
    void selectAll(bool value);
    void selectOnly(std::int32_t page);
    // The files of the selected pages, in page order (a page beyond the
    // selection's count counts as selected).
    PageQueue SELECTWANTEDPAGES(const PageQueue& pages) const;

private:
    std::vector<bool> active_;
};

}  // namespace report
