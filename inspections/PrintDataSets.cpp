// PrintDataSets: the "List of Accounts", one line per data set of the
// data-set list in the order the sets were stored: its number under "Code"
// and its name under "Description" ("Account type" has no value of its own
// and stays empty). A set removed from the data-set list is not listed. The
// five arguments a caller passes are taken and not read. An empty list is
// the frame's "No Records", with no preview.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/SystemFiles.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk07 {

namespace {

using report::Value;

struct DataSetsLayout {
    explicit DataSetsLayout(const shared::ReportFrame* const& frame) {
        report::Band& header = report.pageHeader({500, 400, 7500, 900});
        header.string("List of Accounts", {0, 0, 5000, 300}, "?STRING2")
            .withFont({.name = "Arial", .size = 14, .style = report::FontBold});
        header.field("?LOC:USER", {0, 320, 4000, 200}, "@s40", [&frame] { return Value{frame->user}; });
        header.pageNumber("?PAGECOUNT", {6000, 0, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("as at .:", {5500, 320, 700, 200}, "?STRING4");
        header.field("?LOC:TODAY", {6300, 320, 1200, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.line({0, 580, 7500, 0}, "?LINE1");
        header.string("Code", {0, 620, 800, 200}, "?STRING11");
        header.string("Description", {900, 620, 3000, 200}, "?STRING12");
        header.string("Account type", {4500, 620, 2000, 200}, "?STRING13");
        header.line({0, 860, 7500, 0}, "?LINE3");
        report.body = {500, 1350, 7500, 9500};
        report.pageFooter({500, 10900, 7500, 100}).line({0, 50, 7500, 0}, "?LINE2");

        report::Band& detail = report.detail("DETAILLINE", 7500, 210);
        detail.field("?S90:DATASETNUMBER", {0, 0, 700, 200}, "@n5",
                     [] { return Value{std::int64_t{dict::S90().DATASETNUMBER}}; })
            .aligned(report::Align::Right);
        detail.field("?S90:DATASETNAME", {900, 0, 3000, 200}, "@s25",
                     [] { return Value{dict::S90().DATASETNAME.clipped()}; });
    }
    report::Report report;
};

}  // namespace

void PrintDataSets(std::string, std::string, std::int32_t, std::int32_t, std::uint8_t) {
    dict::FileRelateClass& sets = dict::Relate::JWS90();
    sets.Open();
    {
        const shared::ReportFrame* framePointer = nullptr;
        DataSetsLayout layout(framePointer);
        classlib::RelationManagerView view(sets, {shared::fieldIndex("S90:POSTCODE")});
        view.setFilter([](const classlib::ViewRow& row) {
            return rt::clip(row.fields.at(0)) != dict::deletedDataSetMark;
        });
        shared::ReportFrame frame("vlk07", "PrintDataSets", layout.report);
        framePointer = &frame;
        shared::DetailProcess process(view, frame, *layout.report.band("DETAILLINE"));
        frame.Run(process);
    }
    sets.Close();
}

}  // namespace vlk07
