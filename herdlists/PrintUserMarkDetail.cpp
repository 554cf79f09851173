// PrintUserMarkDetail: the marked animals the set-up window left in the
// thread's work file, by mark and animal code: per mark its code and
// description, the animals' codes five across, and their number.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::ListLayout;

namespace {

using report::Align;
using report::Value;

constexpr report::Font kMarkFont{"Arial", 10, report::FontRegular, 0};

struct UserMarkLayout : ListLayout {
    explicit UserMarkLayout(const shared::ReportFrame*& frame) : ListLayout("User Mark Report", frame) {
        headingRows({});
        const dict::ZTW50Record& row = dict::W50();
        // A group ends wherever the mark changes from one row to the next, so the view below has
        // to sort by mark first; otherwise one mark could print as several groups.
        report::Break& mark = report.addBreak("Mark", [&row] { return Value{row.USERMARK.clipped()}; });
        report::Band& header = report.groupHeader(mark, 260, "MarkHeader");
        // Both header fields read the ZTU10 buffer, which the row callback in PrintUserMarkDetail
        // fills from the row's mark.
        header.field("?U10:USERMARK", {31, 30, 300, 200}, "@s2", [] { return Value{dict::U10().USERMARK.clipped()}; })
            .withFont(kMarkFont);
        header.field("?U10:DESCRIPTION", {354, 30, 4000, 200}, "@s40",
                     [] { return Value{dict::U10().DESCRIPTION.clipped()}; })
            .withFont(kMarkFont);
        report::Total& count = total("Count", report::TotalKind::Count);
        // Starts the count again for each mark: marks with 3 and 5 animals show 3 and 5, not 3 and
        // 8.
        count.resetOn(mark);
        report::Band& footer = report.groupFooter(mark, kLine + 60, "MarkFooter");
        footer.string("End of User Mark", {52, 10, 1000, kLine});
        footer.field("?LOC:COUNT", {1083, 10, 300, kLine}, "@n4", [&count] { return count.value(); })
            .aligned(Align::Right);
        footer.string("animals listed", {1458, 10, 900, kLine});
        footer.line({0, kLine + 30, kWidth, 0});
        // Narrower than the page: the codes of one mark print side by side, five across.
        report::Band& detail = report.detail("Detail", 1396, 198);
        detail.field("?W50:ANIMALCODE", {21, 10, 1350, kLine}, "@s14", [&row] { return Value{row.ANIMALCODE.clipped()}; });
    }
};

}  // namespace

void PrintUserMarkDetail() {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    dict::Access::ZTU10().UseFile();
    {
        // The frame is built from layout.report, yet the layout also needs the frame. It therefore
        // takes this pointer by reference: null while the layout is built, set before the run.
        const shared::ReportFrame* frame = nullptr;
        UserMarkLayout layout(frame);
        // Positions in the field list given to the view, so both must keep the same order.
        enum { Mark, Code };
        classlib::RelationManagerView view(work,
                                           {shared::fieldIndex("W50:USERMARK"), shared::fieldIndex("W50:ANIMALCODE")});
        view.setOrder({{Mark, false}, {Code, false}});
        shared::ReportFrame manager("vlk3a", "PrintUserMarkDetail", layout.report);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [] {
            // Clearing first keeps the previous mark's description off a mark that has no ZTU10
            // record.
            dict::Access::ZTU10().ClearBuffer();
            dict::U10().USERMARK = dict::W50().USERMARK.view();
            shared::fetchBy(dict::Access::ZTU10(), "U10:USERMARKKEY");
        });
        manager.Run(process);
    }
    // Comes after the inner block so that the view and the process are gone before their file is
    // closed.
    work.Close();
}

}  // namespace vlk3a
