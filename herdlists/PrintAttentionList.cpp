// PrintAttentionList: the stored attention list, one group per reason or
// happening headed by its text (a happening's description from the
// happenings file, blank when it no longer exists), one line per animal with
// its birth, last calving and last breeding, its sire (under "Bull Bred To"), and an
// empty column for remarks by hand. An empty list shows "Data shortage".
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

using shared::label;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

// Prints the stored attention list ZTA30 grouped by attention code. PrintAttentionList orders the
// rows so that equal codes stand together, and for each row its callback fills the heading text
// and loads the animal and its sire into their buffers. The layout holds only references to that
// text and those buffers, so what it prints is whatever the callback left there last.
// AttentionReport adds the test for an empty list.
struct AttentionLayout : ListLayout {
    AttentionLayout(const shared::ReportFrame*& frame, const std::string& description)
        : ListLayout("Attention List", frame) {
        const dict::ZTA30Record& row = dict::A30();
        const dict::ZTC10Record& animal = dict::C10();
        headings({label(0, 1300, "Code"), label(1350, 900, "Birth Date", Align::Right),
                  label(2300, 900, "CalvDate", Align::Right), label(3250, 450, "Calv#", Align::Right),
                  label(3750, 900, "BredDate", Align::Right), label(4700, 450, "Bred#", Align::Right),
                  label(5250, 1300, "Bull Bred To"), label(6450, 550, "Remarks")});
        // The break compares neighbouring rows only, so a group stays whole just because the view
        // sorts by this code first.
        report::Break& reason = report.addBreak("Reason", [&row] { return Value{row.ATTENTIONCODE.clipped()}; });
        report::Band& header = report.groupHeader(reason, kLine + 60, "ReasonHeader");
        header.field("?LOC:ATTENTIONDESCRIPTION", {0, 30, 4000, kLine}, "@s40",
                     [&description] { return Value{description}; })
            .withFont({"Arial", 8, report::FontBold, 0});
        // Two helpers are needed because dates are 32-bit and counts 16-bit. Passing a count to
        // date would bind its reference to a converted temporary, and the captured reference would
        // dangle by the time the line prints.
        auto date = [](const std::int32_t& field) { return [&field] { return Value{std::int64_t{field}}; }; };
        auto count = [](const std::uint16_t& field) { return [&field] { return Value{std::int64_t{field}}; }; };
        detail("Detail", {{value(0, 1300, "?A30:ANIMALCODE", "@s14", [&row] { return Value{row.ANIMALCODE.clipped()}; }),
                           value(1350, 900, "?C10:DATEOFBIRTH", "@d17b", date(animal.DATEOFBIRTH), Align::Right),
                           value(2300, 900, "?C10:LASTCALVINGDATE", "@d17b", date(animal.LASTCALVINGDATE), Align::Right),
                           value(3250, 450, "?C10:LACTATIONNUMBER", "@n2b", count(animal.LACTATIONNUMBER), Align::Right),
                           value(3750, 900, "?C10:LASTBREDDATE", "@d17b", date(animal.LASTBREDDATE), Align::Right),
                           value(4700, 450, "?C10:LASTBREDNUMBER", "@n2b", count(animal.LASTBREDNUMBER), Align::Right),
                           value(5250, 1300, "?C10S:ANIMALCODE", "@s14",
                                 [] { return Value{dict::C10S().ANIMALCODE.clipped()}; })}});
    }
};

class AttentionReport : public shared::ReportFrame {
  public:
    explicit AttentionReport(report::Report& layout) : ReportFrame("vlk3a", "PrintAttentionList", layout) {}
    // Counting the whole file is enough, as the view sets an order but no filter.
    bool NoData() override { return dict::Access::ZTA30().Records() == 0; }
};

}  // namespace

// Opens the list, builds layout, view and frame, and runs the report with a callback that
// completes each row from three other files.
void PrintAttentionList() {
    dict::FileRelateClass& list = dict::Relate::ZTA30();
    list.Open();
    for (int file : {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTV13}) dict::access(file).UseFile();
    {
        std::string description;
        // Null until the frame below exists; the layout keeps a reference to this pointer, so it
        // must be set before Run.
        const shared::ReportFrame* frame = nullptr;
        AttentionLayout layout(frame, description);
        classlib::RelationManagerView view(
            list, {shared::fieldIndex("A30:ATTENTIONCODE"), shared::fieldIndex("A30:ANIMALCODE"),
                   shared::fieldIndex("A30:HAPPENINGSCODE")});
        // The numbers are positions in the field list above: attention code, then animal code,
        // then happenings code to separate an animal's rows within one group.
        view.setOrder({{0, false}, {1, false}, {2, false}});
        AttentionReport manager(layout.report);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&description] {
            const dict::ZTA30Record& row = dict::A30();
            // A reason row carries its text; a happening row's text is its happening's description.
            if (row.ATTENTIONCODE.clipped().find("_0") != std::string::npos) {
                // A code containing "_0", for example AB_03, marks a reason row.
                description = row.ATTENTIONREASON.clipped();
            } else {
                dict::Access::ZTV13().ClearBuffer();
                dict::V13().HAPPENINGSCODE = row.HAPPENINGSCODE.view();
                // A failed lookup gives an empty text, so the heading does not keep the
                // description of the previous group.
                description = shared::fetchBy(dict::Access::ZTV13(), "V13:HAPPENINGSCODEKEY")
                                  ? dict::V13().HAPPENINGSDESCRIPTION.clipped()
                                  : std::string();
            }
            // When the number is 0 or the animal is not found, the buffer is cleared again, so the
            // line shows the stored animal code with blank dates and counts instead of another
            // animal's.
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = row.ANIMALNUMBER;
            if (row.ANIMALNUMBER == 0 || !shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY"))
                dict::Access::ZTC10().ClearBuffer();
            // This must follow the animal's lookup, because it uses the sire number just loaded. A
            // cleared animal has sire number 0, so its sire column stays blank too.
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = dict::C10().SIRENUMBER;
            if (dict::C10().SIRENUMBER == 0 || !shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY"))
                dict::Access::ZTC10S().ClearBuffer();
        });
        manager.Run(process);
    }
    list.Close();
}

}  // namespace vlk3a
