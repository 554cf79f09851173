// PrintInspectionBonsmara: the breed society's bilingual inspection form
// "Animals for Inspection / Diere vir Keuring" for the inspection in the
// thread's ZTB21 buffer. Its animals print in code order, each with its
// calf-book number, generation, birth date (ddmmyy), the official weaning,
// 12- and 18-month indices, the growth test's feed-conversion index and
// scrotum, sire and dam, "Yes" under In for a pass and "No" under Out for
// anything else, and the inspector's remark; every page carries the
// breeder's commitment in both languages and the signature and kilometre
// lines. The breeder is the first animal's herd that has a name. An animal,
// sire, dam, herd or phase record not on file leaves its columns blank.
// The layout is bilingual as it stands: only Yes/No and the page number
// follow the user's language. The copies asked go to the preview's print.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/HerdAddress.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk07 {

namespace {

using report::Value;

// The trailing blanks are clipped before the text reaches the page, so record fields passed as
// views print without their padding.
Value text(std::string_view value) { return Value{rt::clip(std::string(value))}; }
Value whole(std::int64_t value) { return Value{value}; }

// The columns below use this width to the last unit: the final one starts at 8370 and is 2330
// wide, which makes 10700. Widening a column means moving those after it and keeping that sum.
constexpr std::int32_t kWidth = 10700;

// The values the form works out per row (and once, for the breeder).
struct FormValues {
    // One instance serves the whole run. The layout's fields hold a reference to it and read it
    // when a band prints, so takeRecord overwrites the row values in place. header and km are set
    // once before the run; name, add1 and add2 stay as they are once a name is found.
    std::string header, km, name, add1, add2, dob, sireCode, damCode, inCode, outCode;
    std::uint16_t twelveMonths = 0, eighteenMonths = 0;
    std::int16_t feed = 0, scrotum = 0;
};

// Position and headings of one column, shared by the heading box and the detail cells so that the
// two stay aligned. A null heading prints nothing on its line.
struct Column {
    std::int32_t x, width;
    const char* top;  // a heading above the English one, or nullptr
    const char* english;
    const char* afrikaans;
};
// These are indices into kColumns, so both lists must keep the same order and length. An entry
// added to one alone would shift the later cells under the wrong headings.
enum ColumnIndex {
    Code, CalfBook, Generation, Born, Wean, TwelveMonths, EighteenMonths, Feed, Scrotum,
    SireCode, SireCalfBook, DamCode, DamCalfBook, In, Out, Remark, Reason
};
constexpr Column kColumns[] = {
    {0, 900, nullptr, "No.", "Nr."},
    {920, 750, nullptr, "Calf book", "Kalfboek"},
    {1690, 280, nullptr, "Gen", nullptr},
    {1990, 450, nullptr, "Born", "Gebore"},
    {2460, 380, nullptr, "Wean", "Speen"},
    {2860, 380, "12m", "ADG", "GDT"},
    {3260, 380, "18m", "ADA", "GDO"},
    {3660, 450, nullptr, "Feed", "Voer"},
    {4130, 500, "Scrotum", "cm", "Skrotum"},
    {4650, 550, nullptr, "No.", "Nr"},
    {5220, 750, nullptr, "Calf book", "Kalfboek"},
    {5990, 550, nullptr, "No.", "Nr"},
    {6560, 750, nullptr, "Calf book", "Kalfboek"},
    {7330, 280, nullptr, "In", nullptr},
    {7630, 300, nullptr, "Out", "Uit"},
    {7950, 400, nullptr, "Inspector's Observations", "Inspekteur se Opmerkings"},
    {8370, 2330, nullptr, nullptr, nullptr},
};

// Builds the bands once, before any row is read. The fields capture references to the frame
// pointer and to the form values and look at them only while printing, so both must outlive the
// layout, and the pointer must be set before the run starts.
struct InspectionFormLayout {
    InspectionFormLayout(const shared::ReportFrame* const& frame, const FormValues& v) {
        report.orientation = report::Orientation::Landscape;
        report.font = {.name = "Arial", .size = 7};
        const report::Font bold{.name = "Arial", .size = 7, .style = report::FontBold};

        report::Band& header = report.pageHeader({500, 400, kWidth, 1900});
        header.field("?LOC:HEADER", {0, 0, 6500, 260}, "@s64", [&v] { return Value{v.header}; })
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold});
        header.string("No. / Nr.", {7000, 0, 700, 200});
        header.field("?B21:INSPECTIONFORMNUMBER", {7750, 0, 700, 200}, "@n_6",
                     [] { return whole(dict::B21().INSPECTIONFORMNUMBER); });
        header.pageNumber("?PAGECOUNT", {9200, 0, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("as at / soos op .:", {7000, 260, 1100, 200});
        header.field("?LOC:TODAY", {8150, 260, 1000, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.string("Name .:", {0, 380, 900, 200});
        header.field("?LOC:NAME", {950, 380, 3500, 200}, "@s40", [&v] { return Value{v.name}; });
        header.string("Member number .:", {5000, 500, 1500, 200});
        header.field("?H10:BREEDERNUMBER", {6550, 500, 1200, 200}, "@s10",
                     [] { return text(dict::H10().BREEDERNUMBER.view()); });
        header.field("?LOC:ADD1", {950, 600, 3500, 200}, "@s40", [&v] { return Value{v.add1}; });
        header.string("Herd Designation Mark .:", {5000, 720, 1500, 200});
        header.field("?H10:HERDDESIGNATIONMARK", {6550, 720, 800, 200}, "@s4",
                     [] { return text(dict::H10().HERDDESIGNATIONMARK.view()); });
        header.field("?LOC:ADD2", {950, 820, 3500, 200}, "@s40", [&v] { return Value{v.add2}; });

        // The box of headings: the groups, then each column English above Afrikaans.
        header.box({0, 1060, kWidth, 840});
        // Centres a heading over the columns first to last and rules a line beneath them. The span
        // runs from the left edge of the first to the right edge of the last: for Wean to Scrotum
        // that is 2460 to 4130 + 500 = 4630, a width of 2170.
        const auto group = [&](const char* heading, int first, int last) {
            const std::int32_t x = kColumns[first].x, right = kColumns[last].x + kColumns[last].width;
            header.string(heading, {x, 1090, right - x, 180}).withFont(bold).aligned(report::Align::Center);
            header.line({x, 1280, right - x, 0});
        };
        group("Animals for Inspection / Diere vir Keuring", Code, Born);
        group("Indices - Indekse", Wean, Scrotum);
        group("Sire - Vaar", SireCode, SireCalfBook);
        group("Dam - Moer", DamCode, DamCalfBook);
        // The remark column is recognised by comparing heading pointers, not text, which works
        // because c refers to the array element itself. Its width of 2750 is 400 for the code, a
        // gap of 20 and 2330 for the reason, reaching the right edge at 10700.
        for (const Column& c : kColumns) {
            // The observations' heading spans the remark's code and reason.
            const std::int32_t width = c.english == kColumns[Remark].english ? 2750 : c.width;
            if (c.top != nullptr) header.string(c.top, {c.x, 1300, width, 180});
            if (c.english != nullptr) header.string(c.english, {c.x, 1480, width, 180});
            if (c.afrikaans != nullptr) header.string(c.afrikaans, {c.x, 1660, width, 180});
        }
        // The body fits between the other two bands: the header ends at 400 + 1900 = 2300, the
        // body runs from 2350 to 5950 and the footer begins at 6000. At 200 a line, 3600 holds 18
        // animals. A change to one band's height has to be carried into the others.
        report.body = {500, 2350, kWidth, 3600};

        report::Band& footer = report.pageFooter({500, 6000, kWidth, 2100});
        footer.line({0, 0, kWidth, 0});
        footer.string("Commitment by Breeder", {0, 50, 3000, 180}).withFont(bold);
        // y carries the running height through both commitments, so a line added to either text
        // pushes everything placed from y further down. Three lines take it from 230 to 740, the
        // second heading stands at 780, its text starts at 960, and after four lines and the gap
        // the signatures stand at 1790. The kilometre block on the right has fixed heights and
        // does not move.
        std::int32_t y = 230;
        for (const char* line :
             {"In the spirit of the Bonsmara breeding policy, I ________________________________________",
              "commit myself not to sell or allienate any rejected Bonsmara bull or any unapproved Bonsmara or "
              "Bonsmaratype",
              "bull or bull calf (except an unweaned calf with its dam) for breeding purposes to any other person."}) {
            footer.string(line, {0, y, 8000, 170});
            y += 170;
        }
        footer.string("Onderneming deur Teler", {0, y + 40, 3000, 180}).withFont(bold);
        y += 220;
        for (const char* line :
             {"Hiermee onderneem ek, ________________________________________ om in die gees",
              "van die Bonsmarateeltbeleid, geen afgekeurde Bonsmarabul of enige ongekeurde Bons-",
              "mara of Bonsmaratipe-bul (uitgesonder 'n ongespeende kalf saam met sy moeder) vir",
              "teeldoeleindes aan enige persoon te verkoop of te vervreem nie."}) {
            footer.string(line, {0, y, 8000, 170});
            y += 170;
        }
        y += 150;
        footer.string("Signature / Handtekening .:", {0, y, 1900, 180});
        footer.line({2000, y + 170, 2800, 0});
        footer.line({5500, y + 170, 2800, 0});
        footer.string("Breeder / Teler", {2000, y + 200, 2800, 180}).aligned(report::Align::Center);
        footer.string("Inspector / Inspekteur", {5500, y + 200, 2800, 180}).aligned(report::Align::Center);
        footer.string("Travelled by Inspector", {8700, 230, 2000, 180});
        footer.string("Gereis deur Inspekteur", {8700, 400, 2000, 180});
        footer.field("?LOC:KM", {8700, 620, 600, 180}, "@s6", [&v] { return Value{v.km}; })
            .aligned(report::Align::Right);
        footer.string("KM", {9350, 620, 300, 180});
        footer.string("_____________________", {8700, 800, 2000, 180});

        report::Band& detail = report.detail("DETAILLINE", kWidth, 200);
        // Places a detail cell by its column index, so position and width come from kColumns
        // alone. The control is returned so that the caller can align it.
        const auto cell = [&detail](ColumnIndex at, const char* name, const char* picture,
                                    std::function<Value()> source) -> report::Control& {
            return detail.field(name, {kColumns[at].x, 0, kColumns[at].width, 180}, picture, std::move(source));
        };
        cell(Code, "?B22:ANIMALCODE", "@s14", [] { return text(dict::B22().ANIMALCODE.view()); });
        cell(CalfBook, "?C10:CALFBOOKNUMBER", "@s12", [] { return text(dict::C10().CALFBOOKNUMBER.view()); });
        cell(Generation, "?C10:GENERATION", "@s3", [] { return text(dict::C10().GENERATION.view()); });
        cell(Born, "?LOC:DOB", "@s6", [&v] { return Value{v.dob}; });
        // This cell reads the ZTP10 buffer itself, so it shows whichever phase record was fetched
        // last before the line prints. takeRecord has to finish its index lookups with the weaning
        // phase.
        cell(Wean, "?P10:OFFICIALINDEX", "@n4b", [] { return whole(dict::P10().OFFICIALINDEX); })
            .aligned(report::Align::Right);
        // The two later indices are kept as copies in the form values, because the ZTP10 buffer
        // holds a single phase at a time. A missing record gives 0, which the picture's "b" shows
        // as blank.
        cell(TwelveMonths, "?LOC:12MADG", "@n4b", [&v] { return whole(v.twelveMonths); })
            .aligned(report::Align::Right);
        cell(EighteenMonths, "?LOC:18MADA", "@n4b", [&v] { return whole(v.eighteenMonths); })
            .aligned(report::Align::Right);
        cell(Feed, "?LOC:FEED", "@n-7b", [&v] { return whole(v.feed); }).aligned(report::Align::Right);
        cell(Scrotum, "?LOC:SCROTUM", "@n-7b", [&v] { return whole(v.scrotum); }).aligned(report::Align::Right);
        cell(SireCode, "?LOC:SIRECODE", "@s8", [&v] { return Value{v.sireCode}; });
        // Both calf-book cells read the alias buffers directly: the sire's is filled by the join,
        // the dam's by the lookup in takeRecord.
        cell(SireCalfBook, "?C10S:CALFBOOKNUMBER", "@s12", [] { return text(dict::C10S().CALFBOOKNUMBER.view()); });
        cell(DamCode, "?LOC:DAMCODE", "@s8", [&v] { return Value{v.damCode}; });
        cell(DamCalfBook, "?C10A:CALFBOOKNUMBER", "@s12", [] { return text(dict::C10A().CALFBOOKNUMBER.view()); });
        cell(In, "?LOC:INCODE", "@s3", [&v] { return Value{v.inCode}; });
        cell(Out, "?LOC:OUTCODE", "@s3", [&v] { return Value{v.outCode}; });
        cell(Remark, "?B22:REJECTIONCODE", "@s5", [] { return text(dict::B22().REJECTIONCODE.view()); });
        // The reason is cut to the 30 characters of its picture. Starting at position 0, substr
        // accepts a shorter or empty text as well.
        cell(Reason, "?B17:REJECTIONREASON", "@s30",
             [] { return text(dict::B17().REJECTIONREASON.view().substr(0, 30)); });
    }
    report::Report report;
};

// "ddmmyy"; blank for no date.
std::string ddmmyy(std::int64_t date) {
    const std::string full = rt::ddmmyyyy(date);
    // Leaves out the two century digits: "24072023" gives "2407" + "23", so "240723". The empty
    // case must be handled first, since substr(6, 2) throws on a string shorter than six
    // characters.
    return full.empty() ? full : full.substr(0, 4) + full.substr(6, 2);
}

// Cuts first and clips afterwards, so blanks that end up at the end of the eight characters are
// dropped too. A shorter code passes through whole.
std::string firstEight(std::string_view code) { return rt::clip(std::string(code.substr(0, 8))); }

// The official index of one performance phase of the row's animal; the
// record found (or the cleared buffer) stays in ZTP10's buffer.
std::uint16_t officialIndex(std::uint32_t animal, std::uint16_t phase) {
    // The buffer is cleared before the key values go in, so a failed fetch cannot leave the
    // previous animal's index to be printed. Each call replaces the record left by the one before.
    dict::Access::ZTP10().ClearBuffer();
    dict::P10().ANIMALNUMBER = animal;
    dict::P10().PHASENUMBER = phase;
    return shared::fetchBy(dict::Access::ZTP10(), "P10:ANIMALNUMBERKEY") ? dict::P10().OFFICIALINDEX : 0;
}

// The row's own values, as each detail line prints.
void takeRecord(FormValues& v) {
    // A reference to the live buffer, not a copy. Neither this record nor the sire's is fetched
    // here; the function relies on the joined view having loaded them for the current row.
    const dict::ZTC10Record& animal = dict::C10();
    // An empty name means that no breeder has been found yet, so the lookup is repeated row by row
    // until a herd yields one. If the first animal's herd is not on file, the second animal's is
    // tried. Once a name is found ZTH10 is left alone, which keeps the member number and
    // designation mark in the page header, read straight from its buffer, in step with the name
    // and address.
    if (v.name.empty()) {
        dict::Access::ZTH10().ClearBuffer();
        dict::H10().HERDCODE = animal.HERDCODE.view();
        shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY");
        v.name = dict::H10().BREEDERNAME.clipped();
        herdAddressLines(dict::H10(), v.add1, v.add2);
    }
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    // The result is stored as text and trimmed before the comparison. Blank, "0" or another value
    // counts as not passed, so exactly one of the two columns is filled for each animal.
    const bool passed = rt::trim(dict::B22().PASSEDINSPECTION.view()) == "1";
    v.inCode = passed ? (afrikaans ? "Ja" : "Yes") : "";
    v.outCode = passed ? "" : (afrikaans ? "Nee" : "No");
    v.dob = ddmmyy(animal.DATEOFBIRTH);

    // The dam is found by her code, whereas the sire is joined by number. The lookup must run for
    // every row, as the dam's calf-book cell prints from this buffer; clearing it first keeps the
    // last row's dam out of a row that has none.
    dict::Access::ZTC10A().ClearBuffer();
    dict::C10A().ANIMALCODE = animal.DAMCODE.view();
    // The code printed comes from the animal's own record, but only when the dam herself is on
    // file; otherwise the cell stays blank.
    v.damCode = shared::fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY") ? firstEight(animal.DAMCODE.view()) : "";

    // Taken from the inspection row and not from the animal record, so the indices and the growth
    // test can still be found when the animal itself is not on file.
    const std::uint32_t number = dict::B22().ANIMALNUMBER;
    // The order of these three calls matters. With the phase-4 call last, the 18-month index would
    // appear under Wean as well.
    v.twelveMonths = officialIndex(number, 3);
    v.eighteenMonths = officialIndex(number, 4);
    officialIndex(number, 2);  // the weaning column prints the phase-2 record left in the buffer

    dict::Access::ZTP53().ClearBuffer();
    dict::P53().ANIMALNUMBER = number;
    // Without a test record both values are set to 0, which prints as blank and also removes the
    // figures of the row before.
    const bool tested = shared::fetchBy(dict::Access::ZTP53(), "P53:ANIMALNUMBERKEY");
    v.feed = tested ? static_cast<std::int16_t>(dict::P53().FEEDCONVIND) : 0;
    v.scrotum = tested ? static_cast<std::int16_t>(dict::P53().CORSCROTUM) : 0;

    // Needs no lookup, since the join has already matched the sire; an unmatched sire gives an
    // empty code.
    v.sireCode = firstEight(dict::C10S().ANIMALCODE.view());
}

// Turns field labels into field indices in the order given. That order matters to the caller,
// which refers to view fields by their position.
std::vector<int> fields(std::initializer_list<const char*> labels) {
    std::vector<int> out;
    for (const char* label : labels) out.push_back(shared::fieldIndex(label));
    return out;
}

}  // namespace

void PrintInspectionBonsmara(std::int16_t copies) {
    // Files are opened before the inner block and closed after it in reverse order, so the view,
    // the joins and the frame are destroyed while their files are still open.
    dict::FileRelateClass& inspections = dict::Relate::ZTB21();
    inspections.SetOpenRelated();
    inspections.Open();
    dict::Relate::ZTB22().Open();
    dict::Relate::ZTC10A().Open();
    for (int file : {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTB17, dict::file::ZTH10,
                     dict::file::ZTP10, dict::file::ZTP53})
        dict::access(file).UseFile();
    {
        FormValues values;
        // Nothing here fetches the inspection: the caller must have its record in the buffer. Its
        // number, form code and kilometres are all taken from there.
        const dict::ZTB21Record& inspection = dict::B21();
        values.header = "Inspection Form / Inspeksievorm " + inspection.INSPECTIONFORMCODE.clipped();
        values.km = std::to_string(inspection.KMTRAVELLED);
        // The layout and the frame need each other: the frame is built on the layout's report,
        // while the layout prints the frame's date. The layout therefore gets a reference to this
        // pointer, null for now and filled in once the frame exists.
        const shared::ReportFrame* framePointer = nullptr;
        InspectionFormLayout layout(framePointer, values);

        // The inspection's rows, then the animal, its sire and the remark (outer joins).
        enum { Animal = 2, Breed, Remark, Sire };
        // The enum values are positions in the joined row. This list supplies 0 to 4, so Animal is
        // 2, Breed 3 and Remark 4; the first join adds the sire's number as 5. Inserting a field
        // here means renumbering the enum, or the joins would link on the wrong values.
        classlib::RelationManagerView rows(dict::Relate::ZTB22(),
                                           fields({"B22:INSPECTIONNUMBER", "B22:ANIMALCODE", "B22:ANIMALNUMBER",
                                                   "B22:BREEDCODE", "B22:REJECTIONCODE"}));
        // Sorts by inspection number and then animal code. The range fixes the first of these to
        // the current inspection, which leaves the animals in code order.
        rows.setOrder({{0, false}, {1, false}});
        rows.setRange({std::to_string(inspection.INSPECTIONNUMBER)});
        classlib::ViewJoin joined(rows);
        // This join has to come first, because the sire's number it adds to the row is what the
        // next one links on.
        joined.addJoin({.file = dict::Access::ZTC10().File(),
                        .key = shared::keyIndex("C10:ANIMALNUMBERKEY"),
                        .link = {{Animal, shared::fieldIndex("C10:ANIMALNUMBER")}},
                        .fields = fields({"C10:SIRENUMBER"})});
        // The sire is read through a second access to the animal file, so his record does not
        // overwrite the animal's. No fields are requested, since later joins need none and the
        // cells read the buffer.
        joined.addJoin({.file = dict::Access::ZTC10S().File(),
                        .key = shared::keyIndex("C10S:ANIMALNUMBERKEY"),
                        .link = {{Sire, shared::fieldIndex("C10S:ANIMALNUMBER")}},
                        .fields = {}});
        // A remark code is looked up together with the row's breed, so both parts of the key are
        // linked.
        joined.addJoin({.file = dict::Access::ZTB17().File(),
                        .key = shared::keyIndex("B17:KEYBREEDCODEREASON"),
                        .link = {{Breed, shared::fieldIndex("B17:BREEDCODE")},
                                 {Remark, shared::fieldIndex("B17:REJECTIONCODE")}},
                        .fields = {}});

        shared::ReportFrame frame("vlk07", "PrintInspectionBonsmara", layout.report);
        // Must be set before Run, as the header fields dereference it when the first page prints.
        framePointer = &frame;
        frame.Copies = copies;
        // The callback works out the values for each row before its line prints. The band is found
        // by name, which must match the one given in the layout.
        shared::DetailProcess process(joined, frame, *layout.report.band("DETAILLINE"),
                                      [&values] { takeRecord(values); });
        frame.Run(process);
    }
    dict::Relate::ZTC10A().Close();
    dict::Relate::ZTB22().Close();
    inspections.Close();
}

}  // namespace vlk07
