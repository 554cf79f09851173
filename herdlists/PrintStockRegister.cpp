// PrintStockRegister: the stock register the breeding records' window left in
// the thread's work file, one line per class in the order the rows were
// written (class description, count, livestock units, tax value, management
// value), with the count of classes and the column sums after the last line.
// The register date is printed centred in the heading; the work file is only
// read. Without rows the frame's "No Records" notice shows and no preview.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Picture.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ListLayout.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::label;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

// Sums and counts are the engine's own, exact for the decimal columns.
struct StockRegisterLayout : ListLayout {
    StockRegisterLayout(const shared::ReportFrame*& frame, const std::string& heading)
        : ListLayout("Stock Register Report", frame) {
        const dict::ZTW50Record& row = dict::W50();
        headerLine({value(1490, 4500, "?LOC:HEADER", "@s64", [&heading] { return Value{heading}; }, Align::Center)});
        headings({label(0, 1500, "Class"), label(2458, 900, "Count", Align::Right), label(3490, 900, "LSU", Align::Right),
                  label(4552, 900, "Tax Value", Align::Right), label(5573, 1400, "Management Value", Align::Right)});
        detail("Detail", {{value(10, 2400, "?W50:DESCRIPTION", "@s50", [&row] { return Value{row.DESCRIPTION.clipped()}; }),
                           value(2458, 900, "?W50:STOCKCOUNT", "@n13",
                                 [&row] { return Value{static_cast<std::int64_t>(row.STOCKCOUNT)}; }, Align::Right),
                           value(3490, 900, "?W50:SOLDPRICE", "@n13.2", [&row] { return Value{row.SOLDPRICE}; }, Align::Right),
                           value(4552, 900, "?W50:TAXVALUE", "@n-15.2", [&row] { return Value{row.TAXVALUE.value()}; },
                                 Align::Right),
                           value(5573, 1400, "?W50:MANAGEMENTVALUE", "@n-15.2",
                                 [&row] { return Value{row.MANAGEMENTVALUE.value()}; }, Align::Right)}});
        report::Total& count = total("Count", report::TotalKind::Count);
        report::Total& stock = total("StockCount", report::TotalKind::Sum,
                                     [&row] { return Value{static_cast<std::int64_t>(row.STOCKCOUNT)}; });
        report::Total& units = total("Units", report::TotalKind::Sum, [&row] { return Value{row.SOLDPRICE}; });
        report::Total& tax = total("Tax", report::TotalKind::Sum, [&row] { return Value{row.TAXVALUE.value()}; });
        report::Total& management =
            total("Management", report::TotalKind::Sum, [&row] { return Value{row.MANAGEMENTVALUE.value()}; });
        closing({{label(0, 900, "End of Report", Align::Left, report::FontUnderline),
                  value(900, 300, "?LOC:COUNT", "@n4", [&count] { return count.value(); }, Align::Right),
                  label(1250, 800, "classes listed"),
                  value(2458, 900, "?TotalStockCount", "@n13", [&stock] { return stock.value(); }, Align::Right),
                  value(3490, 900, "?TotalSoldPrice", "@n13.2", [&units] { return units.value(); }, Align::Right),
                  value(4552, 900, "?TotalTaxValue", "@n-15.2", [&tax] { return tax.value(); }, Align::Right),
                  value(5573, 1400, "?TotalManagementValue", "@n-15.2", [&management] { return management.value(); },
                        Align::Right)}});
    }
};

}  // namespace

void PrintStockRegister(std::int32_t registerDate) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    {
        const std::string heading =
            (shared::GLO().LANGUAGENO == 2 ? "soos op " : "as at ") + rt::format(registerDate, "@d17");
        const shared::ReportFrame* frame = nullptr;
        StockRegisterLayout layout(frame, heading);
        // The rows in the order written: the caller wrote them by class description.
        classlib::RelationManagerView view(work, {shared::fieldIndex("W50:DESCRIPTION")});
        shared::ReportFrame manager("vlk3a", "PrintStockRegister", layout.report);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"));
        manager.Run(process);
    }
    work.Close();
}

}  // namespace vlk3a
