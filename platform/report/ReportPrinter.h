// Lays printed bands out on pages by their heights (never by font metrics,
// so grid rows land in their pre-printed cells) and hands every finished page
// to a sink.
//
// - A page opens when the first band of it prints: the page header is drawn
//   then, with the values of that moment, and the form band under it.
// - Body bands stack down the body area; a detail narrower than the body
//   goes side by side across it before moving down; a band that does not fit
//   starts the next page. A page-break band closes a page that has contents
//   and never leaves an empty page.
// - Breaks fire when a detail they govern prints: the ending groups' footers
//   (inner first) with the values of the group's last detail and its totals,
//   then the new groups' headers (outer first). finish() closes every open
//   group, then the last page.
// - The page footer is drawn when the page closes; page totals restart then.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/report/PageFile.h"
#include "platform/report/Report.h"

namespace report {

// Makes a picture file's bytes into what a page keeps for an image control of
// `width` x `height` thousandths of an inch: the picture decoded once and
// scaled down to that size at 300 dpi (a camera photo on a card becomes a few
// tens of kilobytes); empty when it cannot be decoded within the decoder's
// limits. Set by the layer that can decode pictures; without one a page keeps
// the file's bytes as read.
using ImagePreparer = std::function<std::string(const std::string& bytes, std::int32_t width, std::int32_t height)>;
void setImagePreparer(ImagePreparer preparer);

class ReportPrinter {
public:
    // Takes a finished page; false when the page could not be kept.
    using PageSink = std::function<bool(Page&&)>;

    ReportPrinter(Report& report, PageSink sink);

    void print(Band& band);
    void finish();

    std::int32_t pageCount() const noexcept { return pageCount_; }
    // A page the sink could not keep.
    bool failed() const noexcept { return failed_; }

    // The items of a band drawn with its top-left at (x, y) on the page.
    std::vector<PageItem> render(const Band& band, std::int32_t x, std::int32_t y, BandRole role) const;

private:
    struct Placed {
        std::int32_t height = 0;
        std::vector<PageItem> items;  // at the band's top-left = (0, 0)
    };

    // The bytes of a picture file for a control of the size given (empty:
    // none to draw), read and prepared once per run.
    const std::string& image(const std::string& name, std::int32_t width, std::int32_t height) const;
    void ensurePage();
    void closePage();
    void breakPage();
    void place(const Band& band, const std::vector<PageItem>* snapshot = nullptr);
    void fireBreaks(const Band& detail);
    void printFooter(std::size_t level);
    void tally(const Band& band);
    void snapshotFooters();
    void resetTotals(Total::Reset reset, const Break* b);

    Report& report_;
    PageSink sink_;
    std::optional<Page> page_;
    std::int32_t pageCount_ = 0;
    bool failed_ = false;
    bool pageHasBody_ = false;
    std::int32_t cursorY_ = 0;    // top of the current row in the body
    std::int32_t rowX_ = 0;       // where the next side-by-side band goes; 0: no row open
    std::int32_t rowHeight_ = 0;  // height of the open row

    struct GroupState {
        bool started = false;
        Value last;
        std::optional<std::vector<PageItem>> footer;  // the footer as the group's last detail left it
    };
    std::vector<GroupState> groups_;
    mutable std::unordered_map<std::string, std::string> images_;
    mutable std::size_t imageBytes_ = 0;
};

}  // namespace report
