// PrintPaddockSummary: "Paddock Summaries", every stocking period of the
// paddocks from the first to the last code given (codes compared as the key
// orders them, without regard to case), by paddock and date in, with the
// kilograms gained and the yield per paddock unit and per unit a day.
// Per unit and per day need animals out and a mass out; the kilograms need a
// mass out (a period not weighed out shows no yield at all). A range without
// periods says "No Records" and opens no preview.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/ListReport.h"
#include "lists/Vlk03.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/PaddockYields.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk03 {

namespace {

using report::Value;

constexpr std::int32_t kWidth = 7000;
constexpr std::int32_t kLine = 156;

}  // namespace

// Both codes are taken by value and cut down to local copies, which the bound names, the filter
// and the run then use. The inner block ends before the files are closed, so the view, report and
// manager are gone while their files are still open.
void PrintPaddockSummary(std::string fromPaddock, std::string toPaddock) {
    // At most five characters are kept and trailing blanks dropped, so "AB12345" becomes "AB123"
    // and "AB   " becomes "AB". The filter clips the codes on file too, so both sides compare
    // without padding.
    std::string from = rt::clip(fromPaddock.substr(0, std::min<std::size_t>(fromPaddock.size(), 5)));  // LOC:FROMPADDOCK
    std::string to = rt::clip(toPaddock.substr(0, std::min<std::size_t>(toPaddock.size(), 5)));        // LOC:TOPADDOCK
    expr::bind("Loc:FromPaddock", from);
    expr::bind("Loc:ToPaddock", to);
    dict::FileRelateClass& periods = dict::Relate::ZTP61();
    dict::FileRelateClass& paddocks = dict::Relate::ZTP60();
    periods.Open();
    paddocks.Open();
    {
        // One yield object serves the whole run: the process step overwrites it for each period
        // and the last three detail fields read it by reference. It is declared before the layout
        // so that it outlives the fields that refer to it.
        shared::PaddockYield yield;  // LOC:BEEFYIELD, LOC:YIELD, LOC:DAYYIELD
        // Still null while the page heading is built; it gets the manager's address further down,
        // before Run starts the printing.
        const shared::ReportFrame* frame = nullptr;
        report::Report layout;
        report::Band& header = listPageHeader(
            layout, "Paddock Summaries", frame,
            {{8, 719, "Date In"}, {783, 719, "# Animals"}, {1708, 719, "Mass In"}, {2250, 719, "Date Out"},
             {2775, 719, "# Animals Out"}, {3517, 719, "Mass Out"}, {4550, 719, "Kg / Yield"},
             {5300, 719, "Kg yield / Unit"}, {6208, 719, "Kg yield / Day"}});
        // This report shows no user name.
        header.control("?LOC:USER")->hidden = true;

        const dict::ZTP61Record& period = dict::P61();
        report::Break& end = layout.addBreak("ReportEnd");
        // The group value is in upper case, so periods filed under "ab1" and "AB1" fall under one
        // paddock header. The lookup in the process step ignores case in the same way.
        report::Break& paddock = layout.addBreak("Paddock", [&period] { return Value{rt::upper(period.PADDOCKCODE.clipped())}; });
        report::Band& paddockHeader = layout.groupHeader(paddock, kLine + 40, "PaddockHeader");
        const report::Font bold{"Arial", 8, report::FontBold, 0};
        placeFields(paddockHeader, {{10, 20, "P60:PADDOCKCODE", "s5"},
                                    {438, 20, "P60:DESCRIPTION", "s30"},
                                    {2438, 20, "P60:PADDOCKUNITS", "n-15.3", report::Align::Left, 900},
                                    {3365, 20, "P60:UNITDESCRIPTION", "s30"}});
        for (const char* name : {"?P60:PADDOCKCODE", "?P60:DESCRIPTION"})
            paddockHeader.control(name)->withFont(bold);

        report::Band& detail = layout.detail("Detail", kWidth, kLine);
        placeFields(detail, {{8, 0, "P61:DATEIN", "d17"},
                             {458, 0, "P61:NUMBEROFANIMALS", "n13", report::Align::Left, 800},
                             {1333, 0, "P61:MASSIN", "n13", report::Align::Left, 800},
                             {2250, 0, "P61:DATEOUT", "d17"},
                             {2883, 0, "P61:ANIMALSOUT", "n6"},
                             {3258, 0, "P61:MASSOUT", "n13", report::Align::Left, 800},
                             {4183, 0, "LOC:BEEFYIELD", "n-14", report::Align::Left, 850,
                              [&yield] { return Value{yield.kilograms}; }},
                             {5100, 0, "LOC:YIELD", "n-15.3", report::Align::Left, 900,
                              [&yield] { return Value{yield.perUnit}; }},
                             {6008, 0, "LOC:DAYYIELD", "n-15.3", report::Align::Left, 900,
                              [&yield] { return Value{yield.perDay}; }}});

        report::Band& closing = layout.groupFooter(end, kLine + 60, "Closing");
        closing.line({0, 20, kWidth, 0});
        closing.string("End of Report", {10, 50, 1000, kLine}).withFont({"Arial", 8, report::FontUnderline, 0});

        // The order and the filter refer to these fields by position: 0 is the paddock code and 1
        // the date in. Changing this list means changing both of them.
        classlib::RelationManagerView view(
            periods, {shared::fieldIndex("P61:PADDOCKCODE"), shared::fieldIndex("P61:DATEIN")});
        view.setOrder({{0, false}, {1, false}});
        const std::string first = rt::upper(from), last = rt::upper(to);
        // Both ends are included and the comparison is by text, not by number. With a range of
        // "b2" to "c1", "B9" passes, while "C10" fails because it sorts after "C1". A first code
        // above the last one lets nothing through.
        view.setFilter([&](const classlib::ViewRow& row) {
            const std::string code = rt::upper(rt::clip(row.fields[0]));
            return code >= first && code <= last;
        });
        shared::ReportFrame manager("vlk03", "PrintPaddockSummary", layout);
        frame = &manager;
        std::string lastPaddock;
        shared::DetailProcess process(view, manager, detail, [&] {
            const dict::ZTP61Record& p = dict::P61();
            // The paddock is fetched again only when the code changes. The test for an empty last
            // code makes the first row fetch even if its own code is blank, since two blank codes
            // would otherwise count as equal.
            if (!rt::equalNoCase(p.PADDOCKCODE.clipped(), lastPaddock) || lastPaddock.empty()) {
                lastPaddock = p.PADDOCKCODE.clipped();
                // Clearing first keeps the previous paddock's description and units from staying
                // in the buffer when this code is not on file.
                dict::Access::ZTP60().ClearBuffer();
                dict::P60().PADDOCKCODE = lastPaddock;
                shared::fetchBy(dict::Access::ZTP60(), "P60:KEYPADDOCKCODE");
            }
            // The units come from the paddock buffer, so this must follow the lookup above. The
            // whole result is replaced each time, and no figure carries over from the period
            // before.
            yield = shared::paddockYield(rt::Decimal(dict::P60().PADDOCKUNITS), p.DATEIN, p.DATEOUT, p.MASSIN,
                                         p.ANIMALSOUT, p.MASSOUT);
        });
        manager.Run(process);
    }
    paddocks.Close();
    periods.Close();
    // The names are unbound while the two strings they were bound to still exist.
    expr::unbind("Loc:ToPaddock");
    expr::unbind("Loc:FromPaddock");
}

}  // namespace vlk03
