// The one shape most lists share, described by data: a page header with
// the title (12-point bold, centred), the user, the page number and "as at .:"
// with today's date, column headings between two rules; detail bands of
// columns (heading-free, each a source with its picture and place); a closing
// band printed once after the last row; a rule as page footer. A report
// describes its columns and bands and writes only its fill and per-row logic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/Report.h"

namespace shared {

class ReportFrame;

// The top of every list's page header: the title (12-point bold, centred
// across `width`), then the user on the left and the page number on the
// right, each on a line of `lineHeight` at `userY`.
struct TitleLines {
    std::int32_t width, titleHeight, userY, lineHeight;
    const char* titleEquate;
};
void addTitleLines(report::Band& header, std::string title, const ReportFrame* const& frame, const TitleLines& at);

// One column of a band: a constant text (no source) or a value printed
// through its picture.
struct ListColumn {
    std::int32_t x = 0;
    std::int32_t width = 0;
    std::string text{};     // a constant, or the control's equate for a value
    std::string picture{};  // empty: a constant text
    std::function<report::Value()> source{};
    report::Align align = report::Align::Left;
    std::uint8_t style = report::FontRegular;
};

// A constant text.
ListColumn label(std::int32_t x, std::int32_t width, std::string text, report::Align align = report::Align::Left,
                 std::uint8_t style = report::FontRegular);
// A value through a picture; `equate` names the control ("?W50:MASS").
ListColumn value(std::int32_t x, std::int32_t width, std::string equate, std::string picture,
                 std::function<report::Value()> source, report::Align align = report::Align::Left);

class ListLayout {
  public:
    static constexpr std::int32_t kWidth = 7000;   // the portrait detail area
    static constexpr std::int32_t kLine = 167;     // one line of Arial 8

    // The page header down to the first rule; `frame` is set once the
    // report's frame is built (the header reads the user and today from it).
    ListLayout(std::string title, const ReportFrame*& frame);

    // A further line of the page header, under the "as at .:" line.
    void headerLine(std::vector<ListColumn> columns);
    // The column headings, ended by the second rule.
    void headings(std::vector<ListColumn> columns) { headingRows({std::move(columns)}); }
    // Headings on several lines between the two rules.
    void headingRows(std::vector<std::vector<ListColumn>> rows);
    // A detail band of one line per entry of `lines`.
    report::Band& detail(const std::string& name, std::vector<std::vector<ListColumn>> lines);
    // The band printed once after the last row: a rule, then its lines.
    report::Band& closing(std::vector<std::vector<ListColumn>> lines);
    // A total over the details (count, or sum of `source`), for the whole report.
    report::Total& total(const std::string& name, report::TotalKind kind, std::function<report::Value()> source = {});

    report::Report report;
    report::Band* header = nullptr;

  private:
    void place(report::Band& band, const ListColumn& column, std::int32_t y);
    std::int32_t headerHeight_ = 0;
};

}  // namespace shared
