// PrintAnimalCalvings: the calvings list over the rows its set-up window left
// in the thread's work file — per cow a header (code, birth date, dam, her
// sire), one line per calf (calving date, calf, sex, birth mass, lactation,
// inter-calving period, the sire she calved to, colour, pattern, left-herd
// code), her average inter-calving period under it, and the number of cows
// at the end. Every row prints, also one whose code or number is blank or 0
// (the rows are ordered by the field itself, not by a key that leaves such
// rows out); the rows of one cow in the order written.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::label;
using shared::ListColumn;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

constexpr std::size_t kNameWidth = 50;

struct CalvingsLayout : ListLayout {
    CalvingsLayout(const shared::ReportFrame*& frame, const std::string& cowSire, const std::string& sire)
        : ListLayout("List of Animal Calvings", frame) {
        const dict::ZTW50Record& row = dict::W50();
        auto number = [](const auto& field) { return [&field] { return Value{static_cast<std::int64_t>(field)}; }; };
        auto text = [](const auto& field) { return [&field] { return Value{field.clipped()}; }; };
        headingRows({{label(42, 800, "Code"), label(917, 800, "Date of Birth"), label(1833, 800, "Dam"),
                   label(2688, 800, "Sire")},
                  {label(146, 800, "Calving Date"), label(958, 900, "Calf"), label(1990, 200, "Sx"),
                   label(2198, 400, "BMass"), label(2635, 400, "Calv#"), label(3146, 250, "ICP"),
                   label(3417, 2000, "Calved to"), label(5677, 300, "Clr"), label(6000, 300, "Patr"),
                   label(6323, 650, "LeftHrd")}});
        report::Total& cows = total("Count", report::TotalKind::Count);
        closing({{label(0, 900, "End of Report"), value(900, 300, "?LOC:COUNT", "@n4", [&cows] { return cows.value(); },
                                                         Align::Right),
                  label(1250, 900, "animals listed")}});
        report::Break& cow = report.addBreak("Cow", [&row] { return Value{row.ANIMALCODE.clipped()}; });
        cows.tallyPerGroup(cow);
        report::Band& header = report.groupHeader(cow, kLine + 40, "CowHeader");
        for (const ListColumn& column :
             {value(31, 1000, "?W50:ANIMALCODE", "@s14", text(row.ANIMALCODE)),
              value(1042, 700, "?W50:BREEDINGDATE", "@d17", number(row.BREEDINGDATE), Align::Right),
              value(1658, 1000, "?W50:DAMCODE", "@s14", text(row.DAMCODE)),
              value(2750, 4200, "?LOC:COWSIRE", "@s50", [&cowSire] { return Value{cowSire}; })})
            header.field(column.text, {column.x, 20, column.width, kLine}, column.picture, column.source)
                .aligned(column.align);
        report::Band& footer = report.groupFooter(cow, kLine + 80, "CowFooter");
        footer.line({2469, 10, 1000, 0});
        footer.field("?W50:SOLDPRICE", {2600, 30, 400, kLine}, "@n4", [&row] { return Value{row.SOLDPRICE}; })
            .aligned(Align::Right);
        footer.line({0, kLine + 50, kWidth, 0});
        detail("Detail", {{value(219, 700, "?W50:BIRTHDATE", "@d17", number(row.BIRTHDATE), Align::Right),
                           value(958, 1000, "?W50:CALFCODE", "@s14", text(row.CALFCODE)),
                           value(1969, 150, "?W50:SEX", "@n1", number(row.SEX)),
                           value(2250, 300, "?W50:BIRTHMASS", "@n3", number(row.BIRTHMASS)),
                           value(2635, 200, "?W50:LACTNUMBER", "@n2", number(row.LACTNUMBER)),
                           value(3000, 400, "?W50:INTERCALVINGPERIOD", "@n4b", number(row.INTERCALVINGPERIOD),
                                 Align::Right),
                           value(3417, 2200, "?LOC:SIRE", "@s50", [&sire] { return Value{sire}; }),
                           value(5677, 300, "?W50:COLOURCODE", "@s3", text(row.COLOURCODE)),
                           value(6000, 300, "?W50:PATTERNCODE", "@s2", text(row.PATTERNCODE)),
                           value(6323, 650, "?W50:LEFTHERDCODE", "@s4", text(row.LEFTHERDCODE))}});
    }
};

}  // namespace

void PrintAnimalCalvings(std::string /*fromCow*/, std::string /*toCow*/) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    dict::Access::ZTC10S().UseFile();
    {
        std::string cowSire, sire;
        const shared::ReportFrame* frame = nullptr;
        CalvingsLayout layout(frame, cowSire, sire);
        enum { Code, Number };
        classlib::RelationManagerView view(
            work, {shared::fieldIndex("W50:ANIMALCODE"), shared::fieldIndex("W50:ANIMALCODENUMBER")});
        // By number the code breaks ties; either way an order of the view's own, so rows whose
        // code or number is blank or 0 are not left out as the work file's keys would.
        if (shared::SORTBYNUMBER())
            view.setOrder({{Number, false}, {Code, false}});
        else
            view.setOrder({{Code, false}, {Number, false}});
        shared::ReportFrame manager("vlk3a", "PrintAnimalCalvings", layout.report);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&cowSire, &sire] {
            const dict::ZTW50Record& row = dict::W50();
            cowSire = (row.SIRECODE.clipped() + " - " + row.DESCRIPTION.clipped()).substr(0, kNameWidth);
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = row.SIRENUMBER;
            shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            sire = (dict::C10S().ANIMALCODE.clipped() + " - " + dict::C10S().PREFIX.clipped() + " " +
                    dict::C10S().NAME.clipped())
                       .substr(0, kNameWidth);
        });
        manager.Run(process);
    }
    work.Close();
}

}  // namespace vlk3a
