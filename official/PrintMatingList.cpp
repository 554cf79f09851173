// PrintMatingList: the society's mating list ("MATING LIST - DEKLYS") of the
// rows the window left in the thread's ZTW50, in herd, breed, sire and female
// order: per sire a form of its own, on a page of its own, headed by the
// breeder, the address and the period with the sire's identification, the
// sire's females numbered from 1 two to a line, and the breeder's signature
// lines under the last. The form's wording is the society's (English and
// Afrikaans side by side) and is printed as it stands. The rows stay.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using report::Value;


// Herd, breed and sire of the row: a change starts the next sire's form.
Value sireOfRow() {
    // The bars keep codes of differing lengths from running together into the same text. Both
    // breaks of the layout and the row counter use this value, so they change on the same row; a
    // field added here affects page, form and numbering alike.
    const dict::ZTW50Record& row = dict::W50();
    return Value{std::string(row.HERDCODE.view()) + "|" + std::string(row.BREEDCODE.view()) + "|" +
                 std::string(row.SIRECODE.view())};
}

// Lays out one form per sire from two buffers of animal data: C10S for the sire in the form
// heading, C10 for the female in the detail. The address and counter are references to variables
// in PrintMatingList, which the row callback updates before a row prints, so they must outlive the
// layout.
struct MatingLayout {
    MatingLayout(const shared::ReportFrame* const& frame, const std::string& address, const std::int64_t& counter) {
        report::Band& header = report.pageHeader({500, 500, 7000, 900});
        shared::addTitleLines(header, "MATING LIST - DEKLYS", frame, {7000, 260, 350, 200, "?String1"});
        header.string("as at .:", {4300, 600, 900, 200}, "?String2");
        header.field("?LOC:TODAY", {5300, 600, 1200, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.line({0, 880, 7000, 0});
        report.body = {500, 1500, 7000, 8500};
        report.pageFooter({500, 10100, 7000, 100}).line({0, 50, 7000, 0});

        // Each sire's form on a page of its own.
        report::Break& page = report.addBreak("SIREPAGE", sireOfRow);
        report.groupHeader(page, 0, "SIREPAGEBREAK").pageBreak = true;
        // Has the same value as SIREPAGE, so both change together. The outer break turns the page,
        // and this inner one then prints the form heading and, after the sire's last female, the
        // signatures.
        report::Break& sire = report.addBreak("W50:SIRECODE", sireOfRow);
        // Heading (1900) and signatures (1500) leave 5100 of the 8500 body. At 230 a line that is
        // 22 lines, so up to 44 females share one page with both.
        report::Band& form = report.groupHeader(sire, 1900, "SIREHEADER");
        form.string("Breeder/Teler .:", {0, 0, 1800, 200});
        form.field("?H10:BREEDERNAME", {1850, 0, 4000, 200}, "@s40", [] { return text(dict::H10().BREEDERNAME.view()); });
        form.string("Address/Adres .:", {0, 250, 1800, 200});
        form.field("?LOC:ADDRESS", {1850, 250, 5150, 200}, "@s128", [&address] { return Value{address}; });
        form.string("Periode/Tydperk .:", {0, 500, 1800, 200});
        form.string("From / Vanaf .:", {1850, 500, 1200, 200});
        // The period is read from the work row in the buffer when the heading prints. The dates
        // are not part of sireOfRow, so a change of date alone does not start a new form.
        form.field("?W50:BREEDINGDATE", {3100, 500, 1000, 200}, "@d17",
                   [] { return Value{std::int64_t{dict::W50().BREEDINGDATE}}; });
        form.string("To / Tot .:", {4300, 500, 900, 200});
        form.field("?W50:BREEDINGOUTDATE", {5250, 500, 1000, 200}, "@d17",
                   [] { return Value{std::int64_t{dict::W50().BREEDINGOUTDATE}}; });
        form.string("Sire/Bul .:", {0, 750, 1800, 200});
        form.field("?C10S:HERDDESIGNATIONMARK", {1850, 750, 450, 200}, "@s4",
                   [] { return text(dict::C10S().HERDDESIGNATIONMARK.view()); });
        form.field("?C10S:YEARLETTER", {2350, 750, 450, 200}, "@s4", [] { return text(dict::C10S().YEARLETTER.view()); });
        form.field("?C10S:SEQUENCENUMBER", {2850, 750, 500, 200}, "@n5b",
                   [] { return Value{std::int64_t{dict::C10S().SEQUENCENUMBER}}; });
        form.string("Calf Book No/Kalfboek Nr. .:", {3700, 750, 2200, 200});
        form.field("?C10S:CALFBOOKNUMBER", {5950, 750, 1050, 200}, "@s12",
                   [] { return text(dict::C10S().CALFBOOKNUMBER.view()); });
        form.line({0, 1020, 7000, 0});
        // The captions are drawn twice, at 0 and 3500, because the detail is 3500 wide and repeats
        // across the page. The offsets 550 and 2450 are those of the detail's fields: the second
        // calf book caption lands at 3500 + 2450 = 5950.
        for (const auto& [x, female] : {std::pair{0, "Female/Vroulik Diere ID No."}, {3500, "Female/Vroulike Dier ID No."}}) {
            form.string("No/Nr", {x, 1080, 500, 200});
            form.string(female, {x + 550, 1080, 1900, 200});
            form.string("Calf Book No.", {x + 2450, 1080, 1000, 200});
            form.string("Kalfboek Nr.", {x + 2450, 1300, 1000, 200});
        }
        form.line({0, 1560, 7000, 0});
        report::Band& signatures = report.groupFooter(sire, 1500, "SIREFOOTER");
        signatures.line({0, 100, 7000, 0});
        signatures.string("Breeders Signature / Teler Handtekening .:", {0, 300, 3300, 200});
        signatures.string("_________________________", {3400, 300, 3000, 200});
        signatures.string("Date / Datum .:", {0, 650, 3300, 200});
        signatures.string("_________________________", {3400, 650, 3000, 200});
        signatures.string("Received / Ontvang .:", {0, 1000, 3300, 200});
        signatures.string("_________________________", {3400, 1000, 3000, 200});

        // Half the page wide: two females to a line.
        report::Band& female = report.detail("DETAIL", 3500, 230);
        // Shows the number the row callback has just set; the layout does no counting of its own.
        female.field("?LOC:COUNTER", {0, 0, 450, 200}, "@n4", [&counter] { return Value{counter}; })
            .aligned(report::Align::Right);
        female.field("?C10:HERDDESIGNATIONMARK", {550, 0, 450, 200}, "@s4",
                     [] { return text(dict::C10().HERDDESIGNATIONMARK.view()); });
        female.field("?C10:YEARLETTER", {1050, 0, 450, 200}, "@s4", [] { return text(dict::C10().YEARLETTER.view()); });
        female.field("?C10:SEQUENCENUMBER", {1550, 0, 600, 200}, "@n5b",
                     [] { return Value{std::int64_t{dict::C10().SEQUENCENUMBER}}; });
        female.field("?C10:CALFBOOKNUMBER", {2450, 0, 1000, 200}, "@s12",
                     [] { return text(dict::C10().CALFBOOKNUMBER.view()); });
    }
    report::Report report;
};

class MatingFrame : public shared::ReportFrame {
  public:
    explicit MatingFrame(report::Report& layout) : ReportFrame("vlk3b", "PrintMatingList", layout) {}
    // Looks at the work file, not at the animal or herd files, so ZTW50 must be open while the
    // frame is in use.
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
};

}  // namespace

void PrintMatingList() {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    // The files the row callback looks up: female, sire and herd. Opening and closing both loop
    // over this list, so a file added here gets both.
    constexpr int kRead[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTH10};
    for (int file : kRead) dict::access(file).Open();
    {
        const shared::ReportFrame* framePointer = nullptr;
        std::string address, previous;
        std::int64_t counter = 0;
        bool first = true;
        // The pointer, address and counter are declared before the layout because its fields keep
        // references to them; the pointer is still null here and is filled in once the frame
        // exists.
        MatingLayout layout(framePointer, address, counter);
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:SORTFIELD")});
        view.setOrder({{0, false}});
        MatingFrame frame(layout.report);
        framePointer = &frame;
        shared::DetailProcess process(view, frame, *layout.report.band("DETAIL"), [&] {
            const dict::ZTW50Record& row = dict::W50();
            // Each of the three lookups clears the buffer, sets the key and fetches, in that
            // order. Clearing removes the values of the previous row; after the key was set it
            // would wipe the key. Sire and female have separate buffers, so the second fetch
            // leaves the sire in place for the heading.
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = row.SIRENUMBER;
            shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = row.ANIMALNUMBER;
            shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
            dict::Access::ZTH10().ClearBuffer();
            dict::H10().HERDCODE = row.HERDCODE.view();
            shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY");
            const dict::ZTH10Record& herd = dict::H10();
            // Has to follow the herd fetch. Trailing blanks are cut from the two address lines, so
            // "Farm 5", "Town" and "0001" give "Farm 5, Town, 0001".
            address = herd.ADD1.clipped() + ", " + herd.ADD2.clipped() + ", " + std::string(herd.POSTCODE.view());
            // std::get throws if the value holds something other than a string, so sireOfRow must
            // keep returning text.
            const std::string sire = std::get<std::string>(sireOfRow());
            // Reset before the increment below, so a sire's first female gets 1: rows of sires A,
            // A, B are numbered 1, 2, 1. The test uses the same text as the breaks, which keeps
            // the restart on the row that opens the new form.
            if (first || sire != previous) counter = 0;
            first = false;
            previous = sire;
            ++counter;
        });
        frame.Run(process);
    }
    // Runs after the block has ended, when the view and process that use these files are gone.
    for (int file : kRead) dict::access(file).Close();
    rows.Close();
}

}  // namespace vlk3b
