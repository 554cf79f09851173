// PrintHerdAveICP: the herd's cows that have calved at least twice, each with
// her birth date, dam, sire, stored average ICP and calvings on file, in the
// order the set-up window wrote them, and the herd's average ICP: the days
// from first to last calving summed over the cows, over the intervals
// between their calvings (whole days, the fraction dropped; a cow with fewer
// than two calvings on file adds nothing).
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::label;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

struct HerdAveICPLayout : ListLayout {
    HerdAveICPLayout(const shared::ReportFrame*& frame, const std::int64_t& herdAverage)
        : ListLayout("Herd Average ICP", frame) {
        const dict::ZTW50Record& row = dict::W50();
        auto number = [](const auto& field) { return [&field] { return Value{static_cast<std::int64_t>(field)}; }; };
        auto text = [](const auto& field) { return [&field] { return Value{field.clipped()}; }; };
        headings({label(42, 900, "Code"), label(435, 700, "Birth Date", Align::Right), label(1854, 900, "Dam"),
                  label(3188, 900, "Sire"), label(3935, 700, "Ave ICP", Align::Right),
                  label(4600, 700, "No of Calfs", Align::Right)});
        report::Total& count = total("Count", report::TotalKind::Count);
        closing({{label(0, 900, "End of Report"),
                  value(900, 300, "?LOC:COUNT", "@n4", [&count] { return count.value(); }, Align::Right),
                  label(1250, 900, "animals listed"),
                  value(3708, 800, "?LOC:HERDAVE", "@n-8.0", [&herdAverage] { return Value{herdAverage}; },
                        Align::Right)}});
        // The code is cut where the birth date, right-aligned at 1135, can begin: a long code
        // printed whole ran into the date.
        detail(
            "Detail",
            {{value(52, 490, "?W50:ANIMALCODE", "@s14", text(row.ANIMALCODE)),
              value(435, 700, "?W50:BIRTHDATE", "@d17", number(row.BIRTHDATE), Align::Right),
              value(1854, 1000, "?W50:DAMCODE", "@s14", text(row.DAMCODE)),
              value(3188, 1000, "?W50:SIRECODE", "@s14", text(row.SIRECODE)),
              value(4308, 400, "?W50:INTERCALVINGPERIOD", "@n4", number(row.INTERCALVINGPERIOD),
                    Align::Right),
              value(4917, 500, "?W50:LACTATIONNUMBER", "@n6", number(row.LACTATIONNUMBER), Align::Right)}});
    }
};

}  // namespace

void PrintHerdAveICP(std::uint8_t /*unused*/) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    {
        std::int64_t herdAverage = 0, days = 0, intervals = 0;
        const shared::ReportFrame* frame = nullptr;
        HerdAveICPLayout layout(frame, herdAverage);
        // The rows in the order written: by animal code.
        classlib::RelationManagerView view(work, {shared::fieldIndex("W50:ANIMALCODE")});
        shared::ReportFrame manager("vlk3a", "PrintHerdAveICP", layout.report);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&] {
            const dict::ZTW50Record& row = dict::W50();
            if (row.LACTATIONNUMBER >= 2) {
                days += row.STOCKCOUNT;
                intervals += row.LACTATIONNUMBER - 1;
            }
            herdAverage = intervals == 0 ? 0 : days / intervals;
        });
        manager.Run(process);
    }
    work.Close();
}

}  // namespace vlk3a
