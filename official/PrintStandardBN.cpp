// PrintStandardBN: the society's standard birth notification, one calf a
// page, over the rows the birth-notification set-up left in the thread's
// ZTW50 (in the order written): the numbered items of the calf, its sire and
// dam, the calving, and the breeder's declaration to the society of the
// calf's breed. The form's wording is the society's and prints as it stands
// in either language.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Number.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;


// Builds the page once, before a row is read. Each field gets a small function that fetches its
// value when the band prints, so the same layout serves every calf, and the fields show whatever
// the W50, CS21 and B10 buffers hold at that moment. The constructor takes a reference to the
// caller's frame pointer, not its value, because the pointer is still null here and is set only
// after the report exists.
struct StandardBNLayout {
    explicit StandardBNLayout(const shared::ReportFrame* const& frame) {
        report.font = {.name = "MS Sans Serif", .size = 10};
        const auto& w = dict::W50();
        report::Band& header = report.pageHeader({500, 500, 7000, 758});
        // The heading takes the society's name from B10, which readCalf fills from the calf's own
        // breed code. It therefore follows the calf and not a fixed society.
        header.field("?B10:BREEDSOCIETYNAME", {0, 0, 7000, 260}, "@s64",
                     [] { return text(dict::B10().BREEDSOCIETYNAME.view()); })
            .withFont({.name = "MS Sans Serif", .size = 12, .style = report::FontBold});
        header.string("Birth Notification / Geboortekennisgewing", {0, 330, 7000, 220}, "?String1")
            .withFont({.name = "MS Sans Serif", .size = 10, .style = report::FontBold});
        header.line({0, 677, 7000, 0});
        report.body = {500, 1302, 7000, 8700};
        report.pageFooter({500, 10000, 7000, 333}).line({0, 100, 7000, 0});

        // The band's height of 8667 nearly fills the body's 8700, so a second calf cannot fit
        // below the first. This is what gives one calf a page; a much shorter band would let two
        // share one.
        report::Band& detail = report.detail("DETAIL", 7000, 8667);
        // The running height of the current item, shared by the two helpers below. item moves it
        // down and value prints at it, so a value call must follow the item call it belongs to.
        // Items added, removed or reordered shift all those after them.
        std::int32_t y = 0;
        int label = 2;
        // One numbered item a line; `gap` adds half a line before it.
        auto item = [&](const char* number, const char* caption, bool gap) {
            // The step comes before printing, so the first item stands at 200. The 28 items, six
            // of them with a gap, end at 22 x 200 + 6 x 300 = 6200, and with a height of 190 the
            // last one reaches 6390. The declaration's rule is fixed at 6417, so one more item
            // would run into it unless the fixed block below is moved too.
            y += gap ? 300 : 200;
            // The counter starts at 2 and is raised before use, so captions are named from
            // ?String3 up to ?String30. That keeps them clear of ?String1 in the header and of
            // ?String60 to ?String66 in the declaration.
            detail.string(caption, {385, y, 2417, 190}, "?String" + std::to_string(++label));
            // An item without an official number passes an empty text, and no number control is
            // made for it; its caption and value still take a line.
            if (*number) detail.string(number, {2885, y, 400, 190});
        };
        auto value = [&](const char* name, std::int32_t width, const char* picture, std::function<Value()> source) {
            detail.field(name, {3344, y, width, 190}, picture, std::move(source));
        };
        item("1", "Document number .:", false);
        detail.string("2321", {3344, y, 600, 190});
        item("2", "Member number .:", false);
        value("?W50:BREEDERNUMBER", 1500, "@s10", [&w] { return text(w.BREEDERNUMBER.view()); });
        item("4", "Breed code .:", false);
        value("?W50:BREEDCODE", 600, "@s3", [&w] { return text(w.BREEDCODE.view()); });
        item("5", "Prefix .:", true);
        value("?W50:PREFIX", 3000, "@s25", [&w] { return text(w.PREFIX.view()); });
        item("6", "Name of animal .:", false);
        value("?W50:NAME", 3600, "@s50", [&w] { return text(w.NAME.view()); });
        item("7", "Date of birth (YYYYMMDD) .:", true);
        value("?W50:BIRTHDATE", 1200, "@d12", [&w] { return whole(w.BIRTHDATE); });
        item("8", "Sex .:", false);
        value("?W50:SEX", 300, "@n1", [&w] { return whole(w.SEX); });
        item("9", "Birth status .:", false);
        // Several values from here on come from W50 columns whose names say something else:
        // ACCOUNTCODE prints as the birth status, GEN2NAME as the sire's name, ANIMALCODE as the
        // sire's identification, CLIENTCODE as the calf's status at birth. Go by the caption, not
        // the column name, when changing what fills these rows.
        value("?W50:ACCOUNTCODE", 800, "@s6", [&w] { return text(w.ACCOUNTCODE.view()); });
        item("10", "Twin with .:", false);
        value("?W50:TWINWITHSEX", 300, "@n2", [&w] { return whole(w.TWINWITHSEX); });
        item("12", "Not for registration .:", false);
        // "1" when the calf is not for registration ("0" or blank), else blank.
        value("?LOC:NOTFORREG", 300, "@s1",
              [&w] { return Value{std::string(rt::takenAsNumber<long>(w.FORREGISTRATION.view()) <= 0 ? "1" : "")}; });
        item("14", "Conceived by .:", false);
        value("?W50:CONCEIVEDBY", 300, "@n1", [&w] { return whole(w.CONCEIVEDBY); });
        item("15", "Identification method .:", false);
        value("?CS21:DESCRIPTION", 3000, "@s25", [] { return text(dict::CS21().DESCRIPTION.view()); });
        item("16", "Herd designation mark .:", true);
        value("?W50:HERDDESIGNATIONMARK", 600, "@s4", [&w] { return text(w.HERDDESIGNATIONMARK.view()); });
        item("17", "Year of birth .:", false);
        // The year is the first four characters of GEN3NAME, so whatever fills that column must
        // put the year at its start. A shorter text prints as it is.
        value("?W50:GEN3NAME", 600, "@s4", [&w] { return text(w.GEN3NAME.view().substr(0, 4)); });
        item("18", "Sequence number .:", false);
        value("?W50:SEQUENCENUMBER", 440, "@n04b", [&w] { return whole(w.SEQUENCENUMBER); });
        // Sits on the same line as the sequence number, directly to its right: that field starts
        // at 3344 and is 440 wide, ending at 3784. Widening the sequence number means moving this
        // one.
        detail.field("?W50:LEFTHERDCODE", {3792, y, 500, 190}, "@s4", [&w] { return text(w.LEFTHERDCODE.view()); });
        item("20", "Name of sire .:", true);
        value("?W50:GEN2NAME", 3600, "@s50", [&w] { return text(w.GEN2NAME.view()); });
        item("21", "Registration number .:", false);
        value("?W50:SIREREGISTRATIONNO", 2400, "@s20", [&w] { return text(w.SIREREGISTRATIONNO.view()); });
        item("22", "Identification of sire .:", false);
        value("?W50:ANIMALCODE", 1800, "@s14", [&w] { return text(w.ANIMALCODE.view()); });
        item("24", "Name of dam .:", true);
        value("?W50:GEN1NAME", 3600, "@s50", [&w] { return text(w.GEN1NAME.view().substr(0, 50)); });
        item("25", "Registration number .:", false);
        value("?W50:DAMREGISTRATIONNO", 1500, "@s12", [&w] { return text(w.DAMREGISTRATIONNO.view()); });
        item("27", "Last inseminated (YYYYMMDD) .:", false);
        value("?W50:CICDATE", 1200, "@d12", [&w] { return whole(w.CICDATE); });
        item("", "Calving number .:", false);
        value("?W50:LACTATIONNUMBER", 300, "@n_2", [&w] { return whole(w.LACTATIONNUMBER); });
        item("28a", "Calf status at birth .:", true);
        value("?W50:CLIENTCODE", 800, "@s6", [&w] { return text(w.CLIENTCODE.view()); });
        item("28b", "Ease of calving .:", false);
        value("?W50:STAFFCODE", 600, "@s4", [&w] { return text(w.STAFFCODE.view()); });
        item("28.5", "Sub-division of herdbook .:", false);
        value("?W50:HERDSUBBOOK", 700, "@s5", [&w] { return text(w.HERDSUBBOOK.view()); });
        item("28.6", "Birth mass .:", false);
        value("?W50:BIRTHMASS", 440, "@n3b", [&w] { return whole(w.BIRTHMASS); });
        item("28.8", "Colour .:", false);
        value("?W50:COLOURCODE", 300, "@s2", [&w] { return text(w.COLOURCODE.view().substr(0, 2)); });
        item("", "Dam mass at calving .:", false);
        value("?W50:LASTMASS", 600, "@n4b", [&w] { return whole(w.LASTMASS); });

        // The breeder's declaration to the society of the calf's breed.
        detail.line({0, 6417, 7000, 0});
        detail.string("I declare that I have bred the animal described here and that the breeding details, perdigree",
                      {0, 6500, 7000, 190}, "?String60");
        detail.string("and identification marks are correct, and that I agree to honour and submit myself to the regulations",
                      {0, 6700, 7000, 190}, "?String61");
        detail.string("of the Stud Book Association and the", {0, 6900, 2600, 190}, "?String62");
        detail.field("?LOC:BREEDNAME", {2650, 6900, 4350, 190}, "@s64",
                     [] { return text(dict::B10().BREEDSOCIETYNAME.view()); });
        detail.string("Name and address of breeder .:", {0, 7200, 2800, 190}, "?String63");
        detail.field("?W50:BREEDERNAME", {2900, 7200, 3600, 190}, "@s40", [&w] { return text(w.BREEDERNAME.view()); });
        detail.field("?W50:ADD1", {2900, 7400, 3600, 190}, "@s40", [&w] { return text(w.ADD1.view()); });
        detail.field("?W50:ADD2", {2900, 7600, 3000, 190}, "@s40", [&w] { return text(w.ADD2.view()); });
        detail.field("?W50:POSTCODE", {6000, 7600, 600, 190}, "@s4", [&w] { return text(w.POSTCODE.view()); });
        detail.string("Date signed .:", {0, 7900, 1400, 190}, "?String64");
        // Reads through the frame pointer at print time. PrintStandardBN must have pointed it at
        // the frame before the run starts.
        detail.field("?LOC:TODAY", {1450, 7900, 1200, 190}, "@d12", [&frame] { return Value{frame->today}; });
        detail.string("Signature .:", {3000, 7900, 1200, 190}, "?String65");
        detail.line({4250, 8080, 2000, 0});
        detail.string("Date received .:", {0, 8300, 1600, 190}, "?String66");
    }
    // Handed by reference to the frame, and its DETAIL band to the process, so the layout has to
    // outlive both.
    report::Report report;
};

class StandardBNFrame : public shared::ReportFrame {
  public:
    // The layout must be complete by now, because the base class receives its report here.
    explicit StandardBNFrame(report::Report& layout) : ReportFrame("vlk3b", "PrintStandardBN", layout) {}
    // Counts the whole ZTW50 table, so the file has to be open before this is asked.
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
};

// The calf, its identification method and its breed's society for the row in the ZTW50 buffer.
void readCalf() {
    // The calf is fetched first because its IDMETHOD and BREEDCODE are the keys of the two lookups
    // that follow. Each buffer is cleared before its key is set; clearing afterwards would wipe
    // the key.
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().ANIMALNUMBER = dict::W50().ANIMALNUMBER;
    shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
    dict::Access::ZKS21().ClearBuffer();
    dict::CS21().IDMETHOD = dict::C10().IDMETHOD.view();
    shared::fetchBy(dict::Access::ZKS21(), "CS21:KEYIDMETHOD");
    dict::Access::ZTB10().ClearBuffer();
    dict::B10().BREEDCODE = dict::C10().BREEDCODE.view();
    shared::fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
}

}  // namespace

// Opens the files, builds layout, view, frame and process in that order, runs the report and
// closes the files in reverse. The inner block makes sure that the view and the process are
// destroyed while their files are still open.
void PrintStandardBN() {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    dict::Relate::ZTB10().Open();
    for (int file : {dict::file::ZTC10, dict::file::ZKS21}) dict::access(file).Open();
    {
        const shared::ReportFrame* framePointer = nullptr;
        StandardBNLayout layout(framePointer);
        // No order is set on this view, unlike the one in PrintStandardMulti, which sorts by herd,
        // breed and code.
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:ANIMALNUMBER")});
        StandardBNFrame frame(layout.report);
        framePointer = &frame;
        // readCalf goes along as the step that fills the related buffers for a row, which the
        // DETAIL fields then read. The band name must match the one given to report.detail, since
        // the result of the lookup is dereferenced.
        shared::DetailProcess process(view, frame, *layout.report.band("DETAIL"), readCalf);
        frame.Run(process);
    }
    for (int file : {dict::file::ZKS21, dict::file::ZTC10}) dict::access(file).Close();
    dict::Relate::ZTB10().Close();
    rows.Close();
}

}  // namespace vlk3b
