// PrintPhaseCDDate: the weighings of the test group in the caller's ZTP50
// buffer, per test day in weigh-date order and per animal number within the
// day. The group with its test centre, each test day with its weighings and
// each weighing with its animal are outer joins: a day without weighings
// still prints its heading and one empty line. An empty group file is the
// frame's "Data shortage".
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/GrowthTestLayout.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/storage/KeyedFile.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using report::Value;

// Prints a growth test as a flat run of joined rows, with the headings hung on changes of group
// and test-day number. PrintPhaseCDDate opens the files, ranges a view on one group and adds the
// joins; the process then hands the rows to the detail band while DateFrame runs it. DateLayout
// only describes the bands: its fields read the shared record buffers when a band prints, so they
// show the row then loaded. It also keeps a reference to the caller's frame pointer, which must
// therefore be set before the run starts.
struct DateLayout {
    explicit DateLayout(const shared::ReportFrame* const& frame) {
        addGrowthTestPageHeader(report, frame, "Phase C / D Weight Recordings by Weigh Date");

        report::Break& group = report.addBreak("P50:TGNUMB", [] { return Value{std::int64_t{dict::P50().TGNUMB}}; });
        report::Band& groupHeader = report.groupHeader(group, 1, "TESTGROUPHEADER");
        // The block returns the height it came to, so the band, created with a nominal height of
        // 1, is sized only after it is filled; 40 is added as space below.
        groupHeader.rect.height = addTestGroupBlock(groupHeader, 0) + 40;

        // The day's number, not its weigh date, drives this break, so two test days held on the
        // same date would still get separate headings.
        report::Break& day = report.addBreak("P51:TDNUMB", [] { return Value{std::int64_t{dict::P51().TDNUMB}}; });
        report::Band& dayHeader = report.groupHeader(day, 740, "TESTDAYHEADER");
        dayHeader.string("Date weighed .:", {0, 20, 1300, 200});
        dayHeader.field("?P51:WEIGHDATE", {1350, 20, 1000, 200}, "@d17",
                        [] { return Value{std::int64_t{dict::P51().WEIGHDATE}}; });
        dayHeader.string("Days since last .:", {2500, 20, 1400, 200});
        dayHeader.field("?P51:DAYS", {3950, 20, 500, 200}, "@n6", [] { return Value{std::int64_t{dict::P51().DAYS}}; });
        dayHeader.string("Number of Animals .:", {4700, 20, 1600, 200});
        dayHeader.field("?P51:NOWEIGHED", {6350, 20, 500, 200}, "@n6",
                        [] { return Value{std::int64_t{dict::P51().NOWEIGHED}}; });
        static constexpr std::pair<const char*, std::int32_t> heads[] = {
            {"Animal", 1094}, {"Mass", 2365},    {"ADG (grams)", 3000}, {"Height", 3917},
            {"Length", 4510}, {"Scrotum", 5115}, {"Skin", 5792},        {"Ticks", 6260}};
        for (const auto& [text, x] : heads) dayHeader.string(text, {x, 300, 800, 200});
        dayHeader.line({0, 540, 7000, 0});
        report.groupFooter(day, 80, "TESTDAYFOOTER").line({0, 40, 7000, 0});

        report::Band& detail = report.detail("DETAILLINE", 7000, 210);
        const auto& w = dict::P52();
        detail.field("?C10:ANIMALCODE", {1010, 0, 1300, 200}, "@s14",
                     [] { return Value{dict::C10().ANIMALCODE.clipped()}; });
        detail.field("?P52:WEIGHT", {2354, 0, 450, 200}, "@n_4", [&w] { return Value{std::int64_t{w.WEIGHT}}; })
            .aligned(report::Align::Right);
        detail.field("?P52:ADG", {3073, 0, 600, 200}, "@n-7", [&w] { return Value{std::int64_t{w.ADG}}; })
            .aligned(report::Align::Right);
        detail.field("?P52:ACTHEIGHT", {3917, 0, 450, 200}, "@n4b", [&w] { return Value{std::int64_t{w.ACTHEIGHT}}; })
            .aligned(report::Align::Right);
        detail.field("?P52:ACTLENGTH", {4531, 0, 450, 200}, "@n4b", [&w] { return Value{std::int64_t{w.ACTLENGTH}}; })
            .aligned(report::Align::Right);
        detail.field("?P52:ACTSCROTUM", {5115, 0, 450, 200}, "@n4b",
                     [&w] { return Value{std::int64_t{w.ACTSCROTUM}}; })
            .aligned(report::Align::Right);
        detail.field("?P52:ACTSKINTHICK", {5646, 0, 500, 200}, "@n5.1b",
                     [&w] { return Value{static_cast<double>(w.ACTSKINTHICK)}; })
            .aligned(report::Align::Right);
        detail.field("?P52:TICKCOUNT", {6198, 0, 450, 200}, "@n4b", [&w] { return Value{std::int64_t{w.TICKCOUNT}}; })
            .aligned(report::Align::Right);
    }
    report::Report report;
};

class DateFrame : public shared::ReportFrame {
  public:
    explicit DateFrame(report::Report& layout) : ReportFrame("vlk3b", "PrintPhaseCDDate", layout) {}
    // The whole group file, not the group, decides.
    bool NoData() override { return dict::Access::ZTP50().Records() == 0; }
};

}  // namespace

void PrintPhaseCDDate() {
    dict::FileRelateClass& groups = dict::Relate::ZTP50();
    groups.Open();
    // One list serves both the opening and the closing loop, so a file added here for a new join
    // is also closed.
    constexpr int kJoined[] = {dict::file::ZKS50, dict::file::ZTP51, dict::file::ZTP52, dict::file::ZTC10};
    // The joins read the files themselves, so each is opened at once.
    for (int file : kJoined) {
        dict::access(file).Open();
        dict::access(file).UseFile();
    }
    {
        using shared::fieldIndex;
        // Declared ahead of the layout, which keeps a reference to this pointer. It is null while
        // the bands are built, because the frame itself needs the finished report.
        const shared::ReportFrame* framePointer = nullptr;
        DateLayout layout(framePointer);
        // Positions in the combined row: the view's two fields are 0 and 1, the test-day join adds
        // its number as 2 and the weighing join its animal number as 3. The centre join adds no
        // field and so takes no position. Reordering the view's fields, or giving an earlier join
        // another field, shifts these numbers and breaks the links.
        enum Row { Group, Centre, Day, Animal };  // combined-row fields the joins link from
        classlib::RelationManagerView view(groups, {fieldIndex("P50:TGNUMB"), fieldIndex("P50:TCNUMB")});
        view.setOrder({{0, false}});
        // The group number is turned into text here, before the run loads any row into the same
        // buffer.
        view.setRange({std::to_string(dict::P50().TGNUMB)});
        classlib::ViewJoin joined(view);
        joined.addJoin({.file = dict::Access::ZKS50().File(),
                        .key = shared::keyIndex("CS50:TCNUMBKEY"),
                        .link = {{Centre, fieldIndex("CS50:TCNUMB")}},
                        .fields = {}});
        // With many set, a group yields a row for each of its days. Three weighings on one day and
        // none on the next give 3 + 1 = 4 rows, since the empty day still keeps one.
        joined.addJoin({.file = dict::Access::ZTP51().File(),
                        .key = shared::keyIndex("P51:TGNUMBWAYDATEKEY"),
                        .link = {{Group, fieldIndex("P51:TGNUMB")}},
                        .fields = {fieldIndex("P51:TDNUMB")},
                        .many = true});
        joined.addJoin({.file = dict::Access::ZTP52().File(),
                        .key = shared::keyIndex("P52:TDNUMBANIMALNUMBKEY"),
                        .link = {{Day, fieldIndex("P52:TDNUMB")}},
                        .fields = {fieldIndex("P52:ANIMALNUMBER")},
                        .many = true});
        joined.addJoin({.file = dict::Access::ZTC10().File(),
                        .key = shared::keyIndex("C10:ANIMALNUMBERKEY"),
                        .link = {{Animal, fieldIndex("C10:ANIMALNUMBER")}},
                        .fields = {}});
        DateFrame frame(layout.report);
        framePointer = &frame;
        shared::DetailProcess process(joined, frame, *layout.report.band("DETAILLINE"));
        frame.Run(process);
    }
    // The inner block has ended, so the joins and the view are gone and no longer read these files
    // when they close.
    for (int file : kJoined) dict::access(file).Close();
    groups.Close();
}

}  // namespace vlk3b
