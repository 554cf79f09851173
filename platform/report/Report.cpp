/*
 * Builds the layout that a printer later walks: bands holding controls, nested breaks and running
 * totals, each kept in a deque. Adding to the end of a deque leaves references to its elements
 * valid, so the references handed out, and the pointers that breaks, totals and the report keep to
 * bands, stay good while the layout grows. Fields hold callbacks, not values, so nothing is read
 * until a band is rendered. Totals gather values through tally, give them through value and start
 * again through clear.
 */
#include "platform/report/Report.h"

#include <algorithm>

#include "platform/runtime/Picture.h"

namespace report {

// --- bands ------------------------------------------------------------------

Control& Band::add(ControlKind kind, std::string controlName, Rect r) {
    Control& c = controls.emplace_back();
    c.name = std::move(controlName);
    c.kind = kind;
    c.rect = r;
    return c;
}

Control& Band::string(std::string text, Rect r, std::string controlName) {
    Control& c = add(ControlKind::String, std::move(controlName), r);
    c.text = std::move(text);
    return c;
}

Control& Band::field(std::string controlName, Rect r, std::string picture, std::function<Value()> source) {
    Control& c = add(ControlKind::Field, std::move(controlName), r);
    c.picture = std::move(picture);
    c.source = std::move(source);
    return c;
}

Control& Band::pageNumber(std::string controlName, Rect r, std::string picture) {
    // The callback holds the report, not the band, and asks for the page when the field is
    // rendered, so the printer must set the number before it draws anything on a page.
    Report* owner = owner_;
    return field(std::move(controlName), r, std::move(picture),
                 [owner] { return Value{std::int64_t{owner->page()}}; });
}

Control& Band::line(Rect r, std::string controlName) { return add(ControlKind::Line, std::move(controlName), r); }

Control& Band::box(Rect r, std::string controlName) { return add(ControlKind::Box, std::move(controlName), r); }

Control& Band::image(std::string controlName, Rect r, std::string fileName) {
    Control& c = add(ControlKind::Image, std::move(controlName), r);
    c.text = std::move(fileName);
    return c;
}

Control* Band::control(std::string_view controlName) noexcept {
    for (Control& c : controls)
        if (c.name == controlName) return &c;
    return nullptr;
}

// --- totals and breaks ----------------------------------------------------

Value Total::value() const {
    switch (kind) {
        case TotalKind::Count: return count_;
        case TotalKind::Sum: return sum_;
        case TotalKind::Average: return count_ == 0 ? rt::Decimal() : sum_ / rt::Decimal(count_);
        // An empty variant means nothing has been tallied since the last clear, and shows as 0
        // rather than as a blank.
        case TotalKind::Minimum: return std::holds_alternative<std::monostate>(minimum_) ? Value{rt::Decimal()} : minimum_;
        case TotalKind::Maximum: return std::holds_alternative<std::monostate>(maximum_) ? Value{rt::Decimal()} : maximum_;
    }
    return {};
}

void Total::tally() {
    ++count_;
    if (kind == TotalKind::Count || !source) return;
    const Value v = source();
    if (kind == TotalKind::Sum || kind == TotalKind::Average) {
        sum_ += toDecimal(v);
    } else if (kind == TotalKind::Minimum) {
        // The first value is taken without comparing, because minimum_ is still empty then.
        // Sources giving 5, 3, 8 leave 5, 3, 3 here, and 5, 5, 8 for a maximum.
        if (count_ == 1 || compareValues(v, minimum_) < 0) minimum_ = v;
    } else if (count_ == 1 || compareValues(v, maximum_) > 0) {
        maximum_ = v;
    }
}

void Total::clear() {
    count_ = 0;
    sum_ = rt::Decimal();
    minimum_ = std::monostate{};
    maximum_ = std::monostate{};
}

bool Total::tallies(const Band& band) const {
    // Such a total is tallied by the printer as a group opens; tallying it for details too would
    // count more than the groups.
    if (tallyBreak != nullptr) return false;
    if (tallyBands.empty()) return band.kind == BandKind::Detail;
    return std::find(tallyBands.begin(), tallyBands.end(), &band) != tallyBands.end();
}

bool Break::governs(const Band& band) const {
    if (band.kind != BandKind::Detail) return false;
    return details.empty() || std::find(details.begin(), details.end(), &band) != details.end();
}

// --- the report -------------------------------------------------------------

Report::Report() = default;

Band& Report::addBand(std::string name, BandKind kind, Rect rect) { return bands_.emplace_back(*this, std::move(name), kind, rect); }

// Only the band added last by each of these three calls is drawn on pages; an earlier one stays in
// bands_ but loses its pointer.
Band& Report::pageHeader(Rect rect) { return *(pageHeader_ = &addBand("PageHeader", BandKind::PageHeader, rect)); }
Band& Report::pageFooter(Rect rect) { return *(pageFooter_ = &addBand("PageFooter", BandKind::PageFooter, rect)); }
Band& Report::form(Rect rect) { return *(form_ = &addBand("Form", BandKind::Form, rect)); }

Band& Report::detail(std::string name, std::int32_t width, std::int32_t height) {
    return addBand(std::move(name), BandKind::Detail, {0, 0, width, height});
}

Break& Report::addBreak(std::string name, std::function<Value()> value) {
    // The position in breaks_ is the nesting level, outermost first, and the printer keeps its
    // group state under the same index.
    Break& b = breaks_.emplace_back();
    b.name = std::move(name);
    b.value = std::move(value);
    return b;
}

Band& Report::groupHeader(Break& b, std::int32_t height, std::string name) {
    // A break named Month gets MonthHeader when no name is given. The width is copied from body
    // now, so changing body later does not alter this band.
    b.header = &addBand(name.empty() ? b.name + "Header" : std::move(name), BandKind::GroupHeader, {0, 0, body.width, height});
    return *b.header;
}

Band& Report::groupFooter(Break& b, std::int32_t height, std::string name) {
    b.footer = &addBand(name.empty() ? b.name + "Footer" : std::move(name), BandKind::GroupFooter, {0, 0, body.width, height});
    return *b.footer;
}

Total& Report::addTotal(std::string name, TotalKind kind, std::function<Value()> source) {
    Total& t = totals_.emplace_back();
    t.name = std::move(name);
    t.kind = kind;
    t.source = std::move(source);
    return t;
}

Band* Report::band(std::string_view name) noexcept {
    for (Band& b : bands_)
        if (b.name == name) return &b;
    return nullptr;
}

Control* Report::control(std::string_view name) noexcept {
    for (Band& b : bands_)
        if (Control* c = b.control(name)) return c;
    return nullptr;
}

// --- pictures -----------------------------------------------------------------

std::string defaultFormat(const Value& value, std::string_view picture) {
    // std::visit picks the overload for the type the value holds. Whole numbers become decimals
    // first, and an empty value is formatted as empty text with the same picture.
    struct {
        std::string_view picture;
        std::string operator()(std::monostate) const { return rt::format(std::string_view(), picture); }
        std::string operator()(const std::string& v) const { return rt::format(v, picture); }
        std::string operator()(std::int64_t v) const { return rt::format(rt::Decimal(v), picture); }
        std::string operator()(double v) const { return rt::format(v, picture); }
        std::string operator()(const rt::Decimal& v) const { return rt::format(v, picture); }
    } visitor{picture};
    return std::visit(visitor, value);
}

}  // namespace report
