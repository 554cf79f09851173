// The floor of a report's PDF: the same page items painted from memory into
// one PDF in memory with Qt, no page files read.
#pragma once

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/PageFile.h"
#include "platform/report/output/PageRenderer.h"
#include "platform/runtime/Text.h"

namespace herd {

// All pages on A4 (landscape when asked). Returns the PDF's size.
inline qint64 paintPdf(const std::vector<report::Page>& pages, bool landscape = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    if (landscape) writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        report::renderPage(painter, pages[i], QRectF(0, 0, writer.width(), writer.height()));
    }
    painter.end();
    return bytes.size();
}

// Pages painted one by one as a floor lays them out, each at its own size,
// into one PDF in memory: nothing of a page is kept once it is painted.
class PdfPages {
  public:
    PdfPages() : buffer_(&bytes_) {
        report::ensureGuiApplication();
        buffer_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setResolution(1200);
    }
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    void add(const report::Page& page) {
        if (pages_ == 0 || !(page.size == size_)) writer_->setPageLayout(layoutOf(page));
        if (pages_ == 0)
            painter_.begin(writer_.get());
        else
            writer_->newPage();
        size_ = page.size;
        report::renderPage(painter_, page, QRectF(0, 0, writer_->width(), writer_->height()));
        ++pages_;
    }
    // Ends the PDF; its size.
    qint64 finish() {
        if (painter_.isActive()) painter_.end();
        return bytes_.size();
    }
    std::size_t pages() const { return pages_; }

  private:
    static QPageLayout layoutOf(const report::Page& page) {
        const double shortSide = std::min(page.size.width, page.size.height) / 1000.0;
        const double longSide = std::max(page.size.width, page.size.height) / 1000.0;
        return QPageLayout(
            QPageSize(QSizeF(shortSide, longSide), QPageSize::Inch, QString(), QPageSize::ExactMatch),
            page.size.width > page.size.height ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0));
    }

    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    report::PageSize size_{};
    std::size_t pages_ = 0;
};

// A floor's pages laid out as the system lays out a report's: the report's
// fixed items (titles, headings, rules, a form's pre-printed grid) taken as
// they stand on the system's first page, the values of the page header and
// footer (a page number, a herd's name) and every row put in by the floor
// itself from what it read. `places` name the header and footer values by
// their place; `firstRow` is the place of the first row's first item, where
// the fixed items of the body end.
class FloorPages {
  public:
    struct Slot {
        report::BandRole band;
        report::Rect rect;
        report::Align align = report::Align::Left;
    };

    FloorPages(const report::Page& first, std::vector<Slot> places, const report::Rect& firstRow)
        : places_(std::move(places)) {
        blank_.size = first.size;
        blank_.orientation = first.orientation;
        blank_.title = first.title;
        std::vector<bool> placed(places_.size());
        bool body = false;
        for (const report::PageItem& item : first.items) {
            if (item.band == report::BandRole::Other) {
                body = body || item.rect == firstRow;
                if (!body) form_.push_back(item);
                continue;
            }
            Fixed& part = item.band == report::BandRole::PageHeader ? header_ : footer_;
            int slot = -1;
            for (std::size_t i = 0; i < places_.size(); ++i)
                if (!placed[i] && places_[i].band == item.band && places_[i].rect == item.rect)
                    slot = static_cast<int>(i);
            if (slot >= 0) placed[static_cast<std::size_t>(slot)] = true;
            part.push_back({item, slot});
        }
        // A value blank on the first page still has its place.
        for (std::size_t i = 0; i < places_.size(); ++i)
            if (!placed[i])
                (places_[i].band == report::BandRole::PageHeader ? header_ : footer_)
                    .push_back({{}, static_cast<int>(i)});
    }

    // Starts a page whose header and footer values are `values` (in the
    // program's code page, pictures applied), in the places' order.
    report::Page& start(std::vector<std::string> values) {
        values_ = std::move(values);
        page_ = blank_;
        page_.number = ++pages_;
        place(header_);
        page_.items.insert(page_.items.end(), form_.begin(), form_.end());
        return page_;
    }
    // A text at its place on the page; a blank one leaves no item.
    void text(const report::Rect& at, std::string_view cp1252, report::Align align = report::Align::Left,
              report::BandRole band = report::BandRole::Other) {
        const std::string_view clipped = rt::clipView(cp1252);
        if (clipped.empty()) return;
        report::PageItem& item = page_.items.emplace_back();
        item.band = band;
        item.rect = at;
        item.align = align;
        item.text = rt::toUtf8(clipped);
    }
    // Ends the page with its footer.
    report::Page& finish() {
        place(footer_);
        return page_;
    }
    int pages() const { return pages_; }

  private:
    using Fixed = std::vector<std::pair<report::PageItem, int>>;  // an item, or a slot's place
    void place(const Fixed& part) {
        for (const auto& [item, slot] : part)
            if (slot < 0)
                page_.items.push_back(item);
            else
                text(places_[static_cast<std::size_t>(slot)].rect, values_[static_cast<std::size_t>(slot)],
                     places_[static_cast<std::size_t>(slot)].align,
                     places_[static_cast<std::size_t>(slot)].band);
    }

    std::vector<Slot> places_;
    report::Page blank_, page_;
    Fixed header_, footer_;
    std::vector<report::PageItem> form_;
    std::vector<std::string> values_;
    int pages_ = 0;
};

// The pages of `floor` that differ from the system's (a missing or extra
// page counts); the first difference is printed.
inline std::size_t differingPages(const std::vector<report::Page>& floor,
                                  const std::vector<report::Page>& system) {
    std::size_t differing = std::max(floor.size(), system.size()) - std::min(floor.size(), system.size());
    bool told = false;
    for (std::size_t p = 0; p < std::min(floor.size(), system.size()); ++p) {
        const auto& a = floor[p].items;
        const auto& b = system[p].items;
        if (a == b && floor[p].size == system[p].size) continue;
        ++differing;
        if (told) continue;
        told = true;
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        auto show = [](const char* who, const std::vector<report::PageItem>& items, std::size_t at) {
            if (at >= items.size()) return std::fprintf(stderr, "  %s: no item\n", who), void();
            const report::PageItem& it = items[at];
            std::fprintf(stderr, "  %s: kind %d band %d at %d,%d %dx%d align %d '%s'\n", who,
                         static_cast<int>(it.kind), static_cast<int>(it.band), it.rect.x, it.rect.y,
                         it.rect.width, it.rect.height, static_cast<int>(it.align), it.text.c_str());
        };
        std::fprintf(stderr, "page %zu differs at item %zu of %zu (system %zu):\n", p + 1, i, a.size(),
                     b.size());
        show("floor", a, i);
        show("system", b, i);
    }
    return differing;
}

}  // namespace herd
