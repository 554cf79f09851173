// The certified-in-calf and not-certified-in-calf lists (see CalfStatusLists.h).
//
// The females are read by animal code; in calf: females of status 1 without
// a fatal mark, whatever their class; not in calf: herd females (class up to
// 100) of status 0 without a fatal mark older than the minimum age (exactly
// that age is left out). The days since the last service are 0 (printed blank
// or 0) when there is no service or it lies after today, never a day number
// cut to 16 bits. The inseminator is the staff member of the female's last
// service. Every row prints, also one whose sort value is 0 or blank.
#include "herdlists/CalfStatusLists.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ListLayout.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

using shared::label;
using shared::ListColumn;
using shared::ListLayout;
using shared::value;

using report::Align;
using report::Value;

// A printed column: heading and value at `x`; `right` aligns both right in
// the column.
struct StatusColumn {
    const char* heading;
    const char* field;  // "W50:..."
    // Its second character (d, n or s) also tells the layout how wide to make the column.
    const char* picture;
    std::int32_t x;
    bool right;
};

// What sets the two lists apart: texts, columns and the inCalf switch. The same design serves the
// set-up window, which fills the work file, and the report, which prints it.
struct CalfStatusDesign {
    const char* setUp;   // the set-up window's procedure
    const char* report;  // the report's procedure
    const char* setUpTitle;
    const char* reportTitle;
    // The index is the sort value itself: 0 the date, 1 the bull, 2 the animal code. The radios,
    // the headers below and the orders in runCalfStatusReport must keep this sequence.
    const char* sortTexts[3];               // the radios
    const char* sortHeaders[3][2];          // LOC:HEADER by sort, English / Afrikaans
    // Decides which females are taken, which work fields addRow fills, whether a minimum age is
    // asked for, and whether averages print.
    bool inCalf;
    std::int32_t headerX, headerWidth;      // LOC:HEADER's box
    std::vector<StatusColumn> columns;
};

// Two columns print work fields under another meaning: addRow puts the days since the last service
// into MASS and the inseminator's name into DESCRIPTION.
const CalfStatusDesign kInCalf{
    "PrnCicReport",
    "PrintCicReport",
    "Set Up Certified-in-Calf Report",
    "Animals Certified-in-Calf Report",
    {"Expected Calving date", "Bull animal bred to", "Animal code"},
    {{"Sorted by Expected Calving Date", "Gesorteer op Verwagte kalfdatum"},
     {"Sorted by Last Bull used", "Gesorteer op Laaste bul gebruik"},
     {"Sorted by Animal Code", "Gesorteer op Dierkode"}},
    true,
    1490,
    4500,
    {{"Code", "W50:ANIMALCODE", "@s14", 10, false},
     {"LastCalv", "W50:LASTCALVINGDATE", "@d17", 990, true},
     {"BredDate", "W50:BREEDINGDATE", "@d17", 1604, true},
     {"Date Out", "W50:BREEDINGOUTDATE", "@d17", 2198, true},
     {"Bred#", "W50:BREDNUMBER", "@n_3", 2802, false},
     {"Exp Due", "W50:EXPECTEDCALVINGDATE", "@d17", 3219, true},
     {"ICP", "W50:EXPECTEDICP", "@n6", 3833, true},
     {"Bull Bred to", "W50:BREEDSIRECODE", "@s14", 4354, false},
     {"Days", "W50:MASS", "@n4", 5313, true},
     {"Inseminator", "W50:DESCRIPTION", "@s20", 5677, false}},
};

// Here LASTMASS carries the days since the last calving, shown as "Open". The expected date and
// ICP have no column, as addRow leaves them unfilled for this list.
const CalfStatusDesign kNotInCalf{
    "PrnNotCicReport",
    "PrintNotCicReport",
    "Set Up Not Certified-in-Calf Report",
    "Animals Not Certified-in-Calf Report",
    {"Last Calving date", "Last bull bred to", "Animal code"},
    {{"Sorted by Last Calving Date", "Gesorteer op Laaste kalfdatum"},
     {"Sorted by Last Bull used", "Gesorteer op Laaste bul gebruik"},
     {"Sorted by Animal Code", "Gesorteer op Dierkode"}},
    false,
    1396,
    4542,
    {{"Code", "W50:ANIMALCODE", "@s14", 52, false},
     {"LastCalv", "W50:LASTCALVINGDATE", "@d17", 1135, true},
     {"BredDate", "W50:BREEDINGDATE", "@d17", 1854, true},
     {"Date Out", "W50:BREEDINGOUTDATE", "@d17", 2552, true},
     {"Bred#", "W50:BREDNUMBER", "@n_3", 3188, false},
     {"Bull Bred to", "W50:BREEDSIRECODE", "@s14", 3615, false},
     {"Open", "W50:LASTMASS", "@n4b", 4604, false},
     {"LastBr", "W50:MASS", "@n4b", 5052, false},
     {"Inseminator", "W50:DESCRIPTION", "@s23", 5500, false}},
};

namespace {

using classlib::ControlType;
using classlib::Level;

// Days from `date` to today in the work file's 16-bit field; 0 for no date or one after today.
std::uint16_t daysSince(std::int32_t date, std::int32_t today) {
    // Without this test a date of 0 would leave the whole day number: 80000 cut to 16 bits would
    // print as 14464 days.
    if (date == 0 || date > today) return 0;
    return static_cast<std::uint16_t>(today - date);
}

// The name of the staff member who served the female at her last service.
std::string inseminator(const dict::ZTC10Record& female) {
    // Without a service there is nothing to match, and a cycle with an empty insemination date
    // would otherwise be taken for it.
    if (female.LASTBREDDATE == 0) return {};
    dict::FileAccessClass& cycles = dict::Access::ZTA10();
    const dict::ZTA10Record& cycle = dict::A10();
    // Only the animal number is set in a cleared buffer, so reading starts at the first of this
    // female's cycles. The loop ends at the first cycle of another animal or at the end of the
    // file.
    cycles.ClearBuffer();
    dict::A10().ANIMALNUMBER = female.ANIMALNUMBER;
    cycles.SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
    std::string code;
    // Lactations come in order: the last match is the highest lactation's.
    while (cycles.TryNext() == 0 && cycle.ANIMALNUMBER == female.ANIMALNUMBER)
        if (cycle.INSEMINATIONDATE == female.LASTBREDDATE) code = cycle.INSEMINATORCODE.clipped();
    // No matching cycle, or a last match with a blank code, gives no name; the staff file is then
    // not read at all.
    if (code.empty()) return {};
    dict::Access::ZTS20().ClearBuffer();
    dict::S20().STAFFCODE = code;
    // A code that is not found in the staff file gives an empty name, so the row still prints
    // without an inseminator.
    return shared::fetchBy(dict::Access::ZTS20(), "S20:STAFFCODEKEY") ? dict::S20().NAME.clipped() : std::string();
}

// The set-up window of both lists. Print makes one pass over the animals into the work file,
// starts the report with the chosen sort and closes the window; the report reads nothing of the
// window but that sort value.
class CalfStatusSetUp : public classlib::WindowManager {
  public:
    // The design is kept by reference and must outlive the window; the two designs in use are
    // constants of the program.
    explicit CalfStatusSetUp(const CalfStatusDesign& design)
        : WindowManager(design.setUp, design.setUpTitle), design_(design) {
        StyleKind = 2;
        const int option = window.add(ControlType::Option, "?LOC:WHICHSORT", "Sorted by;");
        window.setUse(option, classlib::UseBinding::of(sort_));
        for (int value = 0; value < 3; ++value) {
            const int radio = window.add(ControlType::Radio, "?LOC:WHICHSORT:" + std::to_string(value + 1),
                                         design.sortTexts[value], option);
            // The controls are numbered from 1 but the values from 0, so the radio
            // "?LOC:WHICHSORT:1" sets sort 0, which is the index used in the design.
            window[radio].value = std::to_string(value);
        }
        // The in-calf list takes females of any age, so it has no entry and its minimumDays_ is
        // not looked at.
        if (!design.inCalf) {
            window.add(ControlType::Prompt, "?LOC:MINIMUMDAYS:Prompt", "&Minimum Days Age .:");
            const int days = window.add(ControlType::Entry, "?LOC:MINIMUMDAYS");
            window.setUse(days, classlib::UseBinding::of(minimumDays_));
            window[days].picture = "@n4";
            window[days].tip = "The minimum age in days";
        }
        print_ = window.add(ControlType::Button, "?Print", "&Print");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setCancelButton(cancel_);
        percent_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        // The bar is bound to percentValue_: printList sets the number and redraws the control,
        // nothing more.
        window.setUse(percent_, classlib::UseBinding::of(percentValue_));
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        // Read for single lookups while a row is built: the bull through the second access to the
        // animals, the cycles and the staff.
        for (int file : {dict::file::ZTC10S, dict::file::ZTA10, dict::file::ZTS20}) dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        // The base class may come back without an opened window; its controls are then left alone.
        if (!Opened) return level;
        // Hidden until printList starts reading and has a progress to show.
        window.hide(percent_);
        window.display();
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == print_) {
            Update();
            printList();
            // One print ends the window, also when no female was found and no report appeared.
            CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        }
        if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    bool wanted(const dict::ZTC10Record& female, std::int32_t today) const {
        // Only the not-in-calf list looks at the class: 100 is still taken, 101 is not.
        if (!design_.inCalf && female.ANIMALCLASS > 100) return false;
        if (female.SEX != 1 || female.FATALMARK != 0) return false;
        if (female.BREEDINGSTATUS != (design_.inCalf ? 1 : 0)) return false;
        // The comparison is strict: with 400 days set, an age of 400 is left out and 401 is taken.
        // The subtraction is done in 64 bits and keeps its sign, so a birth date after today gives
        // a negative age.
        return design_.inCalf || static_cast<std::int64_t>(today) - female.DATEOFBIRTH > minimumDays_;
    }

    // Clears the work file, fills it with one row per wanted female, prints it if it has rows and
    // clears it again. The report depends on the rows still being there, so the second clearing
    // has to stay after it.
    void printList() {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        // Rows left from an earlier run would otherwise be printed among the new ones.
        shared::FCCLEARW50();
        window.unhide(percent_);
        // Taken once, so that all rows count their days to the same date even when the run passes
        // midnight.
        const std::int32_t today = static_cast<std::int32_t>(rt::today());
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
        shared::inWorkFileTransaction([&] {
            long read = 0;
            // A reference to the file's record buffer, not a copy: each TryNext puts the next
            // female into it. Nothing called inside the loop may therefore read through this same
            // access.
            const dict::ZTC10Record& female = dict::C10();
            while (animals.TryNext() == 0) {
                ++read;
                // With 250 animals, the fifth read gives 2 percent. The cap holds the bar at 100
                // if more records are read than were counted, and a count of 0 does not divide.
                const int now = total > 0 ? static_cast<int>(std::min(read * 100 / total, 100L)) : 100;
                // Redraws only when the whole percentage changes, not for every animal.
                if (now != percentValue_) {
                    percentValue_ = now;
                    window.display(percent_);
                }
                // A row that cannot be inserted ends the reading at once, and the false tells the
                // transaction that the filling did not succeed.
                if (wanted(female, today) && !addRow(female, today)) return false;
            }
            return true;
        });
        window.setBusy(false);
        // With no rows there is no report at all, not even an empty page.
        if (dict::Access::ZTW50().Records() > 0) {
            if (design_.inCalf)
                PrintCicReport(static_cast<std::uint8_t>(sort_));
            else
                PrintNotCicReport(static_cast<std::uint8_t>(sort_));
        }
        shared::FCCLEARW50();
    }

    // Builds one work row from the female and the records tied to her. Returns false only when the
    // insert fails; a missing bull or staff member does not stop the row.
    bool addRow(const dict::ZTC10Record& female, std::int32_t today) const {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALCODE = female.ANIMALCODE.view();
        row.ANIMALCODENUMBER = female.ANIMALCODENUMBER;
        // The field that sort 0 orders by. It holds the date that matters to the list, expected
        // calving or last calving, so the report can use one order for both.
        row.EXPECTEDDATE = design_.inCalf ? female.EXPECTEDCALVINGDATE : female.LASTCALVINGDATE;
        row.LASTCALVINGDATE = female.LASTCALVINGDATE;
        row.BREEDINGDATE = female.LASTBREDDATE;
        row.BREEDINGOUTDATE = female.LASTBREDOUTDATE;
        row.BREDNUMBER = female.LASTBREDNUMBER;
        // The bull is also an animal, so he is read through the second access; using the first
        // would overwrite the female being listed and lose the place in the reading. The clearing
        // leaves a blank code when she has no bull number.
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = female.LASTBREDSIRENUMBER;
        if (female.LASTBREDSIRENUMBER != 0) shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
        // The same code goes into two fields: SIRECODE is what the report sorts by, BREEDSIRECODE
        // what it prints.
        row.SIRECODE = dict::C10S().ANIMALCODE.view();
        row.BREEDSIRECODE = dict::C10S().ANIMALCODE.view();
        if (design_.inCalf) {
            row.EXPECTEDCALVINGDATE = female.EXPECTEDCALVINGDATE;
            row.EXPECTEDICP = female.EXPECTEDICP;
        } else {
            // A female that has not calved counts as 0 days open, whatever her calving date says.
            row.LASTMASS = female.LACTATIONNUMBER > 0 ? daysSince(female.LASTCALVINGDATE, today) : 0;
        }
        row.MASS = daysSince(female.LASTBREDDATE, today);
        row.DESCRIPTION = inseminator(female);
        return rows.TryInsert() == 0;
    }

    // Set by the constructor's caller and read throughout the window's life.
    const CalfStatusDesign& design_;
    // The choices offered when the window opens: sort by date, and a minimum age of 400 days.
    int sort_ = 0, minimumDays_ = 400, percentValue_ = 0;
    int print_ = 0, cancel_ = 0, percent_ = 0;
};

// The in-calf list's averages as they grow row by row.
struct Averages {
    // Each average has its own sum and count, because rows with a 0 are left out separately for
    // each of them.
    std::int64_t breeds = 0, breedCount = 0, icp = 0, icpCount = 0, open = 0, openCount = 0;
    Value averageBreeds() const {
        // Rounded to one decimal: 7 breeds over 3 animals give 2.3. Without any counted row the
        // average is 0 instead of a division by zero.
        return Value{breedCount == 0 ? rt::Decimal() : (rt::Decimal(breeds) / rt::Decimal(breedCount)).rounded(1)};
    }
    // Whole days, with the fraction cut off: 761 over 2 gives 380. The days open are worked out
    // the same way.
    Value averageIcp() const { return Value{icpCount == 0 ? std::int64_t{0} : icp / icpCount}; }
    Value averageOpen() const { return Value{openCount == 0 ? std::int64_t{0} : open / openCount}; }
};

struct CalfStatusLayout : ListLayout {
    // The header and the averages are still empty at this point. The closures keep references to
    // the caller's objects and read them when the lines print, so both must outlive the layout.
    CalfStatusLayout(const CalfStatusDesign& design, const shared::ReportFrame*& frame, const std::string& header,
                     const Averages& averages)
        : ListLayout(design.reportTitle, frame) {
        headerLine({value(design.headerX, design.headerWidth, "?LOC:HEADER", "@s64",
                          [&header] { return Value{header}; }, Align::Center)});
        std::vector<ListColumn> headings, cells;
        for (const StatusColumn& column : design.columns) {
            const char kind = column.picture[1];
            // Dates get 600, numbers 400 and texts 900, but a text starting beyond 5000 takes the
            // room up to 7000: the inseminator at 5677 gets 1323.
            const std::int32_t width = kind == 'd' ? 600 : kind != 's' ? 400 : column.x > 5000 ? 7000 - column.x : 900;
            const std::int32_t x = column.x;
            const Align align = column.right ? Align::Right : Align::Left;
            // Found once per column. The closure below keeps the reference and reads the work
            // file's buffer anew for each printed row.
            const storage::FieldDeclaration& field =
                dict::Access::ZTW50().Declaration().fields[static_cast<std::size_t>(shared::fieldIndex(column.field))];
            headings.push_back(label(x, width, column.heading, align));
            cells.push_back(value(x, width, std::string("?") + column.field, column.picture, [&field] {
                const std::string shown = classlib::ViewFile::fieldText(field, dict::Access::ZTW50().Buffer());
                return field.type == storage::FieldType::String ? Value{rt::clip(shown)}
                                                                : Value{rt::takenAsNumber(shown)};
            }, align));
        }
        this->headings(headings);
        report::Total& count = total("Count", report::TotalKind::Count);
        std::vector<std::vector<ListColumn>> closingLines{
            {label(0, 900, "End of Report"), value(900, 300, "?LOC:COUNT", "@n4", [&count] { return count.value(); },
                                                   Align::Right),
             label(1250, 900, "animals listed")}};
        // Only the in-calf report adds to the averages, so only its closing shows them.
        if (design.inCalf) {
            closingLines.push_back({label(21, 1400, "Ave No. of Breeds to Cic .:"),
                                    value(1392, 400, "?LOC:AVERAGEBREEDS", "@n4.1",
                                          [&averages] { return averages.averageBreeds(); }, Align::Right)});
            closingLines.push_back({label(21, 1400, "Ave Expected ICP .:"),
                                    value(1392, 400, "?LOC:AVERAGEICP", "@n4",
                                          [&averages] { return averages.averageIcp(); }, Align::Right)});
            closingLines.push_back({label(21, 1400, "Average days open .:"),
                                    value(1392, 400, "?LOC:AVERAGEDAYSOPEN", "@n4",
                                          [&averages] { return averages.averageOpen(); }, Align::Right)});
        }
        closing(closingLines);
        detail("Detail", {cells});
    }
};

class CalfStatusReport : public shared::ReportFrame {
  public:
    CalfStatusReport(const CalfStatusDesign& design, report::Report& layout, std::string& header, std::uint8_t sort)
        : ReportFrame("vlk3a", design.report, layout), design_(design), header_(header), sort_(sort) {}
    void OpenTitles() override {
        // The sort is held to at most 2, so any higher value gets the animal code header, in line
        // with the order used for it. Language 2 picks the Afrikaans text.
        header_ = design_.sortHeaders[std::min<int>(sort_, 2)][shared::GLO().LANGUAGENO == 2 ? 1 : 0];
    }

  private:
    const CalfStatusDesign& design_;
    // The caller's string, which the layout's header line also refers to; setting it here is what
    // makes the chosen text print.
    std::string& header_;
    std::uint8_t sort_;
};

}  // namespace

void runCalfStatusSetUp(const CalfStatusDesign& design) {
    CalfStatusSetUp window(design);
    window.Run();
}

// Prints the rows that the work file holds and selects nothing itself, so the set-up must have
// filled it before. A sort of 0 means the date, 1 the bull, and any other value the animal code.
void runCalfStatusReport(const CalfStatusDesign& design, std::uint8_t sort) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    // The animals and the settings are needed for the averages only, so the other list does not
    // open them.
    if (design.inCalf)
        for (int file : {dict::file::ZTC10, dict::file::ZTS01}) dict::relate(file).Open();
    {
        // The gestation length of the program settings' first record.
        std::int64_t gestation = 0;
        if (design.inCalf) {
            dict::FileAccessClass& settings = dict::Access::ZTS01();
            settings.ClearBuffer();
            settings.SetOrder(-1);
            // Without a settings record the gestation stays 0, and the days open then equal the
            // expected ICP.
            if (settings.TryNext() == 0) gestation = dict::S01().GESTATIONDAYS;
        }
        // Declared before the layout, which keeps references to them, and so destroyed after it.
        std::string header;
        Averages averages;
        const shared::ReportFrame* frame = nullptr;
        CalfStatusLayout layout(design, frame, header, averages);
        // Positions of the view's fields as listed below; the two must be changed together.
        enum { ExpectedDate, SireCode, Code, Number };
        classlib::RelationManagerView view(
            work, {shared::fieldIndex("W50:EXPECTEDDATE"), shared::fieldIndex("W50:SIRECODE"),
                   shared::fieldIndex("W50:ANIMALCODE"), shared::fieldIndex("W50:ANIMALCODENUMBER")});
        // Orders of the view's own where the work file's key would leave rows of 0 or blank out.
        if (sort == 0)
            view.setOrder({{ExpectedDate, false}, {Code, false}});
        else if (sort == 1)
            view.setOrder({{SireCode, false}});
        else if (shared::SORTBYNUMBER())
            view.setOrder({{Number, false}, {Code, false}});
        else
            view.setOrder({{Code, false}});
        CalfStatusReport manager(design, layout.report, header, sort);
        // The layout was built with this pointer still null; it has to be set before the run
        // starts printing.
        frame = &manager;
        // Runs for each row and only gathers the averages; the printed cells read the work file's
        // buffer themselves.
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&] {
            if (!design.inCalf) return;
            const dict::ZTW50Record& row = dict::W50();
            // A row without a breed number is left out of the count as well as the sum: 2, 0 and 3
            // give 5 over 2, which is 2.5.
            if (row.BREDNUMBER != 0) {
                averages.breeds += row.BREDNUMBER;
                ++averages.breedCount;
            }
            if (row.EXPECTEDICP != 0) {
                averages.icp += row.EXPECTEDICP;
                ++averages.icpCount;
            }
            dict::Access::ZTC10().ClearBuffer();
            // The work row carries no animal number, so the female is found again by her code to
            // learn whether she has calved.
            dict::C10().ANIMALCODE = row.ANIMALCODE.view();
            shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY");
            // Days open only for cows that have calved and have an expected ICP.
            if (dict::C10().LACTATIONNUMBER > 0 && row.EXPECTEDICP != 0) {
                // An expected ICP of 395 with a gestation of 285 days gives 110 days open. The
                // wide signed type lets an ICP shorter than the gestation count as negative
                // instead of wrapping round.
                averages.open += static_cast<std::int64_t>(row.EXPECTEDICP) - gestation;
                ++averages.openCount;
            }
        });
        manager.Run(process);
    }
    // The same condition as at the opening, so that each file opened here is closed once, in
    // reverse order.
    if (design.inCalf)
        for (int file : {dict::file::ZTS01, dict::file::ZTC10}) dict::relate(file).Close();
    work.Close();
}

// The first two open the set-up window, whose Print button leads to the matching one of the last
// two. Those print the work file directly and take the sort value from the caller.
void PrnCicReport() { runCalfStatusSetUp(kInCalf); }
void PrnNotCicReport() { runCalfStatusSetUp(kNotInCalf); }
void PrintCicReport(std::uint8_t sort) { runCalfStatusReport(kInCalf, sort); }
void PrintNotCicReport(std::uint8_t sort) { runCalfStatusReport(kNotInCalf, sort); }

}  // namespace vlk3a
