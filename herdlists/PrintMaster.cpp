// PrintMaster: the smallest report on the frame, a list of the ailments by
// code with their descriptions. Nothing in the program opens it; an empty
// ailments file says "Data shortage".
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

using report::Value;

// Derived from the frame only to supply its own test for an empty report.
class AilmentsReport : public shared::ReportFrame {
  public:
    explicit AilmentsReport(report::Report& layout) : ReportFrame("vlk3a", "PrintMaster", layout) {}
    // Asks the ailments file itself for its record count, not the view.
    bool NoData() override { return dict::Access::ZTV10().Records() == 0; }
};

}  // namespace

void PrintMaster() {
    dict::FileRelateClass& ailments = dict::Relate::ZTV10();
    ailments.Open();
    {
        // Null until the manager is built from this layout's report; it has to be set before Run.
        const shared::ReportFrame* frame = nullptr;
        // The plain ListLayout is enough, as each column comes straight from the record and
        // nothing is totalled.
        ListLayout layout("List of Ailments", frame);
        const dict::ZTV10Record& ailment = dict::V10();
        layout.headings({label(0, 500, "Code"), label(600, 3000, "Description")});
        layout.detail("Detail", {{value(0, 500, "?V10:AILMENTCODE", "@s3",
                                        [&ailment] { return Value{ailment.AILMENTCODE.clipped()}; }),
                                  value(600, 3000, "?V10:AILMENTDESCRIPTION", "@s25",
                                        [&ailment] { return Value{ailment.AILMENTDESCRIPTION.clipped()}; })}});
        classlib::RelationManagerView view(ailments, {shared::fieldIndex("V10:AILMENTCODE")});
        // Position 0 of the view's field list, the ailment code.
        view.setOrder({{0, false}});
        AilmentsReport manager(layout.report);
        frame = &manager;
        // No per-row callback is passed, because there is nothing to look up or count between
        // reading a row and printing it.
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"));
        manager.Run(process);
    }
    // Closed after the inner block, so the view and the process over the file are gone by then.
    ailments.Close();
}

}  // namespace vlk3a
