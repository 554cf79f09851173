// PrintWeighGroups: the work list WeighGroups left in the thread's ZTW50,
// printed to the preview by weigh group and animal code, under the birth
// group's and the phase's descriptions. It neither tests for nor empties the
// work list; the window empties it when it closes.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/report/ReportManager.h"
#include "platform/report/progress/ReportProgressWindow.h"
#include "platform/runtime/Date.h"
#include "records/Vlk05.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ProTaalClass.h"

namespace vlk05 {

namespace {

// The translation call, the preview manager and the progress window are all given this one name.
constexpr const char* kProcedure = "PrintWeighGroups";

// The layout, in thousandths of an inch.
struct WeighDatesReport {
    // The header fields hold references to the three arguments and read them when the band prints.
    // The caller's variables must therefore stay alive until the report has run.
    WeighDatesReport(const std::int64_t& today, const std::string& group, const std::string& phase) {
        report.title = "Weigh Dates";
        // The page header starts at 500 and is 950 high, so it ends at 1450, just above the body
        // at 1500. A body 9000 high has room for 45 detail rows of 200.
        report.body = {500, 1500, 7000, 9000};
        report::Band& header = report.pageHeader({500, 500, 7000, 950});
        header.string("Weigh Dates", {0, 0, 2500, 250});
        header.string("as at .:", {3000, 0, 800, 200});
        header.field("?LOC:TODAY", {3850, 0, 1100, 200}, "@d17", [&today] { return report::Value{today}; });
        header.pageNumber("?PAGECOUNT", {5500, 0, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        // The cut to 50 characters matches the @s50 picture. A shorter or empty description passes
        // through whole.
        header.field("?LOC:GROUPDESCRIPTION", {0, 250, 4000, 200}, "@s50",
                     [&group] { return report::Value{group.substr(0, 50)}; });
        header.field("?LOC:PHASEDESCRIPTION", {4500, 250, 2500, 200}, "@s25",
                     [&phase] { return report::Value{phase.substr(0, 25)}; });
        header.string("Animal Code", {0, 600, 1500, 200});
        header.string("Birth Date", {1600, 600, 1200, 200});
        header.string("WeighDate", {2900, 600, 1200, 200});
        header.string("Days Age", {4200, 600, 1000, 200});
        header.string("Weigh Group", {5300, 600, 1200, 200});
        header.line({0, 850, 7000, 0});
        // The columns start at the same offsets as the header captions: 0, 1600, 2900, 4200 and
        // 5300. Move a caption and its field together.
        report::Band& detail = report.detail("Detail", 7000, 200);
        // The detail fields read the thread's ZTW50 buffer at print time, so a row must be loaded
        // before its band prints.
        detail.field("?W50:ANIMALCODE", {0, 0, 1500, 200}, "@s14",
                     [] { return report::Value{dict::W50().ANIMALCODE.clipped()}; });
        detail.field("?W50:BIRTHDATE", {1600, 0, 1200, 200}, "@d17",
                     [] { return report::Value{std::int64_t{dict::W50().BIRTHDATE}}; });
        // BREEDINGDATE prints under the WeighDate caption, and BREDNUMBER below it under Days Age.
        detail.field("?W50:BREEDINGDATE", {2900, 0, 1200, 200}, "@d17",
                     [] { return report::Value{std::int64_t{dict::W50().BREEDINGDATE}}; });
        detail.field("?W50:BREDNUMBER", {4200, 0, 1000, 200}, "@n5",
                     [] { return report::Value{std::int64_t{dict::W50().BREDNUMBER}}; });
        detail.field("?W50:WEIGHGROUP", {5300, 0, 1200, 200}, "@n5",
                     [] { return report::Value{std::int64_t{dict::W50().WEIGHGROUP}}; });
    }
    report::Report report;
};

}  // namespace

void PrintWeighGroups(std::string_view groupDescription, std::string_view phaseDescription) {
    const std::int64_t today = rt::today();
    // Named copies are needed because the layout keeps references to strings, and a temporary
    // would be gone before printing.
    const std::string group(groupDescription), phase(phaseDescription);
    WeighDatesReport layout(today, group, phase);
    // The texts are translated before the manager is given the report.
    shared::PROTAALCLASS().VERTAALSTRUKTUUR(layout.report, "vlk05", kProcedure, "report", 0);

    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    // The inner block destroys the view, the manager and the progress window before the file is
    // closed.
    rows.Open();
    {
        std::vector<int> fields;
        for (const char* label : {"W50:WEIGHGROUP", "W50:ANIMALCODE"}) fields.push_back(shared::fieldIndex(label));
        classlib::RelationManagerView view(rows, fields);
        // The numbers are positions in `fields`: 0 is the weigh group and 1 the animal code within
        // it.
        view.setOrder({{0, false}, {1, false}});
        shared::PreviewReportManager manager(layout.report, kProcedure);
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"));
        manager.Init(process, layout.report, &manager);
        report::ReportProgressWindow progress(kProcedure, manager);
        progress.Follow(process);
        progress.Run();
    }
    rows.Close();
}

}  // namespace vlk05
