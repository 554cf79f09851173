// PrintLeftHerdAnimalsPerClient and PrintLeftHerdAnimalsPerReason: the
// animals that left the herd, from the rows the set-up window left in the
// thread's ZTW50, grouped per client or per left-herd reason (a heading with
// the client's name or the reason's description at each new group), in the
// rows' sort order (group code, then the day they left). The two differ
// only in their title, their group and their last column. The rows stay for
// the caller to empty.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ListLayout.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

// Runs both lists through one routine, printLeftHerdAnimals, which the two entry points call with
// a constant design. The design picks the break field and decides which of two texts, client name
// or reason description, heads the group; the other one fills the last column. LeftHerdLayout
// turns it into bands whose fields read the W50 buffer, the sex letter and the frame pointer at
// print time. For this the routine keeps the letter and the pointer in locals declared before the
// layout, and its row callback rewrites the letter for the current row.
struct LeftHerdDesign {
    const char* procedure;
    const char* title;
    // Has to agree with perClient, since it names the text that is not the group heading: "Reason"
    // when grouped per client, "Client" when grouped per reason.
    const char* lastHeading;
    bool perClient;  // else per reason
};

Value clientName() { return Value{dict::W50().NAME.clipped()}; }
// In these work rows ADD1 carries the reason's description, not an address line.
Value reasonDescription() { return Value{dict::W50().ADD1.clipped()}; }

struct LeftHerdLayout {
    LeftHerdLayout(const shared::ReportFrame* const& frame, const LeftHerdDesign& design, const std::string& sex) {
        report.orientation = report::Orientation::Landscape;
        report::Band& header = report.pageHeader({500, 500, 10700, 1150});
        shared::addTitleLines(header, design.title, frame, {10700, 260, 350, 200, "?String1"});
        header.string("as at .:", {8600, 600, 700, 200}, "?String2");
        header.field("?LOC:TODAY", {9350, 600, 1350, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.line({0, 850, 10700, 0}, "?Line1");
        // The x values follow the detail fields below. The last heading is drawn separately
        // because its text comes from the design.
        static constexpr std::pair<const char*, std::int32_t> heads[] = {
            {"Code", 0}, {"Name", 1300}, {"Sex", 4700}, {"Date", 5100}, {"Sold Price", 6100}};
        for (const auto& [text, x] : heads) header.string(text, {x, 880, 1200, 200});
        header.string(design.lastHeading, {7500, 880, 1200, 200}, "?String9");
        header.line({0, 1110, 10700, 0}, "?Line2");
        report.body = {500, 1700, 10700, 5800};
        report.pageFooter({500, 7600, 10700, 100}).line({0, 50, 10700, 0}, "?Line3");

        // The break compares the code, not the text shown in the heading, so two clients with the
        // same name stay two groups. Rows of one code must be adjacent, which rests on SORTFIELD
        // starting with that code.
        report::Break& group = design.perClient
                                   ? report.addBreak("W50:CLIENTCODE", [] { return Value{dict::W50().CLIENTCODE.clipped()}; })
                                   : report.addBreak("W50:LEFTHERDCODE",
                                                     [] { return Value{dict::W50().LEFTHERDCODE.clipped()}; });
        report::Band& heading = report.groupHeader(group, 300, "GROUPHEADER");
        if (design.perClient)
            heading.field("?W50:NAME", {0, 60, 5000, 200}, "@s50", clientName)
                .withFont({.name = "Arial", .size = 8, .style = report::FontBold});
        else
            heading.field("?W50:ADD1", {0, 60, 5000, 200}, "@s40", reasonDescription)
                .withFont({.name = "Arial", .size = 8, .style = report::FontBold});

        // With rows of 210 and a group heading of 300, a body of 5800 holds one heading and 26
        // animals (300 + 26 x 210 = 5760).
        report::Band& detail = report.detail("DETAIL", 10700, 210);
        detail.field("?W50:ANIMALCODE", {0, 0, 1250, 200}, "@s14", [] { return Value{dict::W50().ANIMALCODE.clipped()}; });
        // Stands under the heading "Name": NAME in these rows is the client's, so the animal's
        // text is in DESCRIPTION.
        detail.field("?W50:DESCRIPTION", {1300, 0, 3350, 200}, "@s50",
                     [] { return Value{dict::W50().DESCRIPTION.clipped()}; });
        detail.field("?LOC:SEX", {4700, 0, 350, 200}, "@s2", [&sex] { return Value{sex}; });
        detail.field("?W50:BIRTHDATE", {5100, 0, 950, 200}, "@d17",
                     [] { return Value{std::int64_t{dict::W50().BIRTHDATE}}; });
        detail.field("?W50:SOLDPRICE", {6100, 0, 1200, 200}, "@n13.2b", [] { return Value{dict::W50().SOLDPRICE}; })
            .aligned(report::Align::Right);
        if (design.perClient)
            detail.field("?W50:ADD1", {7500, 0, 3200, 200}, "@s40", reasonDescription);
        else
            detail.field("?W50:NAME", {7500, 0, 3200, 200}, "@s50", clientName);
    }
    report::Report report;
};

void printLeftHerdAnimals(const LeftHerdDesign& design) {
    dict::FileRelateClass& clients = dict::Relate::ZTC30();
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    clients.Open();
    rows.Open();
    dict::Access::ZTL10().Open();
    {
        std::string sex;
        const shared::ReportFrame* framePointer = nullptr;
        LeftHerdLayout layout(framePointer, design, sex);
        // The grouping order is not built here; it is whatever was stored in SORTFIELD when the
        // rows were made.
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:SORTFIELD")});
        view.setOrder({{0, false}});
        shared::ReportFrame frame("vlk3b", design.procedure, layout.report);
        // Set after the layout is built and before Run, because the date field dereferences it
        // when the page header prints.
        framePointer = &frame;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        shared::DetailProcess process(view, frame, *layout.report.band("DETAIL"), [&sex, afrikaans] {
            // SEX 1 gives "F", or "V" in Afrikaans; every other value, 0 included, gives "M". The
            // string is changed in place because the layout holds a reference to it.
            sex.assign(1, dict::W50().SEX == 1 ? (afrikaans ? 'V' : 'F') : 'M');
        });
        frame.Run(process);
    }
    // Closed in the reverse order of opening, after the block has destroyed the view, frame and
    // process.
    dict::Access::ZTL10().Close();
    rows.Close();
    clients.Close();
}

}  // namespace

void PrintLeftHerdAnimalsPerClient() {
    static constexpr LeftHerdDesign design{"PrintLeftHerdAnimalsPerClient", "Left Herd Animals Per Client", "Reason",
                                           true};
    printLeftHerdAnimals(design);
}

void PrintLeftHerdAnimalsPerReason() {
    static constexpr LeftHerdDesign design{"PrintLeftHerdAnimalsPerReason", "Left Herd Animals Per Reason", "Client",
                                           false};
    printLeftHerdAnimals(design);
}

}  // namespace vlk3b
