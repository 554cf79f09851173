// The societies' birth-notification grids (see GridForm.h). Rows print only
// through the form's own record step, so a row whose calf is gone prints
// nothing; a herd change starts a new page through the engine's page-break
// band, which never leaves an empty page behind.
#include "official/GridForm.h"

#include "official/BirthNotification.h"

#include <algorithm>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

// Builds a landscape report from a design and runs it over the ZTW50 work rows. The layout is put
// together once, before a row is read; its fields are given functions that look up the herd, the
// society, the frame or the record buffers as pages print. The process step loads a row's related
// records into the thread's buffers and then prints the row band, so the buffers have to be filled
// first. The run function opens, orders and closes the files, and owns the herd values that the
// process writes and the header and footer read.
constexpr std::int32_t kRow = 417, kGridTop = 500, kGridBottom = 5930, kFirstLine = 21, kSecondLine = 219;

// The whole layout is built in the constructor. Its fields keep references to the herd, the
// society and the frame pointer, so those must outlive the report. The frame comes as a reference
// to a pointer because it is created later, from this very layout.
struct GridLayout {
    GridLayout(const GridFormDesign& design, const GridHerd& herd, const std::string& society,
               const shared::ReportFrame* const& frame) {
        report.orientation = report::Orientation::Landscape;
        report::Band& header = report.pageHeader({500, 500, 10500, 958});
        report::Band& footer = report.pageFooter({500, 7000, 10500, design.footerHeight});
        if (design.ownHeaderAndFooter)
            design.ownHeaderAndFooter(header, footer, herd, frame);
        else
            commonHeaderAndFooter(design, header, footer, herd, society, frame);

        // The pre-printed grid: column numbers, headings and rules.
        report::Band& form = report.form({500, 1000, 10500, kGridBottom});
        // A row holds two text lines of height 170: the first runs from 21 to 191, the second from
        // 219 to 389, inside the band's 417.
        report::Band& detail = report.detail("DETAIL", 10500, kRow);
        std::int32_t x = 0;
        for (std::size_t c = 0; c < design.columns.size(); ++c) {
            const GridColumn& column = design.columns[c];
            const std::int32_t inner = column.width - 40;
            std::int32_t y = kGridTop;
            const std::int32_t step = design.headingStep, high = step - 10;
            if (design.numbersAbove && !column.number.empty())
                form.string(column.number, {x + 20, y, inner, high}).aligned(report::Align::Center);
            // The number takes one heading step when it stands on top. With a step of 150 it sits
            // at 500, two heading lines follow at 650 and 800, and the cell headings start at 950.
            if (design.numbersAbove) y += step;
            for (const std::string& line : column.heading) {
                // An empty heading line prints nothing but still takes its step, which lets a
                // design push text down.
                if (!line.empty()) form.string(line, {x + 20, y, inner, high}).aligned(report::Align::Center);
                y += step;
            }
            std::size_t cellLines = 0;
            for (const GridCell& cell : column.cells) {
                for (std::size_t l = 0; l < cell.heading.size(); ++l)
                    if (!cell.heading[l].empty())
                        form.string(cell.heading[l],
                                    {x + cell.x + 10, y + static_cast<std::int32_t>(l) * step,
                                     cell.width - 20, high})
                            .aligned(report::Align::Center);
                // The tallest cell heading decides how far y moves, so a number printed underneath
                // clears all the cells.
                cellLines = std::max(cellLines, cell.heading.size());
            }
            // Inner rules start below the column's own heading, level with the cell headings,
            // because the heading spans the whole column.
            for (std::int32_t rule : column.rules) form.line({x + rule, y, 0, kGridBottom - y});
            y += static_cast<std::int32_t>(cellLines) * step;
            if (!design.numbersAbove && !column.number.empty())
                form.string("(" + column.number + ")", {x + 20, y, inner, high})
                    .aligned(report::Align::Center);
            form.line({x, kGridTop, 0, kGridBottom - kGridTop});
            // Preprinted text belongs to the form band, so it appears in every grid row, even
            // where no calf is printed.
            if (!column.preprinted.empty())
                for (int r = 0; r < design.gridRows; ++r)
                    form.string(column.preprinted,
                                {x + 20, design.ruleTop + r * design.ruleStep + 40, inner, 170})
                        .aligned(report::Align::Center);

            const std::string name = "?DQ:" + std::to_string(c + 1);
            // A column with cells prints only those; its own value and second value are ignored.
            // Control names follow the column, as in "?DQ:3" and "?DQ:3:2".
            if (column.cells.empty()) {
                detail.field(name, {x + 30, kFirstLine, column.width - 60, 170}, column.picture,
                             column.value);
                if (column.second)
                    detail.field(name + ":2", {x + 30, kSecondLine, column.width - 60, 170},
                                 column.secondPicture, column.second);
            }
            for (std::size_t k = 0; k < column.cells.size(); ++k) {
                const GridCell& cell = column.cells[k];
                detail.field(
                    name + ":" + std::to_string(k + 1),
                    {x + cell.x + 30, cell.line == 0 ? kFirstLine : kSecondLine, cell.width - 60, 170},
                    cell.picture, cell.value);
            }
            x += column.width;
        }
        // x has now grown to the sum of the column widths, so this line closes the right edge and
        // the next ones span the full grid.
        form.line({x, kGridTop, 0, kGridBottom - kGridTop});
        form.line({0, kGridTop, x, 0});
        // One rule more than there are rows, so that the last row is closed at the bottom.
        for (int r = 0; r <= design.gridRows; ++r) form.line({0, design.ruleTop + r * design.ruleStep, x, 0});
        // The body is placed on the page, but the rules are placed within the form band, which
        // starts at 1000: a rule at 1500 lies at 2500 on the page. Change bodyTop and ruleTop
        // together, or the rows leave their boxes.
        report.body = {500, design.bodyTop, 10500, design.bodyHeight};
        report.detail("DETAILPAGEBREAK", 10500, 0).pageBreak = true;
    }

    // The society's name, the title and the line of herd and form fields; the
    // declaration, the breeder and the date signed.
    static void commonHeaderAndFooter(const GridFormDesign& design, report::Band& header,
                                      report::Band& footer, const GridHerd& herd, const std::string& society,
                                      const shared::ReportFrame* const& frame) {
        header.field("?LOC:BREEDNAME", {0, 0, 10500, 260}, "@s64", [&society] { return Value{society}; })
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold})
            .aligned(report::Align::Center);
        header.string(design.title, {0, 300, 10500, 200}, "?String1").aligned(report::Align::Center);
        if (design.pageNumber) {
            header.string("Page", {9400, 300, 450, 200});
            header.pageNumber("?REPORTPAGENUMBER", {9900, 300, 600, 200}, "@N3");
        }
        header.line({0, 560, 10500, 0});
        for (const GridHeaderField& f : design.header) {
            // The label's width is reckoned at 60 units a character: a label of 5 characters takes
            // 300, and its value starts 350 to the right of f.x.
            const std::int32_t labelWidth = static_cast<std::int32_t>(f.label.size()) * 60;
            header.string(f.label, {f.x, 688, labelWidth, 190});
            // The value function is copied but the herd is held by reference, so the field follows
            // the herd as it changes during the run.
            header.field("?LOC:" + f.label, {f.x + labelWidth + 50, 688, f.width, 190}, f.picture,
                         [&herd, source = f.value] { return source(herd); });
        }

        std::int32_t y = 0;
        footer.string(design.declaration, {0, y, 6800, 170}, "?String2");
        if (design.declarationWithSociety) {
            footer.string(
                "and identification marks are correct, and that I agree to honour and submit myself to the "
                "regulations",
                {0, y += 190, 6800, 170}, "?String3");
            // Here a character counts 62 units. A line of 40 characters takes 2480, so the name
            // starts at 2530 and, 4270 wide, ends at 6800 like the declaration above it.
            const std::int32_t lineWidth = static_cast<std::int32_t>(design.societyLine.size()) * 62;
            footer.string(design.societyLine, {0, y += 190, lineWidth, 170}, "?String4");
            std::function<Value()> name = design.footerSociety;
            // Without a name function in the design, the footer repeats the society shown in the
            // header.
            if (!name) name = [&society] { return Value{society}; };
            footer.field("?LOC:BREEDNAME:2", {lineWidth + 50, y, 6750 - lineWidth, 170}, "@s64", name);
        } else {
            footer.control("?String2")->text += " and identification marks are correct";
        }
        footer.field("?LOC:BREEDERNAME", {7000, 0, 3500, 170}, "@s40",
                     [&herd] { return Value{herd.breederName}; });
        footer.field("?LOC:ADD1", {7000, 190, 3500, 170}, "@s25", [&herd] { return Value{herd.add1}; });
        footer.field("?LOC:ADD2", {7000, 380, 3500, 170}, "@s25", [&herd] { return Value{herd.add2}; });
        // y is 380 after the three-line declaration and 0 after the short one, which puts the date
        // and signature line at 630 or 250.
        y += 250;
        footer.string("Date signed .:", {0, y, 1200, 170}, "?String5");
        // The pointer is followed only when the field is evaluated; it is still null while the
        // layout is being built.
        footer.field("?LOC:TODAY", {1250, y, 1000, 170}, "@d10", [&frame] { return Value{frame->today}; });
        footer.string("Signature .:", {2500, y, 1000, 170}, "?String6");
        footer.string("_________________________", {3550, y, 2200, 170});
        if (!design.declarationWithSociety) {
            footer.string("Date Received .:", {6000, y, 1300, 170}, "?String7");
            footer.string("____________________", {7350, y, 1800, 170});
        }
    }
    report::Report report;
};

class GridFrame : public shared::ReportFrame {
  public:
    GridFrame(const GridFormDesign& design, report::Report& layout)
        : ReportFrame("vlk3b", design.procedure, layout), design_(design) {}
    // Counts the work rows, not the rows that will print: rows whose calves are all gone still
    // count as data.
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
    bool Display(const report::PageQueue& pages) override {
        // The design's hook runs before the base class shows the pages, when they have already
        // been made.
        if (design_.beforePreview) design_.beforePreview();
        return ReportFrame::Display(pages);
    }

  private:
    const GridFormDesign& design_;
};

// The common record step: the herd break, then the calf with its dam,
// calving and sire, and its row.
class GridProcess : public report::ViewProcess {
  public:
    GridProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Report& layout,
                GridHerd& herd, const GridFormDesign& design)
        : ViewProcess(view), manager_(manager), layout_(layout), herd_(herd), design_(design) {}

    int TakeRecord() override {
        const dict::ZTW50Record& row = dict::W50();
        const std::string herdCode = row.HERDCODE.clipped();
        // A row with a blank herd code causes no break and prints under the herd before it.
        if (!herdCode.empty() && herdCode != currentHerd_) {
            // The break is printed while herd_ still holds the old herd. Header and footer read
            // herd_ through references, so filling it first could put the new herd's name on the
            // old herd's page.
            if (!currentHerd_.empty()) manager_.Print(*layout_.band("DETAILPAGEBREAK"));
            // The result is not tested: a herd that is not on file leaves a cleared buffer, and
            // its name and address print blank.
            readInto(dict::Access::ZTH10(), "H10:HERDCODEKEY", [&] { dict::H10().HERDCODE = herdCode; });
            const dict::ZTH10Record& h = dict::H10();
            // Assigned in place, since the layout's fields refer to this same object.
            herd_ = {h.BREEDERNAME.clipped(), h.ADD1.clipped(), h.ADD2.clipped() + " " + h.POSTCODE.clipped(),
                     h.BREEDERNUMBER.clipped(), h.HERDPREFIX.clipped()};
            currentHerd_ = herdCode;
        }
        if (!readInto(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY",
                      [&] { dict::C10().ANIMALNUMBER = row.ANIMALNUMBER; }))
            return report::LevelBenign;
        const dict::ZTC10Record& calf = dict::C10();
        // The dam is found by her code, the sire by his number. Neither has to exist: a miss
        // leaves its buffer cleared and the row still prints.
        readInto(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY",
                 [&] { dict::C10A().ANIMALCODE = calf.DAMCODE.view(); });
        readInto(dict::Access::ZTC15(), "C15:CALVINGNUMBERKEY",
                 [&] { dict::C15().CALVINGNUMBER = row.CALVINGNUMBER; });
        readInto(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY",
                 [&] { dict::C10S().ANIMALNUMBER = calf.SIRENUMBER; });
        readInto(dict::Access::ZTC50(), "C50:COLOURCODEKEY",
                 [&] { dict::C50().COLOURCODE = calf.COLOURCODE.view(); });
        // Runs after all the reads, so the design's function can use the loaded buffers; returning
        // false drops the row but not the herd break already made.
        if (design_.takeRow && !design_.takeRow()) return report::LevelBenign;
        manager_.Print(*layout_.band("DETAIL"));
        return report::LevelBenign;
    }

  private:
    report::ReportManager& manager_;
    report::Report& layout_;
    GridHerd& herd_;
    const GridFormDesign& design_;
    // Empty until the first herd is met, which keeps a page break from being printed ahead of it.
    std::string currentHerd_;
};

}  // namespace

std::string calfSequence() {
    const dict::ZTC10Record& calf = dict::C10();
    // The "b" in the picture blanks a zero: 7 with suffix "A" gives "0007A", while 0 without a
    // suffix gives an empty text.
    return rt::clip(rt::format(calf.SEQUENCENUMBER, "@n04b")) + calf.CODESUFFIX.clipped();
}

std::string parentIdentification(bool sire) {
    const dict::ZTC10Record& p = sire ? dict::C10S() : dict::C10A();
    // Relies on the cleared buffer a missed read leaves behind; without this test such a parent
    // would print as a lone "0".
    if (p.ANIMALNUMBER == 0 && p.ANIMALCODE.clipped().empty()) return {};  // not on file
    // The number is not padded here, unlike the calf's: mark "AB", letter "K" and number 12 give
    // "AB K 12".
    return p.HERDDESIGNATIONMARK.clipped() + " " + p.YEARLETTER.clipped() + " " +
           std::to_string(p.SEQUENCENUMBER) + p.CODESUFFIX.clipped();
}

std::int64_t singleOrTwin() {
    return dict::W50().TWINWITHSEX != 0 ? 2 : 1;
}
std::int64_t notForRegistration() {
    // Anything but "1" counts as not for registration, a blank included.
    return dict::W50().FORREGISTRATION.view() != "1" ? 1 : 0;
}

void runGridForm(const GridFormDesign& design) {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    for (int file : {dict::file::ZTB10, dict::file::ZTC10A, dict::file::ZTS01}) dict::relate(file).Open();
    // One list serves both opening and closing, so a file added here is closed as well.
    constexpr int kRead[] = {dict::file::ZTC15, dict::file::ZTC16,  dict::file::ZTC10, dict::file::ZKS21,
                             dict::file::ZTH10, dict::file::ZTC10S, dict::file::ZTC50};
    for (int file : kRead) dict::access(file).Open();
    {
        // The inner block ends the view, the frame and the process before the files are closed.
        // Herd, society and pointer are declared ahead of the layout so that they outlive its
        // references.
        GridHerd herd;
        const std::string society = shared::GLO().LANGUAGENO == 2 ? design.societyAfrikaans : design.society;
        const shared::ReportFrame* framePointer = nullptr;
        GridLayout layout(design, herd, society, framePointer);
        std::vector<int> fields;
        // Both orders begin with the herd code, as the sort field's text does too. The herd break
        // needs this: scattered rows of one herd would start a new page at each change.
        if (design.key == "W50:KEYSORTFIELD")
            fields = {shared::fieldIndex("W50:SORTFIELD")};
        else
            fields = {shared::fieldIndex("W50:HERDCODE"), shared::fieldIndex("W50:BREEDCODE"),
                      shared::fieldIndex("W50:ANIMALCODE")};
        classlib::RelationManagerView view(rows, fields);
        classlib::SortOrder order;
        // The order names positions in the fields list, so the list's sequence is the sort
        // sequence.
        for (std::size_t i = 0; i < fields.size(); ++i) order.push_back({static_cast<int>(i), false});
        view.setOrder(order);
        GridFrame frame(design, layout.report);
        // Must be set before Run, because the footer's date reads the frame through this pointer.
        framePointer = &frame;
        GridProcess process(view, frame, layout.report, herd, design);
        frame.Run(process);
    }
    for (int file : kRead) dict::access(file).Close();
    for (int file : {dict::file::ZTS01, dict::file::ZTC10A, dict::file::ZTB10}) dict::relate(file).Close();
    rows.Close();
}

}  // namespace vlk3b
