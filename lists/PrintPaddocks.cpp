// PrintPaddocks: "List of Paddocks", every paddock in code order with its
// stocking periods in the order the animals went in, and for each period
// whose animals were weighed out the mass gained by the group in total, per
// paddock unit and per day (a zero divisor gives 0; a loss is negative).
// A paddock without periods prints its header alone; an empty paddock file
// says "No Records" and opens no preview.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/ListReport.h"
#include "shared/PaddockYields.h"
#include "lists/Vlk03.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/ReportFrame.h"

namespace vlk03 {

namespace {

using report::Value;

constexpr std::int32_t kWidth = 7000;
constexpr std::int32_t kLine = 156;

// One paddock: its header, then each of its periods.
class PaddockProcess : public report::ViewProcess {
  public:
    // Apart from the view handed to the base class, the process keeps references to objects local
    // to PrintPaddocks. They must outlive it, and changes to the count and the yield are seen
    // directly by the report's fields.
    PaddockProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Band& header,
                   report::Band& period, std::uint32_t& count, shared::PeriodYield& yield)
        : ViewProcess(view), manager_(manager), header_(header), period_(period), count_(count), yield_(yield) {}

    // The view supplies only paddocks; the periods are read here by hand, which is why both bands
    // are printed by explicit calls. The header goes out before any period is looked for.
    int TakeRecord() override {
        ++count_;
        manager_.Print(header_);
        dict::FileAccessClass& periods = dict::Access::ZTP61();
        const std::string paddock = dict::P60().PADDOCKCODE.clipped();
        // With the buffer cleared and only the code filled in, the key is positioned at the start
        // of this paddock's periods, with no date in to skip the early ones.
        periods.ClearBuffer();
        dict::P61().PADDOCKCODE = paddock;
        periods.SetOrderFromBuffer(periodKey());
        // The key keeps a paddock's periods together, so the first record with another code ends
        // the loop, as does a failed read. If A1 has two periods and A2 follows, three records are
        // read and two are printed.
        while (periods.TryNext() == 0 && rt::equalNoCase(dict::P61().PADDOCKCODE.clipped(), paddock)) {
            const dict::ZTP61Record& p = dict::P61();
            // This has to come before the Print call, because the yield fields take their values
            // through references when the band is printed.
            yield_ = shared::periodYield(rt::Decimal(dict::P60().PADDOCKUNITS), p.DATEIN, p.DATEOUT, p.MASSIN, p.MASSOUT);
            manager_.Print(period_);
        }
        return report::LevelBenign;
    }

  private:
    static int periodKey() {
        // The key number is looked up on the first call and kept for later ones. The result is
        // used without a test, so the dictionary must hold a key of this name.
        static const int key = dict::findKey("P61:KEYPADDOCKDATEIN")->index;
        return key;
    }
    report::ReportManager& manager_;
    report::Band& header_;
    report::Band& period_;
    std::uint32_t& count_;
    shared::PeriodYield& yield_;
};

}  // namespace

void PrintPaddocks() {
    dict::FileRelateClass& paddocks = dict::Relate::ZTP60();
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    // When the paddock file does not open, the caller sees a cancelled response and nothing has
    // been opened that needs closing.
    if (paddocks.Open() != 0) {
        classlib::GlobalResponse() = report::ResponseCancelled;
        return;
    }
    work.Open();
    dict::Access::ZTP61().Open();
    {
        // The count and the yield come before the layout because its fields hold references to
        // them; in this order they are destroyed after it.
        std::uint32_t count = 0;  // LOC:COUNT
        shared::PeriodYield yield;        // LOC:TOTALYIELD, LOC:UNITYIELD, LOC:DAYYIELD
        const shared::ReportFrame* frame = nullptr;
        report::Report layout;
        listPageHeader(layout, "List of Paddocks", frame,
                       {{10, 719, "Code"}, {438, 719, "Description"}, {2438, 719, "Units"},
                        {3365, 719, "Unit description"}});

        // This is a detail band rather than a group header because PaddockProcess prints it
        // itself. Its height is 2 * 156 + 40 = 352: the paddock's own line at 0, the column
        // headings at 166 and the rule at 332.
        report::Band& header = layout.detail("PaddockHeader", kWidth, 2 * kLine + 40);
        placeFields(header, {{10, 0, "P60:PADDOCKCODE", "s5"},
                             {438, 0, "P60:DESCRIPTION", "s30"},
                             {2438, 0, "P60:PADDOCKUNITS", "n-15.3", report::Align::Left, 900},
                             {3365, 0, "P60:UNITDESCRIPTION", "s30"}});
        const std::pair<std::int32_t, const char*> headings[] = {
            {177, "Date In"},  {740, "# Animals"},       {1688, "Mass In"},
            {2229, "Date Out"}, {2813, "# Animals"},     {3333, "Mass Out"},
            {4281, "Total Kg Yield"}, {5198, "Yield / Unit"}, {6115, "Yield / Day"}};
        for (const auto& [x, text] : headings) header.string(text, {x, kLine + 10, 880, kLine});
        header.line({146, 2 * kLine + 20, 6996 - 146, 0});

        report::Band& period = layout.detail("Period", kWidth, kLine);
        // Makes a getter that holds a reference to the decimal, not its value at this moment. Pass
        // it only something that lives as long as the report, such as the members of yield.
        const auto decimal = [](const rt::Decimal& value) { return [&value] { return Value{value}; }; };
        placeFields(period,
                    {{104, 0, "P61:DATEIN", "d17"},
                     {708, 0, "P61:NUMBEROFANIMALS", "n8"},
                     {1302, 0, "P61:MASSIN", "n13"},
                     {2229, 0, "P61:DATEOUT", "d17b"},
                     {2813, 0, "P61:ANIMALSOUT", "n6b"},
                     {3333, 0, "P61:MASSOUT", "n13b"},
                     {4281, 0, "LOC:TOTALYIELD", "n-15.3b", report::Align::Left, 0, decimal(yield.total)},
                     {5198, 0, "LOC:UNITYIELD", "n-15.3b", report::Align::Left, 0, decimal(yield.perUnit)},
                     {6115, 0, "LOC:DAYYIELD", "n-15.2b", report::Align::Left, 0, decimal(yield.perDay)}});

        report::Band& closing = layout.groupFooter(layout.addBreak("ReportEnd"), kLine + 60, "Closing");
        closing.line({0, 20, kWidth, 0});
        closing.string("End of Report", {10, 50, 900, kLine}).withFont({"Arial", 8, report::FontUnderline, 0});
        // The count is read when the closing band prints, after the last paddock, and so shows the
        // final number although the field is set up while it is 0.
        closing.field("?LOC:COUNT", {1000, 50, 400, kLine}, "@n6",
                      [&count] { return Value{static_cast<std::int64_t>(count)}; });
        closing.string("paddocks listed", {1450, 50, 1200, kLine});

        classlib::RelationManagerView view(paddocks, {shared::fieldIndex("P60:PADDOCKCODE")});
        view.setOrder({{0, false}});
        shared::ReportFrame manager("vlk03", "PrintPaddocks", layout);
        frame = &manager;
        // The process comes last because it needs the manager, both bands and the two shared
        // values to exist already.
        PaddockProcess process(view, manager, header, period, count, yield);
        manager.Run(process);
    }
    // Closed in the reverse of the order they were opened, once the view and report in the block
    // above have gone.
    dict::Access::ZTP61().Close();
    work.Close();
    paddocks.Close();
}

}  // namespace vlk03
