// The performance-testing weigh lists (see WeighList.h). The head breaks on
// the herd and breed together, so a herd's or a breed's change, whatever the
// rows' order, starts a new head.
#include "official/WeighList.h"

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/ReportValues.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

// Turns a list design into a printed report over ZTW50. The layout builds the page bands, the herd
// and breed head and one detail field per column; runWeighList then opens the files, reads the
// rows in the design's order and runs the frame. For each row it fills the animal, herd and breed
// buffers, which the fields' lambdas read when a band prints. The layout refers to the caller's
// frame pointer, so that pointer must outlive it and be set before printing.
struct WeighListLayout {
    WeighListLayout(const WeighListDesign& design, const shared::ReportFrame* const& frame) {
        report.orientation = report::Orientation::Landscape;
        report::Band& header = report.pageHeader({500, 400, 10500, 650});
        shared::addTitleLines(header, design.title, frame, {10500, 260, 350, 200, "?String1"});
        header.string("as at .:", {4500, 350, 700, 200}, "?String2");
        header.field("?LOC:TODAY", {5250, 350, 1200, 200}, "@d17", [&frame] { return Value{frame->today}; });
        report.body = {500, 1100, 10500, 6600};
        report.pageFooter({500, 7750, 10500, 100}).line({0, 50, 10500, 0});

        const auto& w = dict::W50();
        // The bar keeps the two codes apart: herd A1 with breed 2 gives A1|2, herd A with breed 12
        // gives A|12.
        report::Break& herdAndBreed = report.addBreak(
            "W50:HERDBREED", [&w] { return Value{w.HERDCODE.clipped() + "|" + w.BREEDCODE.clipped()}; });
        report::Band& head = report.groupHeader(herdAndBreed, 2050, "HERDHEAD");
        head.field("?H10:BREEDERNAME", {0, 0, 4000, 200}, "@s40",
                   [] { return text(dict::H10().BREEDERNAME.view()); });
        head.field("?H10:ADD1", {0, 200, 4000, 200}, "@s25", [] { return text(dict::H10().ADD1.view()); });
        head.field("?H10:ADD2", {0, 400, 4000, 200}, "@s25", [] { return text(dict::H10().ADD2.view()); });
        head.field("?H10:POSTCODE", {0, 600, 1000, 200}, "@s4",
                   [] { return text(dict::H10().POSTCODE.view()); });
        if (design.headBlock) design.headBlock(head);
        report::Band& detail = report.detail("DETAIL", 10500, 220);
        for (std::size_t c = 0; c < design.columns.size(); ++c) {
            const WeighListColumn& column = design.columns[c];
            if (!column.number.empty()) head.string(column.number, {column.x, 1450, column.width, 180});
            // Starts one step above the first line, as the loop adds 180 before drawing. Two lines
            // start from 1470 and land at 1650 and 1830; a single line starts from 1650 and lands
            // at 1830 too.
            std::int32_t y = 1830 - static_cast<std::int32_t>(column.head.size()) * 180;
            for (const std::string& line : column.head)
                head.string(line, {column.x, y += 180, column.width, 180});
            detail.field("?DQ:" + std::to_string(c + 1), {column.x, 0, column.width, 200}, column.picture,
                         column.value);
        }
        head.line({0, 2030, 10500, 0});
    }
    report::Report report;
};

class WeighListFrame : public shared::ReportFrame {
  public:
    WeighListFrame(const std::string& procedure, report::Report& layout)
        : ReportFrame("vlk3b", procedure, layout) {}
    // Counts the work file's records, so it relies on runWeighList having opened ZTW50.
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
};

}  // namespace

void runWeighList(const WeighListDesign& design) {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    constexpr int kRead[] = {dict::file::ZTC10, dict::file::ZTH10, dict::file::ZTB10};
    for (int file : kRead) dict::access(file).Open();
    {
        // Null while the layout is built, because the frame itself needs the finished report; the
        // date field looks through it only when printing.
        const shared::ReportFrame* framePointer = nullptr;
        WeighListLayout layout(design, framePointer);
        std::vector<int> fields;
        for (const std::string& field : design.order) fields.push_back(shared::fieldIndex(field));
        classlib::RelationManagerView view(rows, fields);
        classlib::SortOrder order;
        // Sort entries are positions within the view's field list, not dictionary field numbers:
        // three fields give 0, 1, 2.
        for (std::size_t i = 0; i < fields.size(); ++i) order.push_back({static_cast<int>(i), false});
        view.setOrder(order);
        WeighListFrame frame(design.procedure, layout.report);
        framePointer = &frame;
        shared::DetailProcess process(view, frame, *layout.report.band("DETAIL"), [&design] {
            const dict::ZTW50Record& row = dict::W50();
            readInto(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY",
                     [&] { dict::C10().ANIMALNUMBER = row.ANIMALNUMBER; });
            readInto(dict::Access::ZTH10(), "H10:HERDCODEKEY",
                     [&] { dict::H10().HERDCODE = row.HERDCODE.view(); });
            readInto(dict::Access::ZTB10(), "B10:BREEDCODEKEY",
                     [&] { dict::B10().BREEDCODE = row.BREEDCODE.view(); });
            // Comes after the three reads so that the hook can use their buffers.
            if (design.takeRow) design.takeRow();
        });
        frame.Run(process);
    }
    // The inner block has ended, so the process, frame and view are gone before their files close.
    for (int file : kRead) dict::access(file).Close();
    rows.Close();
}

}  // namespace vlk3b
