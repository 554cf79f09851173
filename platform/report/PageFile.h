// Page files: one file per printed page, the report engine's own vector
// display list. A page carries its size and orientation and the report's
// title; each item its kind (text, line, box, image), its rectangle in
// thousandths of an inch from the page's top-left, the kind of band it came
// from (page header, page footer, other), its font, alignment and colours,
// and its text as UTF-8 (or the image's bytes). Text items are stored as
// contiguous bytes, so the text of a page can be searched in the file.
//
// An image is kept once per folder, in a file of its own beside the pages
// ("image-<content hash>-<size>.kvi"), however many pages show it; a page
// names it, and reading the page brings its bytes back into the item.
//
// The files live in a private per-user folder (PageFolder) and belong to the
// report that printed them; readers never change them. The run folder goes
// with its images when the run ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/Geometry.h"

namespace report {

enum class ItemKind : std::uint8_t { Text = 1, Line = 2, Box = 3, Image = 4 };
enum class BandRole : std::uint8_t { Other = 0, PageHeader = 1, PageFooter = 2 };

struct PageItem {
    ItemKind kind = ItemKind::Text;
    BandRole band = BandRole::Other;
    Rect rect;
    Font font;  // text items
    Align align = Align::Left;
    std::string text;  // text items: UTF-8; image items: the image file's bytes
    std::int32_t penWidth = 10;
    std::uint32_t color = 0;
    bool filled = false;
    std::uint32_t fillColor = 0xFFFFFF;

    friend bool operator==(const PageItem&, const PageItem&) = default;
};

struct Page {
    PageSize size;
    Orientation orientation = Orientation::Portrait;
    std::int32_t number = 0;
    std::string title;  // UTF-8
    std::vector<PageItem> items;
};

// The page queue handed from a report to its preview: the page files' full
// names in page order.
using PageQueue = std::vector<std::string>;

// Writes the page (and any image not yet beside it); false when the file could
// not be written (no page file is left behind then).
bool writePageFile(const std::filesystem::path& file, const Page& page);
// The page, or nothing when the file is missing, unreadable or not a page file.
std::optional<Page> readPageFile(const std::filesystem::path& file);

// The window property (Window::setProperty) of an image control showing a
// page file, beside classlib::Prop::ImageZoom: the view's vertical scroll
// position, 0 (top of the page) to 255 (its bottom at the view's bottom), as
// text. The host draws the page scrolled by it and reports the user's
// scrolling of the view as scroll events, so the owner keeps it.
inline constexpr int PageViewScroll = 0x7D01;

// Deletes every file the queue names, in order; a name with trailing blanks
// is clipped, a file that cannot be deleted is skipped. The queue is unchanged.
void PREMIEREDELETEFILESINPRINTPREVIEWQUEUE(const PageQueue& pages);

}  // namespace report
