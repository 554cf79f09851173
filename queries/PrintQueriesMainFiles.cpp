// PrintQueriesMainFiles (portrait) and PrintLSQueriesMainFiles (landscape):
// the thread's query result, every row of ZTQMAIN in sort order (summary rows
// included), in the columns of the format in the ZTQ10 buffer, under the
// general lists' page header with the selection's description; "End of
// Report" and the number of rows close it. One report body serves both; only
// the page geometry differs.
//
// Each column's place, width, heading, picture and alignment are set for
// every row before it prints (the page header is laid out from the first
// row, so page 1's headings carry the layout). Column n prints the row's
// "QM:QueryField" & n, as the export does, so two columns with one
// description stay apart. A column that starts at or past the body's right
// edge is not printed; one that starts inside is cut at the edge.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/report/Report.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "queries/Queries.h"
#include "queries/QueryRecords.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk06 {

namespace {

using report::Rect;
using report::Value;

// The limit ties together the value array, the numbered heading and detail controls and the
// QM:QUERYFIELD lookups, so it cannot be raised here alone.
constexpr int kColumns = 20;
constexpr std::int32_t kLine = 156;

// The rectangles hold x, y, width and height. TakeRecord measures columns against width, so it
// must agree with the width of body.
struct PageGeometry {
    report::Orientation orientation;
    std::int32_t width;  // the body's, the rules' and the detail line's
    Rect body, header, footer, title, pageNumber, selection;
    std::int32_t blankLine;
};

// The areas meet without overlapping: the header runs from 500 to 1479, the body from 1500 to
// 10000, and the footer starts at 10000. Changing one height means moving its neighbours.
const PageGeometry kPortrait{report::Orientation::Portrait,
                             7000,
                             {500, 1500, 7000, 8500},
                             {500, 500, 7000, 979},
                             {500, 10000, 7000, 333},
                             {10, 10, 6958, 208},
                             {6333, 240, 615, 208},
                             {1750, 458, 3479, 177},
                             229};
// Same rule as in portrait: the body starts at 1500, is 5500 high and ends at 7000, where the
// footer begins.
const PageGeometry kLandscape{report::Orientation::Landscape,
                              10865,
                              {500, 1500, 10865, 5500},
                              {500, 500, 10865, 979},
                              {500, 7000, 10865, 333},
                              {10, 10, 10823, 208},
                              {9933, 225, 615, 208},
                              {3667, 458, 3479, 177},
                              219};

struct ResultColumn {
    char type = 'C';
    std::string picture;
    int width = 0;  // characters: a quarter of the list width, cut
    std::string header;
};

// Lays out and prints each row: the skip line first when asked, then the row.
class ResultProcess : public report::ViewProcess {
  public:
    ResultProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Report& layout,
                  const PageGeometry& page, const std::vector<ResultColumn>& columns, bool skipLine,
                  std::array<std::string, kColumns>& values, std::int64_t& count)
        : ViewProcess(view), manager_(manager), layout_(layout), page_(page), columns_(columns),
          skipLine_(skipLine), values_(values), count_(count) {}

    int TakeRecord() override {
        std::int32_t x = 0;
        // Emptied for every row, so places beyond the format's last column print nothing.
        values_.fill({});
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const ResultColumn& column = columns_[i];
            const std::string n = std::to_string(i + 1);
            report::Control* heading = layout_.control("?LOC:HD" + n);
            report::Control* value = layout_.control("?LOC:DT" + n);
            const auto field = dict::findField("QM:QUERYFIELD" + n);
            // The text is taken straight from the ZTQMAIN record buffer, which holds the current
            // row, and is cut to the 60 characters that the detail controls are made for.
            values_[i] = rt::clip(classlib::ViewFile::fieldText(*field->declaration,
                                                                 reinterpret_cast<const unsigned char*>(&dict::QM())))
                             .substr(0, 60);
            const bool shown = x < page_.width;
            // On a portrait page a column of 11 characters starting at 6900 wants 660 but gets the
            // 100 that are left. Past the edge the result is negative, which the max below turns
            // into 0.
            const std::int32_t width = std::min(column.width * 60, page_.width - x);
            for (report::Control* control : {heading, value}) {
                control->hidden = !shown;
                control->rect.x = x;
                control->rect.width = std::max(0, width);
            }
            const bool right = column.type == 'D' || column.type == 'N';
            heading->align = right ? report::Align::Right : report::Align::Left;
            value->align = right ? report::Align::Right : report::Align::Left;
            if (column.type == 'D') {
                const std::string picture = column.picture.empty() || column.picture.front() == '@'
                                                ? column.picture
                                                : "@" + column.picture;
                // A picture stored as "d17" becomes "@d17b"; the closing b leaves an empty date
                // blank. The other types, numbers included, print as text cut to the column's
                // characters.
                value->picture = picture + "b";
            } else {
                value->picture = "@s" + std::to_string(column.width);
            }
            // The step of 70 against a printed width of 60 leaves a gap that grows with the
            // column: 11 characters fill 660 and the next column starts 770 further on. Below 3
            // characters the step is fixed at 200, to keep room between very narrow columns.
            x += column.width >= 3 ? column.width * 70 : 200;
        }
        if (skipLine_) manager_.Print(*layout_.band("DETAIL1"));
        // Only result rows are counted, not the skip lines. The closing band reads this same
        // counter.
        ++count_;
        manager_.Print(*layout_.band("DETAILLINE"));
        return report::LevelBenign;
    }

  private:
    // The references point to locals of printResult, which must outlive the run; the values and
    // the count are shared with the layout's fields.
    report::ReportManager& manager_;
    report::Report& layout_;
    const PageGeometry& page_;
    const std::vector<ResultColumn>& columns_;
    bool skipLine_;
    std::array<std::string, kColumns>& values_;
    std::int64_t& count_;
};

// Describes the columns, builds the layout with all its controls hidden, then runs ResultProcess
// over the rows, which places and shows them. The format and the selection must already be in the
// ZTQ10 and ZTQ15 buffers.
void printResult(const char* procedure, const PageGeometry& page, std::uint8_t skipLine) {
    for (auto* relate : {&dict::Relate::ZTQ10(), &dict::Relate::ZTQ15()}) {
        relate->SetOpenRelated();
        relate->Open();
    }
    dict::Relate::ZTQ17().Open();
    dict::Relate::ZTQMAIN().Open();
    {
        // This inner block ends before the files are closed, so the view and the report manager
        // are gone by then.
        std::vector<ResultColumn> columns;
        for (const dict::ZTQ11Record& record : formatColumns()) {
            if (columns.size() == kColumns) break;
            const std::string type = rt::upper(rt::clip(record.FIELDTYPE.view()));
            const int width = record.COLWIDTH / 4;
            // A column without a type is treated as text. The division drops the remainder, so a
            // list width of 46 gives 11 characters, and the heading is cut to the same 11.
            columns.push_back({type.empty() ? 'C' : type[0], rt::clip(record.FIELDPICTURE.view()), width,
                               rt::clip(record.COLHEADER.view()).substr(0, static_cast<std::size_t>(width))});
        }
        std::array<std::string, kColumns> values;
        std::int64_t count = 0;
        const std::string title = dict::Q10().QUERYDESCRIPTION.clipped();
        const std::string selection = dict::Q15().QUERYDESCRIPTION.clipped();
        // The manager needs the finished layout, so it is made last. The header fields capture
        // this pointer by reference and see the value set later; it must be set before Run, as
        // they follow it without a test.
        const shared::ReportFrame* frame = nullptr;

        report::Report layout;
        layout.orientation = page.orientation;
        layout.body = page.body;
        layout.title = title;
        report::Band& header = layout.pageHeader(page.header);
        header.field("?LOC:OPSKRIF", page.title, "@s60", [&title] { return Value{title}; })
            .withFont({"Arial", 12, report::FontBold, 0})
            .aligned(report::Align::Center);
        header.field("?LOC:USER", {10, 240, 2600, 208}, "@s40", [&frame] { return Value{frame->user}; });
        header.pageNumber("?PAGECOUNT", page.pageNumber, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("as at .:", {21, 458, 560, 208}, "?String:AsAt");
        header.field("?LOC:TODAY", {594, 458, 900, 208}, "@d17", [&frame] { return Value{frame->today}; });
        header.field("?Q15:QUERYDESCRIPTION", page.selection, "@s40", [&selection] { return Value{selection}; })
            .aligned(report::Align::Center);
        header.line({0, 677, page.width, 0});
        report::Band& detail = layout.detail("DETAILLINE", page.width, kLine);
        // All 20 pairs are created, numbered from 1, because TakeRecord finds them by name. They
        // start hidden with no width, and those beyond the format's columns stay so.
        for (int i = 0; i < kColumns; ++i) {
            const std::string n = std::to_string(i + 1);
            const std::string heading = i < static_cast<int>(columns.size()) ? columns[i].header : std::string();
            // The heading is captured by copy because the local variable ends with each pass of
            // the loop.
            header.field("?LOC:HD" + n, {0, 719, 0, 208}, "@s25", [heading] { return Value{heading}; }).hidden = true;
            const bool date = i < static_cast<int>(columns.size()) && columns[i].type == 'D';
            detail
                .field("?LOC:DT" + n, {0, i == 1 ? 10 : 0, 0, kLine}, "@s60",
                       [&values, i, date] {
                           // A date must reach the control as a number for its date picture to
                           // apply. The array is captured by reference, so each row's fresh values
                           // are read.
                           if (date) return Value{static_cast<std::int64_t>(rt::takenAsNumber<long>(values[i]))};
                           return Value{values[i]};
                       })
                .hidden = true;
        }
        header.line({0, 927, page.width, 0});
        layout.detail("DETAIL1", page.width, page.blankLine);
        report::Band& closing = layout.groupFooter(layout.addBreak("ReportEnd"), 385, "Closing");
        closing.string("End of Report", {10, 104, 900, kLine}).withFont({"Arial", 8, report::FontUnderline, 0});
        closing.field("?LOC:COUNTRECORDS", {1229, 104, 400, kLine}, "@n6", [&count] { return Value{count}; })
            .aligned(report::Align::Right);
        closing.string("records", {1677, 104, 800, kLine});
        layout.pageFooter(page.footer).line({0, 42, page.width, 0});

        // The view carries only the sort field, which is why the order below names field 0. The
        // printed values come from the record buffer instead.
        classlib::RelationManagerView view(dict::Relate::ZTQMAIN(),
                                           {dict::findField("QM:SORTFIELD1")->index});
        view.setOrder({{0, false}});
        shared::ReportFrame manager("vlk06", procedure, layout);
        frame = &manager;
        ResultProcess process(view, manager, layout, page, columns, skipLine != 0, values, count);
        manager.Run(process);
    }
    // Closed in the reverse of the order in which they were opened.
    for (auto* relate : {&dict::Relate::ZTQMAIN(), &dict::Relate::ZTQ17(), &dict::Relate::ZTQ15(),
                         &dict::Relate::ZTQ10()})
        relate->Close();
}

}  // namespace

// A skipLine other than 0 prints an empty line before every row.
void PrintQueriesMainFiles(std::uint8_t skipLine) { printResult("PrintQueriesMainFiles", kPortrait, skipLine); }
void PrintLSQueriesMainFiles(std::uint8_t skipLine) { printResult("PrintLSQueriesMainFiles", kLandscape, skipLine); }

}  // namespace vlk06
