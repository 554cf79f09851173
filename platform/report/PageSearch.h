// Finding a text on report pages, as the preview's search does: the text
// without trailing blanks, compared without regard to case over the letters
// of Windows-1252 (accented letters, Š Œ Ž Ÿ included), in the text items of
// a page. A hit gives where the text lies on the page, as a fraction of the
// page's height (0 top, 1 bottom), so the view can be scrolled to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/report/PageFile.h"

namespace report {

// text is Windows-1252, as the search entry holds it.
std::optional<double> findOnPage(const Page& page, std::string_view text);
// A page file that cannot be read is no match.
std::optional<double> findInPageFile(const std::string& file, std::string_view text);

struct SearchHit {
    std::int32_t page = 0;  // 1-based
    double position = 0;    // fraction of the page height
};

// The preview's search over the page queue from the current page: direction
// 0 starts at the current page, 1 at the next, -1 goes backwards; it wraps
// around and stops after one round. Nothing for a blank text or no pages.
std::optional<SearchHit> searchPages(const PageQueue& pages, std::int32_t currentPage, int direction,
                                     std::string_view text);

}  // namespace report
