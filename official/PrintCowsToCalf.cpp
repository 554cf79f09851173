// PrintCowsToCalf and PrintCowsToCalfDate: the animals expected to calve from
// the first to the last date given (both included), not departed (breeding
// status below 9), with their code, name and expected calving date; one
// list by animal number, the other by expected calving date. The two differ
// only in their name and order. An empty animal file is the frame's "Data
// shortage"; nothing in the range its "No Records".
//
// The filter is the fixed expression below over the two dates bound under
// their names; nothing the user types becomes part of it.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/HistoryList.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/expr/Bind.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

constexpr const char* kFilter =
    "C10:BreedingStatus < 9 AND (C10:ExpectedCalvingDate >= Loc:FromDate AND C10:ExpectedCalvingDate <= Loc:ToDate)";

struct CowsToCalfLayout {
    CowsToCalfLayout(const shared::ReportFrame* const& frame, const std::string& range) {
        addHistoryPage(report, frame, "Cows to Calf", range,
                       {{"Code", 31}, {"Name", 1467}, {"Expected Calving Date", 3521}});
        report::Band& detail = report.detail("DETAILLINE", 7000, 210);
        detail.field("?C10:ANIMALCODE", {33, 0, 1400, 200}, "@s14",
                     [] { return Value{dict::C10().ANIMALCODE.clipped()}; });
        detail.field("?C10:NAME", {1467, 0, 2000, 200}, "@s25", [] { return Value{dict::C10().NAME.clipped()}; });
        detail.field("?C10:EXPECTEDCALVINGDATE", {3883, 0, 1000, 200}, "@d17",
                     [] { return Value{std::int64_t{dict::C10().EXPECTEDCALVINGDATE}}; });
    }
    report::Report report;
};

// The list under `procedure`, read in the order of `orderField`.
void printCowsToCalf(const char* procedure, const char* orderField, std::int32_t fromDate, std::int32_t toDate) {
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    animals.Open();
    {
        std::string range;
        const shared::ReportFrame* framePointer = nullptr;
        CowsToCalfLayout layout(framePointer, range);
        std::int32_t from = fromDate, to = toDate;
        expr::bind("Loc:FromDate", from);
        expr::bind("Loc:ToDate", to);
        classlib::RelationManagerView view(animals, {shared::fieldIndex(orderField)});
        view.setOrder({{0, false}});
        view.setFilterText(kFilter);
        HistoryFrame frame(procedure, layout.report, range, fromDate, toDate);
        framePointer = &frame;
        shared::DetailProcess process(view, frame, *layout.report.band("DETAILLINE"));
        frame.Run(process);
        expr::unbind("Loc:FromDate");
        expr::unbind("Loc:ToDate");
    }
    animals.Close();
}

}  // namespace

void PrintCowsToCalf(std::int32_t fromDate, std::int32_t toDate) {
    printCowsToCalf("PrintCowsToCalf", "C10:ANIMALNUMBER", fromDate, toDate);
}

void PrintCowsToCalfDate(std::int32_t fromDate, std::int32_t toDate) {
    printCowsToCalf("PrintCowsToCalfDate", "C10:EXPECTEDCALVINGDATE", fromDate, toDate);
}

}  // namespace vlk3b
