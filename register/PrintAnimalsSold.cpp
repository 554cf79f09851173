// PrintAnimalsSold: the animals one client bought, in the order they left,
// with the code stored with each departure, its name, the date it left and
// its price, printed to the preview; the page files go once it closes.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowServices.h"
#include "platform/report/ReportManager.h"
#include "platform/report/progress/ReportProgressWindow.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "register/Vlk04.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/PreviewReport.h"
#include "shared/ProTaalClass.h"

namespace vlk04 {

namespace {

// Identifies the report to the preview, the layout's language call and the progress window alike.
constexpr const char* kProcedure = "PrintAnimalsSold";

// Positions in the view's field list, used for its sort order; they must match the first two
// labels pushed in PrintAnimalsSold.
enum Field { ClientCode, LeftDate };

// The layout, in thousandths of an inch.
struct SoldReport {
    // The header's callbacks keep references to all three arguments and read them while printing.
    // The caller must therefore pass variables that outlive the layout; a temporary would be gone
    // by then.
    SoldReport(const std::string& user, const std::string& heading, const std::int64_t& today) {
        report.title = "Animals Sold";
        // The bands stack without overlap: the header starts at 500 and is 1000 high, the body
        // runs from 1500 to 10500, and the footer line sits at 10600.
        report.body = {500, 1500, 7000, 9000};
        report::Band& header = report.pageHeader({500, 500, 7000, 1000});
        header.string("Animals Sold", {0, 0, 3000, 250});
        header.field("?LOC:USER", {0, 250, 4000, 200}, "@s40", [&user] { return report::Value{user}; });
        header.pageNumber("?PAGECOUNT", {5500, 0, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        header.field("?LOC:OPSKRIF", {0, 450, 4500, 200}, "@s60", [&heading] { return report::Value{heading}; });
        header.string("as at .:", {4600, 450, 800, 200});
        header.field("?LOC:TODAY", {5450, 450, 1200, 200}, "@d17", [&today] { return report::Value{today}; });
        header.line({0, 680, 7000, 0});
        header.line({0, 710, 7000, 0});
        header.string("Code", {0, 750, 1500, 200});
        header.string("Name", {1600, 750, 2500, 200});
        header.string("Date", {4200, 750, 1200, 200});
        header.string("Sold Price", {5500, 750, 1500, 200}).aligned(report::Align::Right);
        // At 200 per row, the body height of 9000 has room for 45 rows. The columns start at the
        // same offsets as their headings.
        report::Band& detail = report.detail("Detail", 7000, 200);
        // The detail callbacks read the ZTC90 buffer when the band is printed, so it must hold the
        // current row at that moment.
        detail.field("?C90:ANIMALCODE", {0, 0, 1500, 200}, "@s14",
                     [] { return report::Value{dict::C90().ANIMALCODE.clipped()}; });
        detail.field("?C90:NAME", {1600, 0, 2500, 200}, "@s25",
                     [] { return report::Value{dict::C90().NAME.clipped()}; });
        detail.field("?C90:LEFTHERDDATE", {4200, 0, 1200, 200}, "@d17",
                     [] { return report::Value{static_cast<std::int64_t>(dict::C90().LEFTHERDDATE)}; });
        // The b at the end of the picture leaves a zero price blank.
        detail.field("?C90:SOLDPRICE", {5500, 0, 1500, 200}, "@n13.2b",
                     [] { return report::Value{static_cast<double>(dict::C90().SOLDPRICE)}; })
            .aligned(report::Align::Right);
        report::Band& footer = report.pageFooter({500, 10600, 7000, 100});
        footer.line({0, 0, 7000, 0});
    }
    report::Report report;
};

// A client without departures: the platform's notice, and no preview.
class SoldManager : public shared::PreviewReportManager {
  public:
    explicit SoldManager(report::Report& layout) : PreviewReportManager(layout, kProcedure) {}
    void TakeNoRecords() override { classlib::errorObject().report(rt::Msg::NoRecords); }
};

}  // namespace

void PrintAnimalsSold(std::string clientCode, std::string clientName) {
    const std::int64_t today = rt::today();
    const std::string user =
        rt::getIni("USER", "Name", "", rt::joinPath(shared::GLO().PROGRAMDIR.clipped(), "Tworx.Ini"));
    const std::string heading =
        (shared::GLO().LANGUAGENO == 2 ? "Klient : " : "Client : ") + rt::clip(clientName);
    // Built after the three values it refers to, so they are destroyed after it.
    SoldReport layout(user, heading, today);
    shared::PROTAALCLASS().VERTAALSTRUKTUUR(layout.report, "vlk04", kProcedure, "report", 0);

    dict::FileRelateClass& departures = dict::relate(dict::file::ZTC90);
    departures.Open();
    {
        // The inner block makes the view, manager and progress window go out of scope before the
        // file is closed below.
        std::vector<int> fields;
        // The order counts here: client code and date must come first, to agree with ClientCode =
        // 0 and LeftDate = 1.
        for (const char* label : {"C90:CLIENTCODE", "C90:LEFTHERDDATE", "C90:ANIMALCODE", "C90:NAME", "C90:SOLDPRICE"})
            fields.push_back(shared::fieldIndex(label));
        classlib::RelationManagerView view(departures, fields);
        // The client leads the order so that the single range value selects that client, with the
        // departures in date order inside it.
        view.setOrder({{ClientCode, false}, {LeftDate, false}});
        view.setRange({rt::clip(clientCode)});
        SoldManager manager(layout.report);
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"));
        manager.Init(process, layout.report, &manager);
        report::ReportProgressWindow progress(kProcedure, manager);
        // The progress window is tied to the process before Run starts the work.
        progress.Follow(process);
        progress.Run();
    }
    departures.Close();
}

}  // namespace vlk04
