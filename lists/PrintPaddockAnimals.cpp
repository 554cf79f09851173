// PrintPaddockAnimals: "List of Paddock Animals", the rows PrnPaddockAnimals
// left in the thread's work file, by paddock (a paddock's animals in the order
// written): the paddock's header, each animal with its last mass, condition
// score and a ruled space, then the paddock's count and mass; at the end the
// paddocks, animals and mass of the whole list. The footers are the engine's
// totals, so each shows its own paddock's figures.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/ListReport.h"
#include "lists/Vlk03.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk03 {

namespace {

using report::Value;

constexpr std::int32_t kWidth = 7000;
constexpr std::int32_t kLine = 156;

// A total as plain digits ("s14").
std::function<Value()> digits(const report::Total& total) {
    return [&total] { return Value{report::toText(total.value())}; };
}
std::function<Value()> whole(const report::Total& total) {
    return [&total] { return Value{report::toDecimal(total.value())}; };
}

}  // namespace

void PrintPaddockAnimals() {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    dict::FileRelateClass& paddocks = dict::Relate::ZTP60();
    rows.Open();
    paddocks.Open();
    {
        const shared::ReportFrame* frame = nullptr;
        report::Report layout;
        listPageHeader(layout, "List of Paddock Animals", frame,
                       {{10, 719, "Code"}, {438, 719, "Description"}, {2438, 719, "Units"},
                        {3365, 719, "Unit description"}});
        const dict::ZTW50Record& row = dict::W50();
        // The report-wide break first, so the last paddock's footer closes before it.
        report::Break& end = layout.addBreak("ReportEnd");
        report::Break& paddock = layout.addBreak("Paddock", [&row] { return Value{row.SIRECODE.clipped()}; });

        report::Band& header = layout.groupHeader(paddock, kLine + 40, "PaddockHeader");
        placeFields(header, {{10, 20, "P60:PADDOCKCODE", "s5"},
                             {438, 20, "P60:DESCRIPTION", "s30"},
                             {2438, 20, "P60:PADDOCKUNITS", "n-15.3", report::Align::Left, 900},
                             {3365, 20, "P60:UNITDESCRIPTION", "s30"}});

        report::Band& detail = layout.detail("Detail", kWidth / 2, kLine);
        for (const ListField& field : std::initializer_list<ListField>{{417, 0, "W50:ANIMALCODE", "s14"},
                                                                       {1479, 0, "W50:MASS", "n4"},
                                                                       {1906, 0, "W50:CONDITIONSCORE", "n3.1"}})
            placeField(detail, field);
        detail.string("____________________", {2229, 0, 1200, kLine});

        const auto mass = [&row] { return Value{static_cast<std::int64_t>(row.MASS)}; };
        report::Total& animals = layout.addTotal("LOC:ANIMALS", report::TotalKind::Count).resetOn(paddock);
        report::Total& paddockMass = layout.addTotal("PaddockMass", report::TotalKind::Sum, mass).resetOn(paddock);
        report::Total& grandAnimals = layout.addTotal("LOC:GRANDANIMALS", report::TotalKind::Count);
        report::Total& totalMass = layout.addTotal("TotalMass", report::TotalKind::Sum, mass);
        report::Total& count = layout.addTotal("LOC:COUNT", report::TotalKind::Count).tallyPerGroup(paddock);

        report::Band& footer = layout.groupFooter(paddock, kLine + 60, "PaddockFooter");
        footer.string("End of Paddock", {52, 10, 1200, kLine});
        footer.field("?LOC:ANIMALS", {1385, 10, 420, kLine}, "@n6", whole(animals));
        footer.string("animals listed", {1844, 10, 1200, kLine});
        footer.string("Total mass for paddock .:", {3135, 10, 1500, kLine});
        footer.field("?LOC:STRPADDOCKMASS", {4656, 10, 900, kLine}, "@s14", digits(paddockMass));
        footer.line({0, kLine + 30, kWidth, 0});

        report::Band& closing = layout.groupFooter(end, kLine + 60, "Closing");
        closing.string("End of Report", {10, 40, 1000, kLine}).withFont({"Arial", 8, report::FontUnderline, 0});
        closing.field("?LOC:COUNT", {1615, 40, 420, kLine}, "@n6", whole(count));
        closing.string("paddocks listed", {2052, 40, 1100, kLine});
        closing.field("?LOC:GRANDANIMALS", {3188, 40, 480, kLine}, "@n7", whole(grandAnimals));
        closing.string("animals listed", {3708, 40, 1050, kLine});
        closing.string("Total mass .:", {4802, 40, 820, kLine});
        closing.field("?LOC:STRTOTALMASS", {5646, 40, 900, kLine}, "@s14", digits(totalMass));

        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:SIRECODE")});
        view.setOrder({{0, false}});
        shared::ReportFrame manager("vlk03", "PrintPaddockAnimals", layout);
        frame = &manager;
        std::string lastPaddock;
        shared::DetailProcess process(view, manager, detail, [&row, &lastPaddock] {
            // The header shows the paddock on file (empty for one that has gone).
            if (row.SIRECODE.clipped() == lastPaddock) return;
            lastPaddock = row.SIRECODE.clipped();
            dict::Access::ZTP60().ClearBuffer();
            dict::P60().PADDOCKCODE = lastPaddock;
            shared::fetchBy(dict::Access::ZTP60(), "P60:KEYPADDOCKCODE");
        });
        manager.Run(process);
    }
    paddocks.Close();
    rows.Close();
}

}  // namespace vlk03
