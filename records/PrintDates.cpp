// The diary notes of a range of days, printed to the preview. Only the
// calendar's notes print (those with a key text; the important dates of the
// form have no year), in date order: year, month, day, and the order written
// within a day.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/report/ReportManager.h"
#include "platform/report/progress/ReportProgressWindow.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "records/Vlk05.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ProTaalClass.h"

namespace vlk05 {

namespace {

constexpr const char* kProcedure = "PrintDates";

// Positions in the view's field list, not in the record: PrintDates builds its labels in this same
// order, and the sort, the filter and the progress step index by these values. A field added or
// moved here must be added or moved there too.
enum NoteField { KeyText, Year, MonthNo, Day, Number, Month, Name };

// The layout, in thousandths of an inch.
struct DatesReport {
    // The header and month-day fields keep references to the caller's variables, so these must
    // outlive the report. That is also how one string, refilled for each note, gives every detail
    // line its own text.
    DatesReport(const std::int64_t& date, const std::int64_t& time, const std::string& monthDay) {
        report.title = "Important Dates";
        report.body = {500, 1300, 7000, 9000};
        report::Band& header = report.pageHeader({500, 500, 7000, 750});
        header.string("Printed on .:", {0, 0, 1000, 200});
        header.field("?LOC:DATE", {1050, 0, 1000, 200}, "@D17", [&date] { return report::Value{date}; });
        header.field("?LOC:TIME", {2100, 0, 600, 200}, "@T7", [&time] { return report::Value{time}; });
        header.pageNumber("?PAGECOUNT", {5500, 0, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("Month & Day", {0, 400, 2000, 200});
        header.string("Note", {2500, 400, 3000, 200});
        header.line({0, 650, 7000, 0});
        report::Band& detail = report.detail("Detail", 7000, 200);
        detail.field("?LOC:MONTHDAY", {0, 0, 2000, 200}, "@s20",
                     [&monthDay] { return report::Value{monthDay}; });
        detail.field("?DBB:NAME", {2500, 0, 3000, 200}, "@s25",
                     [] { return report::Value{dict::DBB().NAME.clipped()}; });
    }
    report::Report report;
};

}  // namespace

// Both ends of the range are included; when first is later than last, no note passes the filter.
void PrintDates(std::int32_t first, std::int32_t last) {
    const std::int64_t date = rt::today();
    const std::int64_t time = rt::clock();
    std::string monthDay;
    DatesReport layout(date, time, monthDay);
    shared::PROTAALCLASS().VERTAALSTRUKTUUR(layout.report, "vlk05", kProcedure, "report", 0);

    dict::FileRelateClass& notes = dict::Relate::DBBIRTH();
    notes.Open();
    {
        // This block ends the view, manager and process before the file they read is closed.
        std::vector<int> fields;
        for (const char* label : {"DBB:BIRTHMONTHDAYYEAR", "DBB:YEAR", "DBB:MONTHNO", "DBB:DAY",
                                  "DBB:BIRTHDAYNUMBER", "DBB:MONTH", "DBB:NAME"})
            fields.push_back(shared::fieldIndex(label));
        classlib::RelationManagerView view(notes, fields);
        // The month sorts by its number, since by name April would come before January.
        view.setOrder({{Year, false}, {MonthNo, false}, {Day, false}, {Number, false}});
        // Year, month and day are joined into one day number before comparing, so a range across a
        // year end works: 30 December 2023 to 2 January 2024 takes in 1 January 2024, though its
        // month and day are both lower than the start's.
        view.setFilter([first, last](const classlib::ViewRow& row) {
            if (rt::clip(row.fields[KeyText]).empty()) return false;
            const std::int64_t day =
                rt::date(rt::takenAsNumber<long>(row.fields[MonthNo]),
                         rt::takenAsNumber<long>(row.fields[Day]), rt::takenAsNumber<long>(row.fields[Year]));
            return day >= first && day <= last;
        });
        shared::PreviewReportManager manager(layout.report, kProcedure);
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&monthDay] {
            const dict::DBBIRTHRecord& note = dict::DBB();
            // Month March, day 5 and year 2024 give "March, 5, 2024".
            monthDay = (note.MONTH.clipped() + ", " + std::to_string(note.DAY) + ", " + std::to_string(note.YEAR))
                           .substr(0, 25);
        });
        manager.Init(process, layout.report, &manager);
        report::ReportProgressWindow progress(kProcedure, manager);
        progress.Follow(process);
        // Progress follows the year, the leading sort field. The added 1 keeps the span from being
        // zero when both dates fall in one year: 2024 to 2024 becomes 2024 to 2025.
        progress.SetNumberStep(Year, rt::year(first), rt::year(last) + 1);
        progress.Run();
    }
    notes.Close();
}

}  // namespace vlk05
