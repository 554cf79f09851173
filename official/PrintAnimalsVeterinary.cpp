// PrintAnimalsVeterinary: the "Animal Veterinary Report" of the animals
// tagged in the set-up window open on this thread: for each, in code order,
// its treatments dated fromDate to toDate (both included) in lactation and
// date order whose ailment and treatment are blank or tagged, under the
// animal's line, with the sum of their costs (each cost rounded to cents, each
// quantity to three places). An animal without such a treatment prints
// nothing. The user line is the data set's own ("User" of [SPECS] in its
// "Tworx.Ini").
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/ReportValues.h"
#include "official/VeterinaryTags.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using report::Value;

// One printed treatment line.
struct TreatmentLine {
    // TakeRecord fills this struct by position, so a member that is added or moved here needs the
    // same change in the initializer there.
    std::uint16_t lactation = 0;
    std::int32_t date = 0;
    std::string ailment, treatment, classCode, remarks;
    // Both amounts arrive already rounded, so the printed figures and the animal's total start
    // from the same values.
    rt::Decimal quantity, cost;
};

// Builds the bands once and ties their fields to variables owned by the caller. The value
// functions keep references to the frame pointer, the period and the line, so all three must
// outlive the layout.
struct VeterinaryLayout {
    // The frame comes as a reference to a pointer because the frame is built from this layout's
    // report and does not exist yet. The caller must pass a variable of exactly this pointer type,
    // since a converted pointer would be a temporary and the reference would dangle.
    VeterinaryLayout(const shared::ReportFrame* const& frame, const std::string& period,
                     const TreatmentLine& line) {
        report.orientation = report::Orientation::Landscape;
        // The page is stacked by hand: the header ends at 400 + 1350 = 1750, the body runs from
        // 1800 to 7700 and the footer starts at 7750. A taller header means moving the body too.
        report::Band& header = report.pageHeader({500, 400, 10500, 1350});
        header.string("Animal Veterinary Report", {0, 0, 10500, 260}, "?String1")
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold})
            .aligned(report::Align::Center);
        // The frame is looked up when the field is printed, by which time the pointer has been
        // set; reading it here in the constructor would use a null pointer.
        header.field("?LOC:USER", {0, 350, 4000, 200}, "@s40", [&frame] { return Value{frame->user}; });
        header.string("as at .:", {7800, 350, 700, 200}, "?String2");
        header.field("?LOC:TODAY", {8550, 350, 1200, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.field("?LOC:PERIOD", {0, 580, 5000, 200}, "@s50", [&period] { return Value{period}; });
        header.line({0, 820, 10500, 0});
        // Two heading rows are printed, the animal's columns above and the treatment's columns
        // below, in the same order as the lines they describe.
        for (const AnimalColumn& c : kAnimal) header.string(c.heading, {c.x, 860, c.width, 200});
        header.line({0, 1090, 10500, 0});
        for (const LineColumn& c : kLine) header.string(c.heading, {c.x, 1130, c.width, 200});
        report.body = {500, 1800, 10500, 5900};
        report.pageFooter({500, 7750, 10500, 250})
            .pageNumber("?PAGECOUNT", {0, 0, 10500, 200}, "@pPage <<<#p")
            .aligned(report::Align::Right);

        // This break has no value to compare; it is there to carry the closing text in its footer.
        report::Break& run = report.addBreak("REPORT");
        report.groupFooter(run, 400, "ENDOFREPORT").string("End of Report", {0, 150, 3000, 200}, "?String3");
        // A change of animal code closes one group and opens the next, which brings the total of
        // the old animal and the line of the new one.
        report::Break& animal =
            report.addBreak("C10:ANIMALCODE", [] { return Value{dict::C10().ANIMALCODE.clipped()}; });
        report::Band& animalLine = report.groupHeader(animal, 260, "ANIMAL");
        const auto& c = dict::C10();
        // TakeRecord loads the sire into this second animal record before it prints, so the header
        // line can show both animals together.
        const auto& sire = dict::C10S();
        animalLine.field("?C10:ANIMALCODE", {0, 30, 1000, 200}, "@s14",
                         [&c] { return text(c.ANIMALCODE.view()); });
        animalLine.field("?C10:NAME", {1050, 30, 1900, 200}, "@s25", [&c] { return text(c.NAME.view()); });
        animalLine.field("?C10:SEX", {3000, 30, 300, 200}, "@n1", [&c] { return whole(c.SEX); });
        animalLine.field("?C10:DATEOFBIRTH", {3350, 30, 900, 200}, "@d17",
                         [&c] { return whole(c.DATEOFBIRTH); });
        animalLine.field("?C10:HERDCODE", {4300, 30, 300, 200}, "@s2",
                         [&c] { return text(c.HERDCODE.view()); });
        animalLine.field("?C10:BREEDCODE", {4650, 30, 400, 200}, "@s3",
                         [&c] { return text(c.BREEDCODE.view()); });
        animalLine.field("?C10S:ANIMALCODE", {5100, 30, 1000, 200}, "@s14",
                         [&sire] { return text(sire.ANIMALCODE.view()); });
        // The name is cut to the 20 characters of its picture. It stands to the right of the
        // sire's code and has no heading of its own.
        animalLine.field("?C10S:NAME", {6150, 30, 1600, 200}, "@s20",
                         [&sire] { return text(sire.NAME.view().substr(0, 20)); });
        animalLine.field("?C10:DAMCODE", {7800, 30, 1000, 200}, "@s14",
                         [&c] { return text(c.DAMCODE.view()); });
        animalLine.field("?C10:REGISTRATIONNUMBER", {8850, 30, 1100, 200}, "@s14",
                         [&c] { return text(c.REGISTRATIONNUMBER.view().substr(0, 14)); });

        // The detail fields read the caller's line and not the treatment record, which has already
        // moved past the animal's rows when printing starts.
        report::Band& detail = report.detail("DETAIL", 10500, 220);
        detail.field("?PRQ:LACTATIONNUMBER", {0, 0, 300, 200}, "@n2",
                     [&line] { return whole(line.lactation); });
        detail.field("?PRQ:VETERINARYDATE", {350, 0, 900, 200}, "@d17", [&line] { return whole(line.date); });
        detail.field("?PRQ:AILMENTCODE", {1300, 0, 600, 200}, "@s10",
                     [&line] { return Value{line.ailment}; });
        detail.field("?PRQ:TREATMENTCODE", {1950, 0, 600, 200}, "@s10",
                     [&line] { return Value{line.treatment}; });
        detail.field("?PRQ:QTY", {2600, 0, 1000, 200}, "@n13.3", [&line] { return Value{line.quantity}; })
            .aligned(report::Align::Right);
        detail.field("?PRQ:COST", {3650, 0, 900, 200}, "@n10.2", [&line] { return Value{line.cost}; })
            .aligned(report::Align::Right);
        detail.field("?PRQ:CLASSCODE", {4600, 0, 400, 200}, "@s2", [&line] { return Value{line.classCode}; });
        detail.field("?PRQ:REMARKS", {5050, 0, 5000, 200}, "@s50", [&line] { return Value{line.remarks}; });

        // The total adds costs that are already rounded, so it agrees with the column above it:
        // 10.004 twice prints as 10.00 and 10.00 with a total of 20.00, not 20.01. The reset on
        // the animal break starts the next animal from zero.
        report::Total& cost =
            report.addTotal("LOC:COST", report::TotalKind::Sum, [&line] { return Value{line.cost}; })
                .resetOn(animal);
        report::Band& total = report.groupFooter(animal, 330, "ANIMALTOTAL");
        // The rule and the sum use the x and width of the cost column, 3650 and 900, and must move
        // with it.
        total.line({3650, 20, 900, 0});
        total.field("?LOC:COST", {3650, 60, 900, 200}, "@n10.2", [&cost] { return cost.value(); })
            .aligned(report::Align::Right);
    }

    // Position of one heading. The fields in the constructor repeat these x values as plain
    // numbers, so a column has to be moved in both places.
    struct AnimalColumn {
        const char* heading;
        std::int32_t x, width;
    };
    static constexpr AnimalColumn kAnimal[] = {
        {"Code", 0, 1000},     {"Name", 1050, 1900}, {"Sex", 3000, 300},
        {"B-Date", 3350, 900}, {"Hrd", 4300, 300},   {"Brd", 4650, 400},
        {"Sire", 5100, 1000},  {"Dam", 7800, 1000},  {"Reg #", 8850, 1100}};
    using LineColumn = AnimalColumn;
    static constexpr LineColumn kLine[] = {{"LN", 0, 300},       {"Date", 350, 900},     {"Ailm", 1300, 600},
                                           {"Treat", 1950, 600}, {"Qty", 2600, 1000},    {"Cost", 3650, 900},
                                           {"Class", 4600, 400}, {"Remarks", 5050, 2000}};
    // The frame and the detail band refer into this report, so the layout must outlive the run.
    report::Report report;
};

class VeterinaryFrame : public shared::ReportFrame {
  public:
    explicit VeterinaryFrame(report::Report& layout)
        : ReportFrame("vlk3b", "PrintAnimalsVeterinary", layout) {}
    // The user line is the data set's, not the program's.
    void OpenTitles() override {
        // The text is cut to 40 characters, the length of the "@s40" picture in the page header.
        user = rt::getIni("SPECS", "User", "", rt::joinPath(shared::GLO().DATADIR.clipped(), "Tworx.Ini"))
                   .substr(0, 40);
    }
};

// Whether a code of a treatment passes its list: blank, or tagged.
bool passes(const std::string& code, const std::set<std::string>& tags) {
    // The code must be clipped first, otherwise a blank one would not count as empty. With an
    // empty tag list, blank codes still pass and the rest fail.
    return code.empty() || tags.count(code);
}

// The tagged animal's treatments of the period, one line each.
class VeterinaryProcess : public report::ViewProcess {
  public:
    // The line must be the same object that was given to the layout, because it is how a treatment
    // gets from this class to the printed fields.
    VeterinaryProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Band& detail,
                      TreatmentLine& line, std::int32_t from, std::int32_t to)
        : ViewProcess(view), manager_(manager), detail_(detail), line_(line), from_(from), to_(to) {}

    // Handles one animal: checks its tag, loads its sire, gathers the matching treatments and then
    // prints them. A skipped animal returns the same benign level as a printed one, so the run
    // goes on.
    int TakeRecord() override {
        const VeterinaryTagLists& tags = veterinaryTags();
        const dict::ZTC10Record& animal = dict::C10();
        // Tags are held by clipped animal code. Testing them first spares the sire and treatment
        // reads for untagged animals.
        if (!tags.VeterinaryAnimalTags.count(animal.ANIMALCODE.clipped())) return report::LevelBenign;
        readInto(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY",
                 [&] { dict::C10S().ANIMALNUMBER = animal.SIRENUMBER; });
        std::vector<TreatmentLine> lines;
        dict::FileAccessClass& treatments = dict::Access::ZTV20();
        const dict::ZTV20Record& v = dict::V20();
        // Clearing keeps values left by the previous animal out of the rest of the key, which
        // could otherwise start the read past this animal's first treatments.
        treatments.ClearBuffer();
        dict::V20().ANIMALNUMBER = animal.ANIMALNUMBER;
        treatments.SetOrderFromBuffer(shared::keyIndex("V20:ANIMALNUMBERKEY"));
        // The key goes on into the next animal's rows, so the loop stops on a different animal
        // number as well as on a failed read.
        while (treatments.TryNext() == 0 && v.ANIMALNUMBER == animal.ANIMALNUMBER) {
            // A date outside the period skips the row and does not end the loop: rows are ordered
            // by lactation before date, so a later lactation can still hold dates inside the
            // period.
            if (v.VETERINARYDATE < from_ || v.VETERINARYDATE > to_) continue;
            TreatmentLine line{v.LACTATIONNUMBER,
                               v.VETERINARYDATE,
                               v.AILMENTCODE.clipped(),
                               v.TREATMENTCODE.clipped(),
                               v.CLASSCODE.clipped(),
                               v.REMARKS.clipped(),
                               rt::Decimal(v.QTY).rounded(3),
                               rt::Decimal(v.COST).rounded(2)};
            // Both codes must pass: a tagged ailment with an untagged treatment is left out, while
            // a tagged ailment with a blank treatment is kept.
            if (passes(line.ailment, tags.VeterinaryAilmentTags) &&
                passes(line.treatment, tags.VeterinaryTreatmentTags))
                lines.push_back(std::move(line));
        }
        // The shared line must be filled before Print, which takes its values from there. With no
        // lines gathered, Print is not called for this animal.
        for (const TreatmentLine& line : lines) {
            line_ = line;
            manager_.Print(detail_);
        }
        return report::LevelBenign;
    }

  private:
    report::ReportManager& manager_;
    report::Band& detail_;
    TreatmentLine& line_;
    std::int32_t from_, to_;
};

// Clipping removes the padding of the formatted dates, so the words around them stay evenly
// spaced. Language 2 gets the Afrikaans wording, any other number the English.
std::string periodText(std::int32_t from, std::int32_t to) {
    const std::string f = rt::clip(rt::format(from, "@d6")), t = rt::clip(rt::format(to, "@d6"));
    return shared::GLO().LANGUAGENO == 2 ? "Vanaf " + f + " tot " + t : "From " + f + " to " + t;
}

}  // namespace

// Opens the files, builds the layout, view, frame and process in that order, runs them and closes
// the files again.
void PrintAnimalsVeterinary(std::int32_t fromDate, std::int32_t toDate) {
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    animals.Open();
    constexpr int kRead[] = {dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTV20, dict::file::ZTC10S};
    for (int file : kRead) dict::access(file).Open();
    {
        // Still null while the layout is built, and must be set before Run.
        const shared::ReportFrame* framePointer = nullptr;
        const std::string period = periodText(fromDate, toDate);
        TreatmentLine line;
        VeterinaryLayout layout(framePointer, period, line);
        // The view is ordered by its field 0, the animal code, and has no filter here; TakeRecord
        // does the selecting.
        classlib::RelationManagerView view(animals, {shared::fieldIndex("C10:ANIMALCODE")});
        view.setOrder({{0, false}});
        VeterinaryFrame frame(layout.report);
        framePointer = &frame;
        VeterinaryProcess process(view, frame, *layout.report.band("DETAIL"), line, fromDate, toDate);
        frame.Run(process);
    }
    // The block above has ended, so the view and the frame are gone before their files are closed,
    // in the reverse order of opening.
    for (auto file = std::rbegin(kRead); file != std::rend(kRead); ++file) dict::access(*file).Close();
    animals.Close();
}

namespace {
// Each thread has its own pointer, null until set, so windows on different threads do not see each
// other's tags.
thread_local const VeterinaryTagLists* windowTags = nullptr;
}  // namespace

// Without a set-up window the caller gets shared empty lists and not a null, so no animal counts
// as tagged and the report has no lines.
const VeterinaryTagLists& veterinaryTags() {
    static const VeterinaryTagLists none;
    return windowTags ? *windowTags : none;
}

// Keeps the pointer without copying, so the lists must stay alive until it is replaced; null
// brings back the empty lists. It affects the calling thread alone.
void setVeterinaryTags(const VeterinaryTagLists* lists) {
    windowTags = lists;
}

}  // namespace vlk3b
