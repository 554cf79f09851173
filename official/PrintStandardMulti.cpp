// PrintStandardMulti: the society's standard birth notification with five
// calves side by side on each landscape page (27 numbered items down the
// page, one column per calf), over the rows the birth-notification set-up
// left in the thread's ZTW50, in herd, breed and code order. Each herd
// starts a page of its own under its own breeder in the footer, and a herd
// change right after a full page leaves no empty page. The form's wording is
// the society's and prints as it stands in either language.
#include <array>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

// kItems ties three lists together: the labels, the grid's rows and the values built in
// fillColumn. Adding an item means changing all of them at the same position.
constexpr int kColumns = 5, kItems = 27;
// The widths fill the page band exactly: 2000 + 5 x 1700 = 10500. The heights leave little room:
// 27 x 180 + 60 = 4920, so a body starting at 1100 ends at 6020, and the footer starts at 6150.
// One more item of 180 would overlap it.
constexpr std::int32_t kLabelWidth = 2000, kColumnWidth = 1700, kLine = 180;

// The item numbers and labels of the first column.
constexpr std::array<std::pair<const char*, const char*>, kItems> kLabels = {{
    {"1", "Doc number"},           {"2", "Member number"},      {"4", "Breed code"},
    {"5", "Prefix"},               {"6", "Name of animal"},     {"7", "Date of birth"},
    {"8", "Sex"},                  {"9", "Birth status"},       {"10", "Twin with"},
    {"11", "Blood type lab. no"},  {"12", "Not for registration"}, {"13", "Multi sire"},
    {"14", "Begotten by"},         {"15", "Identification code"}, {"16", "Herd designation mark"},
    {"17", "Year letter"},         {"18", "Sequence number"},   {"20", "Sire name"},
    {"21", "Sire registration no."}, {"22", "Sire ID number"},  {"24", "Dam name"},
    {"25", "Dam registration no."}, {"26", "Dam ID number"},    {"27", "Insemination date"},
    {"28", "Observations at birth"}, {"28.6", "Birth mass"},     {"", "Dam mass at calving"},
}};

using Grid = std::array<std::array<std::string, kItems>, kColumns>;

// A date as the year, two blanks, the month, two blanks, the day.
std::string spacedDate(std::int32_t date) {
    // The picture gives year, month and day as eight digits, so 20240315 becomes "2024  03  15". A
    // result of any other length is passed on unchanged.
    const std::string digits = rt::format(date, "@d12");
    return digits.size() == 8 ? digits.substr(0, 4) + "  " + digits.substr(4, 2) + "  " + digits.substr(6, 2) : digits;
}
// Herd mark, year letter and sequence in plain digits run together.
std::string identification(const dict::ZTC10Record& animal) {
    // The sequence number is not padded: mark "AB", letter "K" and number 7 give "ABK7". With no
    // mark or letter and a number of zero the result is "0", not an empty text.
    return animal.HERDDESIGNATIONMARK.clipped() + animal.YEARLETTER.clipped() + std::to_string(animal.SEQUENCENUMBER);
}
// A code and its description, joined by " - ".
std::string described(std::string_view code, std::string_view description) {
    // The separator is added even when a part is empty, so two empty parts give " - ".
    return rt::clip(code) + " - " + rt::clip(description);
}

// Lays out the fixed grid, the calves' cells and the footer. The grid, society and herd stay with
// PrintStandardMulti; the fields keep references to them and read them at print time, so
// MultiProcess changes a page simply by writing to those variables before it prints.
struct MultiLayout {
    MultiLayout(const Grid& grid, const shared::ReportFrame* const& frame, const std::string& society,
                const dict::ZTH10Record& herd) {
        report.orientation = report::Orientation::Landscape;
        report::Band& header = report.pageHeader({500, 400, 10500, 600});
        header.field("?LOC:BREEDNAME", {0, 0, 10500, 260}, "@s64", [&society] { return Value{society}; })
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold});
        header.string("Birth Notification / Geboortekennisgewing", {0, 320, 10500, 200}, "?String1");
        report.body = {500, 1100, 10500, kItems * kLine + 60};

        // The grid the calves are written into, with the items' numbers and labels.
        report::Band& form = report.form({500, 1100, 10500, kItems * kLine + 60});
        // Each row draws the rule below itself; the rule on top of the grid is added separately
        // after the loop.
        for (int r = 0; r < kItems; ++r) {
            const std::int32_t y = r * kLine;
            form.string(kLabels[r].first, {30, y + 10, 370, 160});
            form.string(kLabels[r].second, {400, y + 10, kLabelWidth - 420, 160}, "?Label" + std::to_string(r + 1));
            form.line({0, y + kLine, 10500, 0});
        }
        form.line({0, 0, 10500, 0});
        // Runs one past the last column to draw the right-hand edge too: six lines, from 2000 to
        // 10500.
        for (int c = 0; c <= kColumns; ++c)
            form.line({kLabelWidth + c * kColumnWidth, 0, 0, kItems * kLine});

        // Has the same origin and size as the form, so cells fall inside the drawn boxes, and it
        // fills the whole body, so each DETAIL printed takes a page. The cell functions copy c and
        // r because the loop variables are gone by the time they run, while the grid is taken by
        // reference to see its later contents.
        report::Band& detail = report.detail("DETAIL", 10500, kItems * kLine + 60);
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kItems; ++r)
                detail.field("?GRID:" + std::to_string(c + 1) + ":" + std::to_string(r + 1),
                             {kLabelWidth + c * kColumnWidth + 40, r * kLine + 10, kColumnWidth - 60, 160}, "@s25",
                             [&grid, c, r] { return Value{grid[c][r]}; });
        // An empty band of no height whose only effect is the page break. MultiProcess prints it
        // between two herds.
        report.detail("HERDBREAK", 10500, 0).pageBreak = true;

        report::Band& footer = report.pageFooter({500, 6150, 10500, 1300});
        footer.string("I declare that I have bred the animal described here and that the breeding details, perdigree",
                      {0, 0, 6800, 180}, "?String2");
        footer.string("and identification marks are correct, and that I agree to honour and submit myself to the regulations",
                      {0, 200, 6800, 180}, "?String3");
        footer.string("of the Stud Book Association and the", {0, 400, 2400, 180}, "?String4");
        footer.field("?LOC:BREEDNAME:FOOTER", {2450, 400, 4350, 180}, "@s64", [&society] { return Value{society}; });
        // The breeder's lines come from the herd variable as it stands when the footer prints,
        // which is why TakeRecord must not load the next herd before the page is closed.
        footer.field("?H10:BREEDERNAME", {7000, 0, 3500, 180}, "@s40", [&herd] { return Value{herd.BREEDERNAME.clipped()}; });
        footer.field("?H10:ADD1", {7000, 200, 3500, 180}, "@s25", [&herd] { return Value{herd.ADD1.clipped()}; });
        footer.field("?LOC:ADD2", {7000, 400, 3500, 180}, "@s25",
                     [&herd] { return Value{herd.ADD2.clipped() + " " + herd.POSTCODE.clipped()}; });
        footer.string("Date signed .:", {0, 800, 1300, 180}, "?String5");
        footer.field("?LOC:TODAY", {1350, 800, 1200, 180}, "@d10", [&frame] { return Value{frame->today}; });
        footer.string("Signature .:", {3000, 800, 1100, 180}, "?String6");
        footer.string("_________________________", {4150, 800, 2500, 180});
    }
    report::Report report;
};

class MultiFrame : public shared::ReportFrame {
  public:
    explicit MultiFrame(report::Report& layout) : ReportFrame("vlk3b", "PrintStandardMulti", layout) {}
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
};

// Gathers the calves five to a page and prints the page when it is full, at
// the last row and before a herd change.
class MultiProcess : public report::ViewProcess {
  public:
    // Counts the rows at construction, so ZTW50 must already be open. The grid, society and herd
    // must be the same variables the layout was built on, or the pages would print without the
    // data gathered here.
    MultiProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Report& layout, Grid& grid,
                 std::string& society, dict::ZTH10Record& herd)
        : ViewProcess(view), manager_(manager), layout_(layout), grid_(grid), society_(society), herd_(herd),
          total_(dict::Access::ZTW50().Records()) {}

    // Takes one row into the next column. With seven calves in one herd, the fifth fills the page
    // and prints it, and the seventh is the last row and prints a page with two columns used. A
    // herd change closes the page earlier.
    int TakeRecord() override {
        ++column_;
        ++read_;
        const dict::ZTW50Record& row = dict::W50();
        const std::string herdCode = row.HERDCODE.clipped();
        // A row without a herd code does not count as a change and stays under the herd before it.
        if (!herdCode.empty() && herdCode != lastHerd_) {
            if (read_ > 1) {
                // The column was already advanced for the new row, so a value above 1 means that
                // calves are waiting. If the new row would be the third, two calves are printed
                // first. After a full page the column goes from 0 to 1, nothing is waiting, and no
                // blank grid is printed.
                if (column_ > 1) printPage();
                column_ = 1;
                // Must come before the herd is read below: the page being closed still needs the
                // old breeder in its footer.
                manager_.Print(*layout_.band("HERDBREAK"));
            }
            readInto(dict::Access::ZTH10(), "H10:HERDCODEKEY", [&] { dict::H10().HERDCODE = herdCode; });
            herd_ = dict::H10();
            lastHerd_ = herdCode;
        }
        // Comes after the herd is loaded, because the calf's member number is taken from herd_.
        fillColumn(row);
        if (column_ >= kColumns || read_ >= total_) {
            printPage();
            column_ = 0;
        }
        return report::LevelBenign;
    }

  private:
    void printPage() {
        manager_.Print(*layout_.band("DETAIL"));
        // Cells are emptied after each page, since a short page or a calf not found leaves columns
        // unwritten and they would otherwise show calves of the page before.
        for (auto& column : grid_) column.fill({});
    }

    // Collects the calf's related records and writes its 27 texts into the current column. Calf,
    // dam and sire are the same kind of record but sit in three separate buffers, so all three can
    // be read together below.
    void fillColumn(const dict::ZTW50Record& row) {
        // A calf no longer on file leaves its column blank.
        if (!readInto(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY", [&] { dict::C10().ANIMALNUMBER = row.ANIMALNUMBER; }))
            return;
        const dict::ZTC10Record& calf = dict::C10();
        // The dam is looked up by her animal code, the sire further down by his animal number.
        readInto(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY", [&] { dict::C10A().ANIMALCODE = calf.DAMCODE.view(); });
        readInto(dict::Access::ZTC15(), "C15:CALVINGNUMBERKEY", [&] { dict::C15().CALVINGNUMBER = row.CALVINGNUMBER; });
        readInto(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY", [&] { dict::C10S().ANIMALNUMBER = calf.SIRENUMBER; });
        readInto(dict::Access::ZTB10(), "B10:BREEDCODEKEY", [&] { dict::B10().BREEDCODE = calf.BREEDCODE.view(); });
        const dict::ZTC15Record& calving = dict::C15();
        // The two code lookups take their keys from the calving record, so they have to follow the
        // read of ZTC15.
        readInto(dict::Access::ZKS07(), "CS07:BIRTHREMARKSKEY", [&] { dict::CS07().BIRTHREMARKS = calving.BIRTHREMARKS.view(); });
        readInto(dict::Access::ZKS09(), "CS09:EASEOFCALVINGKEY",
                 [&] { dict::CS09().EASEOFCALVING = calving.EASEOFCALVING.view(); });
        // Each calf found overwrites the society, so a page with several breeds carries the
        // society of the last calf placed on it.
        society_ = dict::B10().BREEDSOCIETYNAME.clipped();
        const dict::ZTC10Record& dam = dict::C10A();
        const dict::ZTC10Record& sire = dict::C10S();
        // The order must match kLabels, because only the position links a value to its label.
        const std::array<std::string, kItems> items = {
            "2321",
            herd_.BREEDERNUMBER.clipped(),
            dict::B10().OFFICIALBREEDCODE.clipped(),
            calf.PREFIX.clipped(),
            calf.NAME.clipped(),
            spacedDate(calf.DATEOFBIRTH),
            std::to_string(calf.SEX),
            described(calving.EASEOFCALVING.view(), dict::CS09().DESCRIPTION.view()),
            row.TWINWITHSEX != 0 ? std::to_string(row.TWINWITHSEX) : std::string(),
            calf.BLOODTYPINGNUMBER.clipped(),
            row.FORREGISTRATION.view() != "1" ? "1" : "",
            sire.MULTISIREBULL != 0 ? "1" : "",
            std::to_string(calf.CONCEIVEDBY),
            identification(calf),
            calf.HERDDESIGNATIONMARK.clipped(),
            calf.YEARLETTER.clipped(),
            rt::clip(rt::format(calf.SEQUENCENUMBER, "@n04b")) + row.LEFTHERDCODE.clipped(),
            sire.NAME.clipped(),
            sire.REGISTRATIONNUMBER.clipped(),
            identification(sire),
            dam.NAME.clipped(),
            dam.REGISTRATIONNUMBER.clipped(),
            identification(dam),
            row.CICDATE != 0 ? spacedDate(row.CICDATE) : std::string(),
            described(calving.BIRTHREMARKS.view(), dict::CS07().DESCRIPTION.view()),
            std::to_string(calf.BIRTHMASS),
            std::to_string(calving.COWMASS),
        };
        // column_ counts from 1 and the grid from 0. Texts are cut to 25 characters, the same
        // length as the cells' picture.
        for (int r = 0; r < kItems; ++r) grid_[column_ - 1][r] = items[r].substr(0, 25);
    }

    report::ReportManager& manager_;
    report::Report& layout_;
    Grid& grid_;
    std::string& society_;
    dict::ZTH10Record& herd_;
    // Must equal the number of rows the view delivers, since reaching it is what prints the last,
    // partly filled page. A filter on the view would need the same restriction here.
    long total_;
    long read_ = 0;
    // The column of the current row, from 1 to 5; 0 means that the page is empty.
    int column_ = 0;
    // Starts empty, so the first row with a herd code always loads its herd.
    std::string lastHerd_;
};

}  // namespace

// Opens the files, sets up the variables shared by layout and process, runs the report and closes
// the files again.
void PrintStandardMulti() {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    dict::Relate::ZTB10().Open();
    dict::Relate::ZTC10A().Open();
    constexpr int kRead[] = {dict::file::ZTC10, dict::file::ZTC15, dict::file::ZTC10S,
                             dict::file::ZTH10, dict::file::ZKS07, dict::file::ZKS09};
    for (int file : kRead) dict::access(file).Open();
    {
        // Declared ahead of the layout and the process, which both hold references to these
        // variables, so they are also destroyed after them.
        Grid grid;
        std::string society;
        dict::ZTH10Record herd{};
        const shared::ReportFrame* framePointer = nullptr;
        MultiLayout layout(grid, framePointer, society, herd);
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:HERDCODE"), shared::fieldIndex("W50:BREEDCODE"),
                                                  shared::fieldIndex("W50:ANIMALCODE")});
        // The numbers are positions in the view's field list. Herd has to come first: TakeRecord
        // compares a row only with the herd before it, so scattered rows of one herd would each
        // start a new page.
        view.setOrder({{0, false}, {1, false}, {2, false}});
        MultiFrame frame(layout.report);
        // Set before Run, because the footer's date is read through this pointer.
        framePointer = &frame;
        MultiProcess process(view, frame, layout.report, grid, society, herd);
        frame.Run(process);
    }
    for (int file : kRead) dict::access(file).Close();
    dict::Relate::ZTC10A().Close();
    dict::Relate::ZTB10().Close();
    rows.Close();
}

}  // namespace vlk3b
