/*
 * Turns printed bands into pages of positioned items and hands each closed page to the sink. A
 * detail goes through print, which fires the breaks it changes, places the band, tallies totals
 * and then snapshots the footers of the open groups; that order decides which values each band
 * shows. Header and form are drawn when a page opens, the page footer when it closes. finish must
 * be called to close the last groups and the last page.
 */
#include "platform/report/ReportPrinter.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace report {

namespace {

// Pictures named by records are outside input: anything that is not a
// readable regular file of sensible size prints as a blank image.
constexpr std::uintmax_t MaxImageBytes = 32u << 20;

std::string readImage(const std::string& name) {
    const std::string clipped = rt::clip(name);
    if (clipped.empty()) return {};
    // Photo names are the system's: relative to the current folder, any case.
    const std::string file = rt::resolvePath(clipped).string();
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > MaxImageBytes)
        return {};
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

ImagePreparer& preparer() {
    static ImagePreparer kept;
    return kept;
}

}  // namespace

void setImagePreparer(ImagePreparer prepare) {
    preparer() = std::move(prepare);
}

const std::string& ReportPrinter::image(const std::string& name, std::int32_t width, std::int32_t height) const {
    // A picture on every page (a logo in the page header) is read once; a
    // photo per record must not pile up, so the kept pictures stay small.
    constexpr std::size_t MaxKeptBytes = 16u << 20;
    // The size is part of the key because the preparer is given it and may return other bytes for
    // it. A failed read is kept too, as an empty string, so it is not tried again on every page.
    const std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" + name;
    auto found = images_.find(key);
    if (found == images_.end()) {
        std::string bytes = readImage(name);
        if (!bytes.empty() && preparer()) bytes = preparer()(bytes, width, height);
        // The whole store is emptied when the newcomer would pass the limit: with 10 MiB kept, one
        // of 8 MiB leaves just itself. This ends the life of strings returned earlier, so callers
        // must copy the result at once.
        if (imageBytes_ + bytes.size() > MaxKeptBytes) {
            images_.clear();
            imageBytes_ = 0;
        }
        imageBytes_ += bytes.size();
        found = images_.emplace(key, std::move(bytes)).first;
    }
    return found->second;
}

// groups_ gets one state per break here, so all breaks must be added to the layout before the
// printer is built.
ReportPrinter::ReportPrinter(Report& report, PageSink sink)
    : report_(report), sink_(std::move(sink)), groups_(report.breaks().size()) {}

std::vector<PageItem> ReportPrinter::render(const Band& band, std::int32_t x, std::int32_t y, BandRole role) const {
    std::vector<PageItem> items;
    items.reserve(band.controls.size());
    const Font& bandFont = band.font ? *band.font : report_.font;
    for (const Control& c : band.controls) {
        if (c.hidden) continue;
        PageItem item;
        item.band = role;
        item.rect = c.rect.translated(x, y);
        item.color = c.color;
        item.penWidth = c.penWidth;
        switch (c.kind) {
            case ControlKind::String:
            case ControlKind::Field: {
                const std::string text =
                    c.kind == ControlKind::String ? c.text : report_.formatter(c.source ? c.source() : Value{}, c.picture);
                const std::string_view clipped = rt::clipView(text);
                if (clipped.empty()) continue;
                item.kind = ItemKind::Text;
                item.text = rt::toUtf8(clipped);
                item.font = c.font ? *c.font : bandFont;
                item.align = c.align;
                break;
            }
            case ControlKind::Line: item.kind = ItemKind::Line; break;
            case ControlKind::Box:
                item.kind = ItemKind::Box;
                item.filled = c.filled;
                item.fillColor = c.fillColor;
                break;
            case ControlKind::Image:
                item.kind = ItemKind::Image;
                item.text = image(c.source ? toText(c.source()) : c.text, c.rect.width, c.rect.height);
                if (item.text.empty()) continue;
                break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

void ReportPrinter::ensurePage() {
    if (page_) return;
    ++pageCount_;
    // Header and form fields may read the page number, so it is set before they are rendered
    // below.
    report_.setPage(pageCount_);
    page_.emplace();
    page_->size = report_.pageSize();
    page_->orientation = report_.orientation;
    page_->number = pageCount_;
    page_->title = rt::toUtf8(report_.title);
    pageHasBody_ = false;
    cursorY_ = 0;
    rowX_ = 0;
    rowHeight_ = 0;
    auto append = [this](std::vector<PageItem>&& items) {
        page_->items.insert(page_->items.end(), std::make_move_iterator(items.begin()),
                            std::make_move_iterator(items.end()));
    };
    if (const Band* header = report_.pageHeaderBand())
        append(render(*header, header->rect.x, header->rect.y, BandRole::PageHeader));
    if (const Band* form = report_.formBand()) append(render(*form, form->rect.x, form->rect.y, BandRole::Other));
}

void ReportPrinter::closePage() {
    if (!page_) return;
    if (const Band* footer = report_.pageFooterBand()) {
        std::vector<PageItem> items = render(*footer, footer->rect.x, footer->rect.y, BandRole::PageFooter);
        page_->items.insert(page_->items.end(), std::make_move_iterator(items.begin()),
                            std::make_move_iterator(items.end()));
    }
    if (!sink_(std::move(*page_))) failed_ = true;
    page_.reset();
    // Page totals are cleared after the footer was rendered, so the footer still shows them.
    resetTotals(Total::Reset::Page, nullptr);
}

void ReportPrinter::breakPage() {
    // A page with only its header and form counts as fresh, so two breaks in a row make one new
    // page.
    if (page_ && pageHasBody_) closePage();
}

void ReportPrinter::place(const Band& band, const std::vector<PageItem>* snapshot) {
    if (band.pageBreak) {
        breakPage();
        return;
    }
    ensurePage();
    const Rect& body = report_.body;
    const std::int32_t width = band.rect.width;
    const std::int32_t height = band.rect.height;
    const bool sideBySide = band.kind == BandKind::Detail && width > 0 && width < body.width;

    std::int32_t x = 0;
    // Take labels 3500 wide and 1000 high in a body 7000 wide: the first lands at x 0, the second
    // at 3500, and the third no longer fits, so it starts a new row 1000 lower.
    if (sideBySide && rowX_ > 0 && rowX_ + width <= body.width && cursorY_ + height <= body.height) {
        x = rowX_;
        rowHeight_ = std::max(rowHeight_, height);
    } else {
        cursorY_ += rowHeight_;
        rowX_ = 0;
        rowHeight_ = 0;
        // In a body 8500 high, a band of 600 at cursor 8000 moves to a new page. A band higher
        // than the body is still placed on a fresh page, where pageHasBody_ is false, since no
        // later page would fit it better.
        if (pageHasBody_ && cursorY_ + height > body.height) {
            closePage();
            ensurePage();
        }
        if (sideBySide) rowHeight_ = height;
    }

    const std::int32_t left = body.x + x + band.rect.x;
    const std::int32_t top = body.y + cursorY_ + band.rect.y;
    if (snapshot != nullptr) {
        for (PageItem item : *snapshot) {
            item.rect = item.rect.translated(left, top);
            page_->items.push_back(std::move(item));
        }
    } else {
        std::vector<PageItem> items = render(band, left, top, BandRole::Other);
        page_->items.insert(page_->items.end(), std::make_move_iterator(items.begin()),
                            std::make_move_iterator(items.end()));
    }
    pageHasBody_ = true;
    if (sideBySide)
        rowX_ = x + width;
    else
        cursorY_ += height;
}

void ReportPrinter::resetTotals(Total::Reset reset, const Break* b) {
    for (Total& t : report_.totals())
        if (t.reset == reset && (b == nullptr || t.resetBreak == b)) t.clear();
}

void ReportPrinter::tally(const Band& band) {
    for (Total& t : report_.totals())
        if (t.tallies(band)) t.tally();
}

void ReportPrinter::printFooter(std::size_t level) {
    Break& b = report_.breaks()[level];
    GroupState& state = groups_[level];
    // The record buffers may already hold the new group's first record, so the footer is drawn
    // from the snapshot taken after the old group's last detail.
    if (b.footer != nullptr) place(*b.footer, state.footer ? &*state.footer : nullptr);
    state.started = false;
    state.footer.reset();
    resetTotals(Total::Reset::Break, &b);
}

void ReportPrinter::fireBreaks(const Band& detail) {
    auto& breaks = report_.breaks();
    std::vector<Value> values(breaks.size());
    std::optional<std::size_t> changed;
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        if (!breaks[i].governs(detail)) continue;
        if (breaks[i].value) values[i] = breaks[i].value();
        // Only the outermost change matters, since every governing level inside it is closed and
        // opened again. If two breaks go from A, 5 to B, 5, changed is 0: footers print for 1 then
        // 0, headers for 0 then 1.
        if (!changed && (!groups_[i].started || !sameValue(values[i], groups_[i].last))) changed = i;
    }
    if (!changed) return;
    for (std::size_t i = breaks.size(); i-- > *changed;)
        if (groups_[i].started && breaks[i].governs(detail)) printFooter(i);
    for (std::size_t i = *changed; i < breaks.size(); ++i) {
        if (!breaks[i].governs(detail)) continue;
        groups_[i].started = true;
        groups_[i].last = values[i];
        // Tallied after the footers have reset their totals and before the header is placed, so
        // the header already counts its own group.
        for (Total& t : report_.totals())
            if (t.tallyBreak == &breaks[i]) t.tally();
        if (breaks[i].header != nullptr) place(*breaks[i].header);
    }
}

// Each detail replaces the snapshots, as nothing tells yet whether it is the last of its group.
void ReportPrinter::snapshotFooters() {
    auto& breaks = report_.breaks();
    for (std::size_t i = 0; i < breaks.size(); ++i)
        if (groups_[i].started && breaks[i].footer != nullptr)
            groups_[i].footer = render(*breaks[i].footer, 0, 0, BandRole::Other);
}

void ReportPrinter::print(Band& band) {
    switch (band.kind) {
        case BandKind::PageHeader:
        case BandKind::PageFooter:
        case BandKind::Form: return;  // drawn with every page
        case BandKind::GroupHeader:
        case BandKind::GroupFooter: place(band); return;
        case BandKind::Detail: break;
    }
    if (band.pageBreak) {
        breakPage();
        return;
    }
    fireBreaks(band);
    place(band);
    // Tallying after place counts a detail on the page where it landed, not on one that place
    // closed to make room. A total shown inside the detail itself therefore does not yet include
    // it.
    tally(band);
    snapshotFooters();
}

void ReportPrinter::finish() {
    // Inner groups close before outer ones. If nothing was printed, no page is open and the sink
    // gets nothing.
    for (std::size_t i = groups_.size(); i-- > 0;)
        if (groups_[i].started) printFooter(i);
    closePage();
}

}  // namespace report
