// The shared shape of the herd lists (see ListLayout.h).
#include "shared/ListLayout.h"

#include "shared/ReportFrame.h"

namespace shared {

namespace {
// Turns column descriptions into the header, bands and footer of a list report, keeping in
// headerHeight_ how far down the header is filled. The constructor places the title block,
// headerLine adds lines below it, and headingRows then fixes the header's height and the body's
// place. So headingRows has to come after the last headerLine, and is needed even for a list
// without headings. Header, detail and closing columns all go through place, which decides between
// constant text and value.
constexpr report::Font kTitleFont{"Arial", 12, report::FontBold, 0};
}  // namespace

ListColumn label(std::int32_t x, std::int32_t width, std::string text, report::Align align, std::uint8_t style) {
    return ListColumn{x, width, std::move(text), {}, {}, align, style};
}

ListColumn value(std::int32_t x, std::int32_t width, std::string equate, std::string picture,
                 std::function<report::Value()> source, report::Align align) {
    return ListColumn{x, width, std::move(equate), std::move(picture), std::move(source), align};
}

// The user's source captures the caller's pointer variable, not its present value. The pointer may
// therefore still be unset while the layout is built, but the variable must outlive the report and
// be set before the header prints.
void addTitleLines(report::Band& header, std::string title, const ReportFrame* const& frame, const TitleLines& at) {
    header.string(std::move(title), {0, 0, at.width, at.titleHeight}, at.titleEquate)
        .withFont(kTitleFont)
        .aligned(report::Align::Center);
    header.field("?LOC:USER", {0, at.userY, 4000, at.lineHeight}, "@s40",
                 [&frame] { return report::Value{frame->user}; });
    header.pageNumber("?PAGECOUNT", {at.width - 1500, at.userY, 1500, at.lineHeight}, "@pPage <<<#p")
        .aligned(report::Align::Right);
}

ListLayout::ListLayout(std::string title, const ReportFrame*& frame) {
    report.title = title;
    // The height is 0 for now; headingRows sets it once all header lines are known.
    header = &report.pageHeader({500, 500, kWidth, 0});
    addTitleLines(*header, std::move(title), frame, {kWidth, 208, 260, kLine, "?String:Title"});
    header->string("as at .:", {0, 440, 600, kLine}, "?String:AsAt");
    header->field("?LOC:TODAY", {620, 440, 1000, kLine}, "@d17", [&frame] { return report::Value{frame->today}; });
    headerHeight_ = 440 + kLine;
}

void ListLayout::place(report::Band& band, const ListColumn& column, std::int32_t y) {
    // The picture alone decides the kind of control. With an empty picture, `text` is printed as
    // it stands and any source is ignored; otherwise `text` serves as the control's equate.
    const report::Rect at{column.x, y, column.width, kLine};
    report::Control& control = column.picture.empty() ? band.string(column.text, at)
                                                      : band.field(column.text, at, column.picture, column.source);
    control.aligned(column.align);
    if (column.style != report::FontRegular) control.withFont({"Arial", 8, column.style, 0});
}

void ListLayout::headerLine(std::vector<ListColumn> columns) {
    const std::int32_t y = headerHeight_ + 20;
    for (const ListColumn& column : columns) place(*header, column, y);
    headerHeight_ = y + kLine;
}

void ListLayout::headingRows(std::vector<std::vector<ListColumn>> rows) {
    // With the header filled to 607 and one row of headings, the first rule is at 647, the row at
    // 677 and the second rule at 864. The header is then 904 high and the body starts at 1404. The
    // body's height shrinks as the header grows, so its lower edge stays at 10900, just above the
    // footer at 10950.
    const std::int32_t first = headerHeight_ + 40;
    header->line({0, first, kWidth, 0});
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const ListColumn& column : rows[i]) place(*header, column, first + 30 + static_cast<std::int32_t>(i) * kLine);
    // Without headings the first rule ends the header.
    const std::int32_t second = rows.empty() ? first : first + 30 + static_cast<std::int32_t>(rows.size()) * kLine + 20;
    if (!rows.empty()) header->line({0, second, kWidth, 0});
    headerHeight_ = second + 40;
    header->rect.height = headerHeight_;
    report.body = {500, 500 + headerHeight_, kWidth, 10400 - headerHeight_};
    report.pageFooter({500, 10950, kWidth, 40}).line({0, 0, kWidth, 0});
}

report::Band& ListLayout::detail(const std::string& name, std::vector<std::vector<ListColumn>> lines) {
    report::Band& band = report.detail(name, kWidth, static_cast<std::int32_t>(lines.size()) * kLine);
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const ListColumn& column : lines[i]) place(band, column, static_cast<std::int32_t>(i) * kLine);
    return band;
}

report::Band& ListLayout::closing(std::vector<std::vector<ListColumn>> lines) {
    report::Break& end = report.addBreak("ReportEnd");
    // The height leaves 50 above the lines, for the rule at 20, and 10 below them: two lines make
    // 394, with the last ending at 384. The offsets in the loop below must agree with this.
    report::Band& band = report.groupFooter(end, 60 + static_cast<std::int32_t>(lines.size()) * kLine, "Closing");
    band.line({0, 20, kWidth, 0});
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const ListColumn& column : lines[i]) place(band, column, 50 + static_cast<std::int32_t>(i) * kLine);
    return band;
}

report::Total& ListLayout::total(const std::string& name, report::TotalKind kind,
                                 std::function<report::Value()> source) {
    return report.addTotal(name, kind, std::move(source));
}

}  // namespace shared
