// PrintInspectionFormB: the society's inspection form B over the rows the
// set-up window left in the thread's ZTW50, with the title it was given
// ("Heifers", "Bulls" ...; its first 15 characters): per animal its calf-book
// number, generation, birth data, indices and parents, with room for the
// inspector's measurements and verdict, and the breeder's commitment after
// the last animal. The rows come in herd and animal-code order, and each
// herd starts a page of its own under its own breeder's name and address.
// The form's wording is the society's and is printed as it stands.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/RecordFetch.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using report::Value;


// Builds the form's bands before a row is read, then prints rows through them.
// PrintInspectionFormB opens the files, constructs InspectionLayout, and hands its report to
// InspectionFrame and the row process. The layout's fields are callbacks: they read the H10 and
// W50 buffers, the title and the frame pointer when a band prints, not when it is built. So the
// title and the pointer variable must outlive the layout, and the row callback has to bring H10 in
// line with W50 before the herd's page heading prints.
struct InspectionLayout {
    InspectionLayout(const shared::ReportFrame* const& frame, const std::string& title) {
        report.orientation = report::Orientation::Landscape;
        report::Band& header = report.pageHeader({500, 400, 10700, 1700});
        header.string("Inspection Form B", {0, 0, 10700, 260}, "?String1")
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold})
            .aligned(report::Align::Center);
        // The address fields take whatever herd is in H10 at print time; the row callback in
        // PrintInspectionFormB puts it there.
        header.field("?H10:BREEDERNAME", {0, 300, 4000, 200}, "@s40", [] { return text(dict::H10().BREEDERNAME.view()); });
        header.field("?H10:ADD1", {0, 500, 4000, 200}, "@s25", [] { return text(dict::H10().ADD1.view()); });
        header.field("?H10:ADD2", {0, 700, 4000, 200}, "@s25", [] { return text(dict::H10().ADD2.view()); });
        header.field("?H10:POSTCODE", {0, 900, 1000, 200}, "@s4", [] { return text(dict::H10().POSTCODE.view()); });
        header.pageNumber("?PAGECOUNT", {9200, 300, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("Annual .:", {5000, 300, 800, 200}, "?String2");
        header.line({5850, 480, 1800, 0});
        header.string("Test .:", {5000, 550, 800, 200}, "?String3");
        header.line({5850, 730, 1800, 0});
        header.string("Date .:", {8200, 550, 600, 200}, "?String4");
        header.field("?LOC:TODAY", {8850, 550, 1000, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.string("Animals for Inspection - ", {3000, 1000, 2300, 220}, "?String5")
            .withFont({.name = "Arial", .size = 10, .style = report::FontBold})
            .aligned(report::Align::Right);
        header.field("?LOC:TITLE", {5350, 1000, 2000, 220}, "@s15", [&title] { return Value{title}; })
            .withFont({.name = "Arial", .size = 10, .style = report::FontBold});
        // These captions sit one line above the column headings, and their x values repeat those
        // of kColumns: Indices starts over Wean (3300), Sire over its No (5400), Dam over its No
        // (7250). Moving a column means moving its caption too.
        for (const auto& [head, x] : {std::pair{"Indices", 3300}, {"Sire", 5400}, {"Dam", 7250}})
            header.string(head, {x, 1250, 800, 200});
        for (const Column& c : kColumns) header.string(c.heading, {c.x, 1450, c.width, 200});
        header.line({0, 1680, 10700, 0});
        // The header ends at 400 + 1700 = 2100, the body runs from 2150 to 7650 and the footer
        // starts at 7700. With rows of 260, 21 animals fit in the 5500 of body height (21 x 260 =
        // 5460).
        report.body = {500, 2150, 10700, 5500};
        report.pageFooter({500, 7700, 10700, 100}).line({0, 50, 10700, 0});

        // The whole run is one group: its footer is the breeder's commitment.
        report::Break& run = report.addBreak("REPORT");
        // This break has no value to compare, so no row can end the group early. It is added
        // before the herd break, which makes it the outer one. The footer's 1900 leaves 3600 of a
        // full body, room for 13 animals above it.
        report::Band& commitment = report.groupFooter(run, 1900, "COMMITMENT");
        commitment.string("Commitment by Breeder/Onderneming deur Teler", {0, 150, 6000, 220})
            .withFont({.name = "Arial", .size = 10, .style = report::FontBold});
        commitment.string("In the spirit of the Bonsmara breeding policy, I", {0, 450, 3600, 200});
        commitment.line({3650, 630, 3500, 0});
        commitment.string("commit myself not to sell or allienate any rejected Bonsmara bull or any unapproved Bonsmara "
                          "or Bonsmaratype bull or bull calf",
                          {0, 700, 10700, 200});
        commitment.string("(except an unweaned calf with its dam) for breeding purposes to any other person.",
                          {0, 900, 10700, 200});
        commitment.string("KM travelled by inspector", {0, 1200, 2200, 200});
        commitment.line({2250, 1380, 1500, 0});
        commitment.string("Signature", {0, 1500, 1000, 200});
        commitment.line({1100, 1680, 2500, 0});
        commitment.string("(Breeder/Teler)", {1100, 1700, 2500, 200});
        commitment.line({4500, 1680, 2500, 0});
        commitment.string("(Inspector/Inspekteur)", {4500, 1700, 2500, 200});

        // Each herd on pages of its own.
        report::Break& herd = report.addBreak("W50:HERDCODE", [] { return text(dict::W50().HERDCODE.view()); });
        // The band has no height and prints nothing; it exists to carry the page break. The view
        // must sort by herd code first, or a herd whose rows were scattered would start a page at
        // each return.
        report.groupHeader(herd, 0, "HERDBREAK").pageBreak = true;

        report::Band& detail = report.detail("DETAIL", 10700, 260);
        // Bound once to the W50 buffer, not to a row: the fields below capture the reference and
        // show the row that is in the buffer when the detail prints.
        const auto& w = dict::W50();
        detail.field("?W50:ANIMALCODE", {0, 0, 900, 200}, "@s14", [&w] { return text(w.ANIMALCODE.view()); });
        detail.field("?W50:REGISTRATIONNUMBER", {950, 0, 850, 200}, "@s14",
                     [&w] { return text(w.REGISTRATIONNUMBER.view()); });
        detail.field("?W50:GEN1NAME", {1850, 0, 300, 200}, "@s3", [&w] { return text(w.GEN1NAME.view()); });
        detail.field("?W50:BIRTHDATE", {2200, 0, 650, 200}, "@d17", [&w] { return whole(w.BIRTHDATE); });
        detail.field("?W50:BIRTHMASS", {2900, 0, 350, 200}, "@n3", [&w] { return whole(w.BIRTHMASS); })
            .aligned(report::Align::Right);
        detail.field("?W50:WEANMASS", {3300, 0, 300, 200}, "@n3", [&w] { return whole(w.WEANMASS); })
            .aligned(report::Align::Right);
        detail.field("?W50:MASS12M", {3650, 0, 300, 200}, "@n4", [&w] { return whole(w.MASS12M); })
            .aligned(report::Align::Right);
        detail.field("?W50:MASS18M", {4000, 0, 350, 200}, "@n4", [&w] { return whole(w.MASS18M); })
            .aligned(report::Align::Right);
        detail.field("?W50:SIRECODE", {5400, 0, 900, 200}, "@s14", [&w] { return text(w.SIRECODE.view()); });
        detail.field("?W50:SIREREGISTRATIONNO", {6350, 0, 850, 200}, "@s14",
                     [&w] { return text(w.SIREREGISTRATIONNO.view()); });
        detail.field("?W50:DAMCODE", {7250, 0, 900, 200}, "@s14", [&w] { return text(w.DAMCODE.view()); });
        detail.field("?W50:DAMREGISTRATIONNO", {8200, 0, 800, 200}, "@s12",
                     [&w] { return text(w.DAMREGISTRATIONNO.view()); });
        // Lines for the inspector: feed and scrotum, in, out and observations.
        detail.line({4400, 230, 950, 0});
        // From 9050 to 10700, one line under In, Out and Observations; the line before it runs
        // from 4400 to 5350 under Feed and Scrotum. Those five columns have a heading but no
        // field.
        detail.line({9050, 230, 1650, 0});
    }

    struct Column {
        const char* heading;
        std::int32_t x, width;
    };
    // Heading, left edge and width. The detail fields repeat these x positions by hand, so a
    // change here needs the same change there: Born at 2200 stands over W50:BIRTHDATE at 2200.
    static constexpr Column kColumns[] = {
        {"No", 0, 900},      {"Calf Book", 950, 850}, {"Gen", 1850, 300},      {"Born", 2200, 650},
        {"B Mass", 2900, 380}, {"Wean", 3300, 340},    {"12 m", 3650, 340},      {"18 m", 4000, 380},
        {"Feed", 4400, 430}, {"Scrotum", 4850, 520},  {"No", 5400, 900},        {"Calf Book", 6350, 850},
        {"No", 7250, 900},   {"Calf Book", 8200, 800}, {"In", 9050, 300},       {"Out", 9400, 300},
        {"Observations", 9750, 950}};
    report::Report report;
};

class InspectionFrame : public shared::ReportFrame {
  public:
    explicit InspectionFrame(report::Report& layout) : ReportFrame("vlk3b", "PrintInspectionFormB", layout) {}
    // Counts the work file itself, so ZTW50 has to be open while the frame is in use.
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
};

}  // namespace

// The title is taken by value: shortening it leaves the caller's string alone, and the copy lives
// until the function returns, which the layout's reference to it needs.
void PrintInspectionFormB(std::string title) {
    // Matches the @s15 picture of the title field. "Heifers" with its 7 characters passes
    // unchanged; a title of 20 loses its last 5.
    if (title.size() > 15) title.resize(15);
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    dict::Access::ZTH10().Open();
    {
        const shared::ReportFrame* framePointer = nullptr;
        InspectionLayout layout(framePointer, title);
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:HERDCODE"), shared::fieldIndex("W50:ANIMALCODE")});
        // The numbers are positions in the field list given to the view: 0 is the herd code, 1 the
        // animal code. The herd has to come first for the herd break to work.
        view.setOrder({{0, false}, {1, false}});
        InspectionFrame frame(layout.report);
        // The frame needs the finished report, and the report's date field needs the frame, so the
        // layout is built around a pointer that is still null and gets its value here. It must be
        // set before Run, because the date field dereferences it.
        framePointer = &frame;
        // The row's herd heads the page its herd starts.
        shared::DetailProcess process(view, frame, *layout.report.band("DETAIL"), [] {
            // Clear, then key, then fetch: clearing removes the previous herd's values, and doing
            // it after the key is set would wipe the key.
            dict::Access::ZTH10().ClearBuffer();
            dict::H10().HERDCODE = dict::W50().HERDCODE.view();
            shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY");
        });
        frame.Run(process);
    }
    // The block above has ended, so the view, frame and process are gone before the files they use
    // are closed.
    dict::Access::ZTH10().Close();
    rows.Close();
}

}  // namespace vlk3b
