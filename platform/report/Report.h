// The report layout: page header and footer, a form band drawn under the
// details of every page, named detail bands printed from code, group breaks
// with their headers and footers, and totals. Controls are placed in
// thousandths of an inch inside their band; their properties (text, picture,
// visibility, position, width, alignment) may change while the report runs,
// and every change applies to the bands printed after it.
//
// A layout is toolkit-free data: ReportPrinter turns the bands printed into
// pages, and the writers under output/ turn pages into PDF, Excel and Word.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Geometry.h"
#include "platform/report/Value.h"

namespace report {

class Report;
class Break;

enum class ControlKind : std::uint8_t { String, Field, Line, Box, Image };

class Control {
public:
    std::string name;  // the equate, as "?PAGECOUNT"
    ControlKind kind = ControlKind::String;
    Rect rect;            // inside the band
    std::string text;     // String: the constant text (Windows-1252); Image: the picture file's name
    std::string picture;  // Field: how the value is shown ("@s40", "@pPage <<<#p" ...)
    std::function<Value()> source;  // Field: read when the band prints
    std::optional<Font> font;       // unset: the band's, else the report's
    Align align = Align::Left;
    bool hidden = false;
    std::int32_t penWidth = 10;  // lines and box edges
    std::uint32_t color = 0;
    bool filled = false;  // boxes
    std::uint32_t fillColor = 0xFFFFFF;

    Control& withFont(Font f) {
        font = std::move(f);
        return *this;
    }
    Control& aligned(Align a) {
        align = a;
        return *this;
    }
};

enum class BandKind : std::uint8_t { Detail, PageHeader, PageFooter, GroupHeader, GroupFooter, Form };

class Band {
public:
    Band(Report& owner, std::string name, BandKind kind, Rect rect)
        : name(std::move(name)), kind(kind), rect(rect), owner_(&owner) {}

    std::string name;
    BandKind kind;
    // Page header, page footer and form: where on the page. Body bands: only
    // width and height count (x and y are taken as offsets where the band lands).
    Rect rect;
    // A band without contents that starts a new page where it prints; it never
    // leaves an empty page behind.
    bool pageBreak = false;
    std::optional<Font> font;
    std::deque<Control> controls;

    Control& string(std::string text, Rect rect, std::string name = {});
    Control& field(std::string name, Rect rect, std::string picture, std::function<Value()> source);
    // The page number with a picture (the layout's ?PAGECOUNT).
    Control& pageNumber(std::string name, Rect rect, std::string picture);
    Control& line(Rect rect, std::string name = {});
    Control& box(Rect rect, std::string name = {});
    Control& image(std::string name, Rect rect, std::string fileName = {});

    Control* control(std::string_view name) noexcept;
    Report& report() const noexcept { return *owner_; }

private:
    Control& add(ControlKind kind, std::string name, Rect rect);

    Report* owner_;
};

enum class TotalKind : std::uint8_t { Count, Sum, Average, Minimum, Maximum };

// A total over a column. It tallies when one of its bands prints (every
// detail band when none is named), or once per group of a break; it starts
// again after the footer of its reset break, after each page, or never.
class Total {
public:
    enum class Reset : std::uint8_t { Report, Break, Page };

    std::string name;
    TotalKind kind = TotalKind::Count;
    std::function<Value()> source;
    Reset reset = Reset::Report;
    const Break* resetBreak = nullptr;
    const Break* tallyBreak = nullptr;        // tally once per group of this break
    std::vector<const Band*> tallyBands;      // empty: every detail band

    Total& resetOn(const Break& b) {
        reset = Reset::Break;
        resetBreak = &b;
        return *this;
    }
    Total& resetOnPage() {
        reset = Reset::Page;
        return *this;
    }
    Total& tallyOn(const Band& band) {
        tallyBands.push_back(&band);
        return *this;
    }
    Total& tallyPerGroup(const Break& b) {
        tallyBreak = &b;
        return *this;
    }

    // Count: whole number; sum, average: exact decimal; min, max: the value
    // as the source gave it. Nothing tallied yet gives 0.
    Value value() const;
    void tally();
    void clear();
    bool tallies(const Band& band) const;

private:
    std::int64_t count_ = 0;
    rt::Decimal sum_;
    Value minimum_;
    Value maximum_;
};

// A group break over a value: when a detail prints and the value differs from
// the last detail's, the old group's footer prints, then the new group's
// header. A break without a value is report-wide: its header prints before the
// first detail and its footer closes the report.
class Break {
public:
    std::string name;
    std::function<Value()> value;
    Band* header = nullptr;
    Band* footer = nullptr;
    std::vector<const Band*> details;  // the details it governs; empty: all

    bool governs(const Band& band) const;
};

// Formats a value with a picture; the default is the runtime's FORMAT.
using Formatter = std::function<std::string(const Value&, std::string_view picture)>;
std::string defaultFormat(const Value& value, std::string_view picture);

class Report {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::string title;  // the print job's name
    Orientation orientation = Orientation::Portrait;
    Paper paper = Paper::A4;
    Rect body{500, 1500, 7000, 8500};  // where detail bands go
    Font font;                         // Arial 8 unless the layout says otherwise
    Formatter formatter = defaultFormat;

    Band& pageHeader(Rect rect);
    Band& pageFooter(Rect rect);
    Band& form(Rect rect);
    Band& detail(std::string name, std::int32_t width, std::int32_t height);
    // A break, nested inside the breaks added before it.
    Break& addBreak(std::string name, std::function<Value()> value = {});
    Band& groupHeader(Break& b, std::int32_t height, std::string name = {});
    Band& groupFooter(Break& b, std::int32_t height, std::string name = {});
    Total& addTotal(std::string name, TotalKind kind, std::function<Value()> source = {});

    Band* band(std::string_view name) noexcept;
    // The first control of that name in any band.
    Control* control(std::string_view name) noexcept;

    // Every band in the order added (the translator walks their controls).
    std::deque<Band>& bands() noexcept { return bands_; }
    Band* pageHeaderBand() const noexcept { return pageHeader_; }
    Band* pageFooterBand() const noexcept { return pageFooter_; }
    Band* formBand() const noexcept { return form_; }
    std::deque<Break>& breaks() noexcept { return breaks_; }
    std::deque<Total>& totals() noexcept { return totals_; }

    PageSize pageSize() const noexcept { return report::pageSize(paper, orientation); }
    // The number of the page being printed (1 on the first page).
    std::int32_t page() const noexcept { return page_; }
    void setPage(std::int32_t page) noexcept { page_ = page; }

private:
    Band& addBand(std::string name, BandKind kind, Rect rect);

    std::deque<Band> bands_;
    std::deque<Break> breaks_;
    std::deque<Total> totals_;
    Band* pageHeader_ = nullptr;
    Band* pageFooter_ = nullptr;
    Band* form_ = nullptr;
    std::int32_t page_ = 0;
};

}  // namespace report
