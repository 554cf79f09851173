// PrintCowCardsNew: a portrait cow card per row of the thread's work file —
// the cow's particulars and her parents with their names, then the sections
// its five switches ask for: her calvings with each calf's performance
// records, her own performance records, her veterinary treatments, her
// breeding and flushing records of the current lactation, and her trait
// classifications. Nothing calls it yet; a caller fills the work file as the
// cow-card set-up does.
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "cards/CowCard.h"
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/Pickers.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

namespace {

using report::Value;

// These three wrap a plain number, string or double in the Value that a field's callback must
// return. `whole` takes 64 bits, so the smaller integers and the date fields widen into it without
// a cast at each call.
Value whole(std::int64_t n) { return Value{n}; }
Value text(std::string s) { return Value{std::move(s)}; }
Value real(double d) { return Value{d}; }

// One entry of the card's sections, in order of kind, then lactation.
enum Kind { Calf = 1, Performance = 4, Veterinary = 8, Breeding = 10 };
// One shape serves all four kinds, so a single vector can be sorted and walked; only the members
// belonging to `kind` are filled. The records are copies of the file buffers, because later reads
// overwrite those buffers before the entry is printed.
struct Entry {
    Kind kind = Calf;
    // The second sort key. Performance and breeding entries leave it at 0, so they compare equal
    // among themselves and keep the order they were read in.
    std::uint16_t lactation = 0;
    CalfRow calf{};
    dict::ZTP10Record performance{};
    std::string phase{};
    dict::ZTV20Record treatment{};
    dict::ZTA10Record breeding{};
    // The bull's animal code, resolved while the entry is built. It stays empty when the breeding
    // record has sire number 0 or the bull is not found.
    std::string breedSire{};
};
struct Classification {
    std::int32_t date = 0;
    std::string by{};
    std::vector<std::array<std::string, 3>> traits{};  // description, score code, score description
};

// The layout (portrait), in thousandths of an inch.
struct SectionedCard {
    // The frame is built from `report`, so it cannot exist yet when this runs. The constructor
    // therefore takes a reference to the caller's pointer, and the header fields follow it only
    // when they print. The callbacks also capture `this`, so the object must stay where it was
    // built and not be copied or moved.
    explicit SectionedCard(const shared::ReportFrame*& frame);
    report::Report report;
    // Points into the vector that printSections walks and is not owned. The section fields
    // dereference it without a test, so it must be set before any of their detail bands prints.
    const Entry* entry = nullptr;
    // Points at a local record in calfPerformance and is set only around the printing of that
    // record.
    const dict::ZTP10Record* calfPhase = nullptr;
    std::string calfPhaseName, ailment, treatment, flush;
    rt::Decimal calfPercentOfDam;
    std::array<std::string, 4> parentNames;  // paternal sire, paternal dam, maternal sire, maternal dam
    const Classification* classification = nullptr;
    // The trait line now printing: description, score code, score description. printTraits leaves
    // the last one in place, so a blank line needs it cleared first.
    std::array<std::string, 3> trait;
    std::int64_t averageIcp = 0, averageBirthMass = 0;
};

SectionedCard::SectionedCard(const shared::ReportFrame*& frame) {
    constexpr std::int32_t width = 7300;
    report.title = "Cow Card";
    report.font = report::Font{"Arial", 7};
    // The page header starts at 400 and is 650 high, so it ends at 1050, just above the body at
    // 1100. A taller header needs the body moved down by as much.
    report.body = {500, 1100, width, 9900};
    report::Band& header = report.pageHeader({500, 400, width, 650});
    header.string("Cow Card", {0, 0, 3000, 250}).withFont(report::Font{"Arial", 12, report::FontBold});
    header.field("?LOC:USER", {0, 300, 4000, 180}, "@s40", [&frame] { return text(frame->user); });
    header.pageNumber("?PAGECOUNT", {5300, 0, 2000, 180}, "@pPage <<<#p").aligned(report::Align::Right);
    header.string("as at .:", {5300, 300, 800, 180});
    header.field("?LOC:TODAY", {6150, 300, 1100, 180}, "@d17", [&frame] { return whole(frame->today); });
    header.line({0, 600, width, 0});

    // The particulars, each a label and its values, in two columns.
    report::Band& card = report.detail("CARDHEADER", width, 2900);
    // The callbacks read the C10 buffer as it stands when the band prints, not a copy. The cow
    // must therefore still be in it at that moment, which is why other animals are read through
    // C10A in this class.
    const auto& c = dict::C10();
    const auto row = [&card](const char* label, int column, int line,
                             std::vector<std::tuple<const char*, const char*, std::int32_t, std::function<Value()>>> fields) {
        const std::int32_t x = column == 0 ? 0 : 3700, y = line * 200;
        card.string(label, {x, y, 1300, 180});
        std::int32_t fx = x + 1350;
        for (auto& [name, picture, w, value] : fields) {
            // `fields` was passed by value, so the callback can be moved out of it into the band,
            // which keeps it after the constructor has ended.
            card.field(name, {fx, y, w, 180}, picture, std::move(value));
            fx += w + 50;
        }
    };
    row("Cow Code .:", 0, 0, {{"?C10:ANIMALCODE", "@s14", 1100, [&c] { return text(c.ANIMALCODE.clipped()); }}});
    row("Name .:", 0, 1, {{"?C10:NAME", "@s25", 2200, [&c] { return text(c.NAME.clipped()); }}});
    row("Date of birth .:", 0, 2, {{"?C10:DATEOFBIRTH", "@d17", 900, [&c] { return whole(c.DATEOFBIRTH); }}});
    row("Sex .:", 0, 3,
        {{"?C10:SEX", "@n1", 150, [&c] { return whole(c.SEX); }},
         {"?CS03:DESCRIPTION", "@s40", 1900, [] { return text(dict::CS03().DESCRIPTION.clipped()); }}});
    row("Conceived by .:", 0, 4,
        {{"?C10:CONCEIVEDBY", "@n1", 150, [&c] { return whole(c.CONCEIVEDBY); }},
         {"?CS02:DESCRIPTION", "@s40", 1900, [] { return text(dict::CS02().DESCRIPTION.clipped()); }}});
    row("Animal Class .:", 0, 5,
        {{"?C10:REGCLASS", "@n1", 150, [&c] { return whole(c.REGCLASS); }},
         {"?CS05:DESCRIPTION", "@s40", 1900, [] { return text(dict::CS05().DESCRIPTION.clipped()); }}});
    row("Calfbook # .:", 0, 6, {{"?C10:CALFBOOKNUMBER", "@s12", 1100, [&c] { return text(c.CALFBOOKNUMBER.clipped()); }}});
    row("Registration # .:", 0, 7,
        {{"?C10:REGISTRATIONNUMBER", "@s12", 1100,
          [&c] { return text(c.REGISTRATIONNUMBER.clipped().substr(0, 12)); }}});
    row("Breed .:", 1, 0,
        {{"?C10:BREEDCODE", "@s3", 300, [&c] { return text(c.BREEDCODE.clipped()); }},
         {"?B10:BREEDDESCRIPTION", "@s40", 1800, [] { return text(dict::B10().BREEDDESCRIPTION.clipped()); }}});
    row("Colour .:", 1, 1, {{"?C10:COLOURCODE", "@s3", 400, [&c] { return text(c.COLOURCODE.clipped()); }}});
    row("Pattern .:", 1, 2, {{"?C10:PATTERNCODE", "@s2", 400, [&c] { return text(c.PATTERNCODE.clipped()); }}});
    row("F Generation .:", 1, 3, {{"?C10:GENERATION", "@s3", 400, [&c] { return text(c.GENERATION.clipped()); }}});
    row("Inspected by .:", 1, 4, {{"?C10:INSPECTEDBY", "@s25", 2200, [&c] { return text(c.INSPECTEDBY.clipped()); }}});
    row("Inspection remarks .:", 1, 5,
        {{"?B17:REJECTIONREASON", "@s64", 2200, [] { return text(dict::B17().REJECTIONREASON.clipped()); }}});
    card.line({0, 1650, width, 0});
    // `index` is captured by value because the parameter is gone by the time the field prints; the
    // name itself is read from parentNames at that moment.
    const auto name = [&card, this](const char* equate, int index, std::int32_t x, std::int32_t y) {
        card.field(equate, {x, y, 3000, 180}, "@s50", [this, index] { return text(parentNames[static_cast<std::size_t>(index)]); });
    };
    // The four names frame the parents like a small tree: each parent's own sire is printed 200
    // above its line and its dam 200 below. The sire's line is at 1880, so his parents are at 1680
    // and 2080; the dam's line is at 2480, with hers at 2280 and 2680.
    name("?LOC:PATERNALSIRENAME", 0, 2500, 1680);
    card.string("Sire .:", {0, 1880, 900, 180});
    card.field("?C10S:ANIMALCODE", {950, 1880, 1100, 180}, "@s14", [] { return text(dict::C10S().ANIMALCODE.clipped()); });
    card.field("?C10S:NAME", {2100, 1880, 2300, 180}, "@s25", [] { return text(dict::C10S().NAME.clipped()); });
    card.field("?C10S:REGISTRATIONNUMBER", {4500, 1880, 1400, 180}, "@s15",
               [] { return text(dict::C10S().REGISTRATIONNUMBER.clipped()); });
    name("?LOC:PATERNALDAMNAME", 1, 2500, 2080);
    name("?LOC:MATERNALSIRENAME", 2, 2500, 2280);
    card.string("Dam .:", {0, 2480, 900, 180});
    // The dam's code and name come from the cow's own record, while the sire's particulars come
    // from his record in C10S.
    card.field("?C10:DAMCODE", {950, 2480, 1100, 180}, "@s14", [&c] { return text(c.DAMCODE.clipped()); });
    card.field("?C10:DAMNAME", {2100, 2480, 3000, 180}, "@s50", [&c] { return text(c.DAMNAME.clipped()); });
    name("?LOC:MATERNALDAMNAME", 3, 2500, 2680);
    // In spite of its name this band is printed straight after CARDHEADER, ahead of the sections.
    // Its three lines at 50, 250 and 450 fill the 700 height.
    report::Band& last = report.detail("CARDFOOTER", width, 700);
    last.line({0, 0, width, 0});
    const auto pairAt = [&last](const char* label, std::int32_t x, std::int32_t y, const char* equate,
                                const char* picture, std::function<Value()> value) {
        last.string(label, {x, y, 1500, 180});
        last.field(equate, {x + 1550, y, 900, 180}, picture, std::move(value));
    };
    pairAt("Birth mass .:", 0, 50, "?C10:BIRTHMASS", "@n4", [&c] { return whole(c.BIRTHMASS); });
    pairAt("Last mass .:", 3700, 50, "?C10:LASTMASS", "@n4", [&c] { return whole(c.LASTMASS); });
    pairAt("Last Calving date .:", 0, 250, "?C10:LASTCALVINGDATE", "@d17", [&c] { return whole(c.LASTCALVINGDATE); });
    pairAt("Last Breed date .:", 3700, 250, "?C10:LASTBREDDATE", "@d17", [&c] { return whole(c.LASTBREDDATE); });
    pairAt("Last Calving # .:", 0, 450, "?C10:LACTATIONNUMBER", "@n2", [&c] { return whole(c.LACTATIONNUMBER); });
    pairAt("Expected Calving date .:", 3700, 450, "?C10:EXPECTEDCALVINGDATE", "@d17",
           [&c] { return whole(c.EXPECTEDCALVINGDATE); });

    // A section: a heading line of column titles and a detail of fields under them.
    struct Column {
        const char* heading;
        const char* equate;
        const char* picture;
        std::int32_t width;
        std::function<Value()> value;
    };
    // Makes two bands from one column list, so that titles and values share their x positions.
    // Each column starts where the previous one ends and is drawn 20 narrower to leave a gap. A
    // null title drops the bold line, moves the headings up from 230 to 30 and shortens the
    // heading band from 450 to 250.
    const auto section = [this](const char* headerBand, const char* title, const char* detailBand,
                                std::vector<Column> columns) {
        report::Band& head = report.detail(headerBand, width, title ? 450 : 250);
        if (title) head.string(title, {0, 20, 3000, 180}).withFont(report::Font{"Arial", 8, report::FontBold});
        report::Band& detail = report.detail(detailBand, width, 200);
        std::int32_t x = 0;
        for (Column& column : columns) {
            head.string(column.heading, {x, title ? 230 : 30, column.width - 20, 180});
            detail.field(column.equate, {x, 0, column.width - 20, 180}, column.picture, std::move(column.value));
            x += column.width;
        }
    };
    // Fetches the current calf through `entry` on each call, so one set of fields serves every
    // row. The callbacks copy this small lambda, since the local itself ends with the constructor.
    const auto cq = [this]() -> const CalfRow& { return entry->calf; };
    section("CALVINGHEADER", "Calving records", "CALVINGDETAIL",
            {{"Calv#", "?CQ:LACTNUMBER", "@n2", 350, [cq] { return whole(cq().lactation); }},
             {"Date", "?CQ:CALVINGDATE", "@d17b", 750, [cq] { return whole(cq().calvingDate); }},
             {"ICP", "?CQ:INTERCALVINGPERIOD", "@s5", 450, [cq] { return text(cq().interCalvingPeriod); }},
             {"Srv", "?CQ:NUMBEROFSERVES", "@n2b", 300, [cq] { return whole(cq().serves); }},
             {"CS", "?CQ:CONDITIONSCORE", "@n3.1b", 350, [cq] { return real(cq().conditionScore); }},
             {"Mass", "?CQ:COWMASS", "@n4b", 400, [cq] { return whole(cq().cowMass); }},
             {"Cv", "?CQ:CONCEIVEDBY", "@n1b", 250, [cq] { return whole(cq().conceivedBy); }},
             {"Sire Code", "?CQ:SIRECODE", "@s14", 1100, [cq] { return text(cq().sireCode); }},
             {"Calf code", "?CQ:CALFCODE", "@s14", 1100, [cq] { return text(cq().calfCode); }},
             {"BM", "?CQ:BIRTHMASS", "@n3", 350, [cq] { return whole(cq().birthMass); }},
             {"Sx", "?CQ:SEX", "@n1", 250, [cq] { return whole(cq().sex); }},
             // The whole colour code: a code of three is not cut.
             {"Colr", "?CQ:COLOURCODE", "@s3", 400, [cq] { return text(cq().calfColourCode); }},
             {"Pattr", "?CQ:PATTERNCODE", "@s2", 400, [cq] { return text(cq().patternCode); }}});
    // Dereferences calfPhase without a test, so CALFPERFORMANCEDETAIL may be printed only while
    // calfPerformance has it set. The heading band has fixed strings only and does not depend on
    // it.
    const auto cp = [this]() -> const dict::ZTP10Record& { return *calfPhase; };
    section("CALFPERFORMANCEHEADER", nullptr, "CALFPERFORMANCEDETAIL",
            {{"Phase", "?CS40:DESCRIPTION", "@s25", 1600, [this] { return text(calfPhaseName); }},
             {"Weigh date", "?P10:RECORDDATE", "@d17", 750, [cp] { return whole(cp().RECORDDATE); }},
             {"Mass", "?P10:MASS", "@n4", 400, [cp] { return whole(cp().MASS); }},
             {"Age", "?P10:MASSDAYS", "@n4", 400, [cp] { return whole(cp().MASSDAYS); }},
             {"C-Ms", "?P10:CORRECTEDMASS", "@n4", 400, [cp] { return whole(cp().CORRECTEDMASS); }},
             {"Dam", "?P10:DAMMASS", "@n4", 400, [cp] { return whole(cp().DAMMASS); }},
             {"% Dam", "?LOC:CALFPERCDAM", "@n-8.1", 600, [this] { return Value{calfPercentOfDam}; }},
             {"ADG", "?P10:CORRECTEDADG", "@n-6.3", 550, [cp] { return Value{rt::Decimal(cp().CORRECTEDADG)}; }},
             {"ADA", "?P10:CORRECTEDADA", "@n-6.3", 550, [cp] { return Value{rt::Decimal(cp().CORRECTEDADA)}; }},
             {"OffIdx", "?P10:OFFICIALINDEX", "@n4", 450, [cp] { return whole(cp().OFFICIALINDEX); }},
             {"OwnIdx", "?P10:PHASEINDEX", "@n3", 450, [cp] { return whole(cp().PHASEINDEX); }}});
    report::Band& totals = report.detail("CALVINGTOTALS", width, 250);
    totals.line({0, 10, width, 0});
    // The average stands under the ICP column, which starts at 350 + 750 = 1100 after "Calv#" and
    // "Date" and is drawn 450 - 20 = 430 wide. Changing either of those two widths means moving
    // this field as well.
    totals.field("?LOC:AVEICP", {1100, 40, 430, 180}, "@n4", [this] { return whole(averageIcp); });
    totals.field("?LOC:AVEBM", {4650, 40, 330, 180}, "@n4", [this] { return whole(averageBirthMass); });
    const auto pf = [this]() -> const Entry& { return *entry; };
    section("PERFORMANCEHEADER", "Performance records", "PERFORMANCEDETAIL",
            {{"Phase", "?CQ:PHASEDESCRIPTION", "@s25", 1800, [pf] { return text(pf().phase); }},
             {"CorrMass", "?CQ:CORRECTEDMASS", "@n4", 700, [pf] { return whole(pf().performance.CORRECTEDMASS); }},
             {"ADG", "?CQ:CORRECTEDADG", "@n-6.3", 700,
              [pf] { return Value{rt::Decimal(pf().performance.CORRECTEDADG)}; }},
             {"ADA", "?CQ:CORRECTEDADA", "@n-6.3", 700,
              [pf] { return Value{rt::Decimal(pf().performance.CORRECTEDADA)}; }},
             {"Own Idx", "?CQ:PHASEINDEX", "@n4", 600, [pf] { return whole(pf().performance.PHASEINDEX); }},
             {"Off Idx", "?CQ:OFFICIALINDEX", "@n4", 600, [pf] { return whole(pf().performance.OFFICIALINDEX); }}});
    // The two descriptions are not part of the treatment record. printSections looks them up into
    // `ailment` and `treatment` just before each row prints.
    section("VETERINARYHEADER", "Veterinary records", "VETERINARYDETAIL",
            {{"Date", "?CQ:VETERINARYDATE", "@d17", 800, [pf] { return whole(pf().treatment.VETERINARYDATE); }},
             {"Ailment", "?CQ:AILMENTCODE", "@s3", 350, [pf] { return text(pf().treatment.AILMENTCODE.clipped()); }},
             {"", "?V10:AILMENTDESCRIPTION", "@s25", 1800, [this] { return text(ailment); }},
             {"Treatment", "?CQ:TREATMENTCODE", "@s3", 350,
              [pf] { return text(pf().treatment.TREATMENTCODE.clipped()); }},
             {"", "?V11:TREATMENTDESCRIPTION", "@s25", 1800, [this] { return text(treatment); }},
             {"Qty", "?CQ:QTY", "@n13.3", 1000, [pf] { return real(pf().treatment.QTY); }},
             {"Cost", "?CQ:COST", "@n10.2", 900, [pf] { return real(pf().treatment.COST); }}});
    // The column widths add up to 6700 of the 7300 available, so at most 600 is left for another
    // column on this line.
    section("BREEDINGHEADER", "Breeding / Flushing records", "BREEDINGDETAIL",
            {{"Cycle", "?CQ:CYCLEDATE", "@d17", 650, [pf] { return whole(pf().breeding.CYCLEDATE); }},
             {"BreedIn", "?CQ:INSEMINATIONDATE", "@d17b", 650, [pf] { return whole(pf().breeding.INSEMINATIONDATE); }},
             {"BreedOut", "?CQ:BREEDINGOUTDATE", "@d17b", 650, [pf] { return whole(pf().breeding.BREEDINGOUTDATE); }},
             {"No.", "?CQ:BREEDINGNUMBER", "@n3b", 250, [pf] { return whole(pf().breeding.BREEDINGNUMBER); }},
             {"Bred to Bull", "?CQ:BREEDSIRECODE", "@s14", 900, [pf] { return text(pf().breedSire); }},
             {"Tp", "?CQ:TYPEOFCYCLE", "@n1", 200, [pf] { return whole(pf().breeding.TYPEOFCYCLE); }},
             {"Obsv", "?CQ:OBSERVERCODE", "@s4", 350, [pf] { return text(pf().breeding.OBSERVERCODE.clipped()); }},
             {"Insem", "?CQ:INSEMINATORCODE", "@s4", 350,
              [pf] { return text(pf().breeding.INSEMINATORCODE.clipped()); }},
             {"Str", "?CQ:NUMBEROFSTRAWS", "@n3.1b", 300, [pf] { return real(pf().breeding.NUMBEROFSTRAWS); }},
             {"Mass", "?CQ:BREEDCOWMASS", "@n4b", 350, [pf] { return whole(pf().breeding.COWMASS); }},
             {"Cycl", "?CQ:CYCLEDAYS", "@n3b", 300, [pf] { return whole(pf().breeding.CYCLEDAYS); }},
             {"Cic and by whom", "?CQ:CICRESULT", "@s1", 200, [pf] { return text(pf().breeding.CICRESULT.clipped()); }},
             {"", "?CQ:CERTIFIEDBYWHOM", "@s25", 1000,
              [pf] { return text(pf().breeding.CERTIFIEDBYWHOM.clipped()); }},
             {"Flush / Embrios", "?LOC:FLUSHEMBRIOS", "@s1", 250, [this] { return text(flush); }},
             {"", "?CQ:NUMBEROFEMBRYO", "@n4b", 300, [pf] { return whole(pf().breeding.NUMBEROFEMBRYO); }}});
    report::Band& traitsTitle = report.detail("TRAITSTITLEHEADER", width, 450);
    traitsTitle.string("Traits", {0, 20, 3000, 180}).withFont(report::Font{"Arial", 8, report::FontBold});
    traitsTitle.string("Date", {0, 230, 900, 180});
    traitsTitle.string("Classified by", {1000, 230, 3000, 180});
    report::Band& traitsHeader = report.detail("TRAITSHEADER", width, 200);
    // The pointer is tested here, unlike the section fields, so the band shows date 0 and an empty
    // name when no classification is set.
    traitsHeader.field("?THQ:CLASSIFICATIONDATE", {0, 0, 900, 180}, "@d17",
                       [this] { return whole(classification ? classification->date : 0); });
    traitsHeader.field("?THQ:CLASSIFIEDBY", {1000, 0, 3600, 180}, "@s40",
                       [this] { return text(classification ? classification->by : std::string()); });
    report::Band& traits = report.detail("TRAITSDETAIL", width, 200);
    traits.field("?TQ:DESCRIPTION", {300, 0, 3000, 180}, "@s40", [this] { return text(trait[0]); });
    traits.field("?TQ:SCORECODE", {3400, 0, 300, 180}, "@s2", [this] { return text(trait[1]); });
    traits.field("?TQ:SCOREDESCRIPTON", {3800, 0, 3400, 180}, "@s40", [this] { return text(trait[2]); });
    // This band has no height and no content; it is printed only for its pageBreak flag, between
    // one card and the next.
    report.detail("DETAILBREAK", width, 0).pageBreak = true;
}

struct Switches {
    bool calvings, performance, veterinary, breeding, traits;
};

// Turns each work file row into one card. It first gathers all entries and classifications into
// memory and only then prints, so the sections can be sorted and their averages worked out without
// holding a file position. The frame and the layout are held by reference and must outlive it.
class SectionedProcess : public report::ViewProcess {
  public:
    SectionedProcess(classlib::ViewSource& view, shared::ReportFrame& frame, SectionedCard& layout, Switches on)
        : ViewProcess(view), frame_(frame), layout_(layout), on_(on) {}

    int TakeRecord() override {
        const auto& row = dict::W50();
        readCardAnimal(row.ANIMALNUMBER);
        // A copy, so the keys used below stay those of this cow whatever the following reads do to
        // the buffers.
        const dict::ZTC10Record cow = dict::C10();
        lookUp(dict::Access::ZKS03(), [&] { dict::CS03().SEX = cow.SEX; }, "CS03:SEXKEY");
        lookUp(dict::Access::ZKS02(), [&] { dict::CS02().CONCEIVEDBY = cow.CONCEIVEDBY; }, "CS02:CONCEIVEDBYKEY");
        lookUp(dict::Access::ZTB10(), [&] { dict::B10().BREEDCODE = cow.BREEDCODE.view(); }, "B10:BREEDCODEKEY");
        // The reason is keyed on breed and rejection code together, so both parts must be set
        // before the fetch.
        lookUp(dict::Access::ZTB17(), [&] {
            dict::B17().BREEDCODE = cow.BREEDCODE.view();
            dict::B17().REJECTIONCODE = cow.REJECTIONCODE.view();
        }, "B17:KEYBREEDCODEREASON");
        parents(cow);
        // The lactation comes from the work file row, not from the cow's record. It limits the
        // breeding section only; calvings, performance and treatments are not narrowed by it.
        std::vector<Entry> entries = sections(cow, row.LACTATIONNUMBER);
        std::vector<Classification> classifications;
        if (on_.traits) classifications = classificationsOf(cow.ANIMALNUMBER);

        print("CARDHEADER");
        print("CARDFOOTER");
        printSections(entries);
        printTraits(classifications);
        // With no section entries one blank trait line is printed, even if traits were listed
        // above. The trait is cleared first because printTraits leaves its last one there.
        if (entries.empty()) {
            layout_.trait = {};
            print("TRAITSDETAIL");
        }
        // The break is printed only while fewer records are processed than the work file holds, so
        // none follows once the count reaches the total.
        if (recordsProcessed() < frame_.workFileCount) print("DETAILBREAK");
        return report::LevelBenign;
    }

  private:
    // The name must match a band that the SectionedCard constructor made, since the pointer
    // returned is dereferenced at once.
    void print(const char* band) { frame_.Print(*layout_.report.band(band)); }
    // The order matters: clearing after `prime` would wipe the key just set. The result of the
    // fetch is dropped because the card's fields read the file's buffer themselves.
    template <class Prime>
    static void lookUp(dict::FileAccessClass& file, Prime prime, const char* key) {
        file.ClearBuffer();
        prime();
        fetchOrClear(file, key);
    }

    // Expects C10S to hold the cow's sire already. Only the paternal grandsire takes a read,
    // through C10A; the paternal dam's name is stored with the sire and the two maternal names
    // with the cow. A sire number of 0 is not looked up and leaves the name empty.
    void parents(const dict::ZTC10Record& cow) {
        layout_.parentNames = {};
        const auto& sire = dict::C10S();
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALNUMBER = sire.SIRENUMBER;
        if (sire.SIRENUMBER != 0 && fetchOrClear(dict::Access::ZTC10A(), "C10A:ANIMALNUMBERKEY"))
            layout_.parentNames[0] = dict::C10A().PREFIX.clipped() + " " + dict::C10A().NAME.clipped();
        layout_.parentNames[1] = sire.DAMNAME.clipped();
        layout_.parentNames[2] = cow.MATERNALSIRENAME.clipped();
        layout_.parentNames[3] = cow.MATERNALDAMNAME.clipped();
    }

    // The section entries in order of kind, then lactation (equal keys as added).
    std::vector<Entry> sections(const dict::ZTC10Record& cow, std::uint16_t lactation) {
        std::vector<Entry> entries;
        const std::uint32_t number = cow.ANIMALNUMBER;
        if (on_.calvings) {
            CowCard card;
            cardCalves(card, false);
            // The CowCard lives only inside this block, so each calf row is copied into its entry.
            for (const CalfRow& calf : card.calves) entries.push_back({.kind = Calf, .lactation = calf.lactation, .calf = calf});
        }
        if (on_.performance) {
            auto& p = dict::P10();
            eachRecord(dict::Access::ZTP10(), "P10:ANIMALNUMBERKEY", [&] { p.ANIMALNUMBER = number; },
                       [&] { return p.ANIMALNUMBER == number; },
                       [&] {
                           // phaseName must run before the test below, because it sets
                           // phaseFound_. A record whose phase is not in the phase file is left
                           // out of the cow's own section.
                           const std::string phase = phaseName(p.PHASENUMBER);
                           if (!phaseFound_) return;
                           entries.push_back({.kind = Performance, .performance = p, .phase = phase});
                       });
        }
        if (on_.veterinary) {
            auto& v = dict::V20();
            eachRecord(dict::Access::ZTV20(), "V20:ANIMALNUMBERKEY", [&] { v.ANIMALNUMBER = number; },
                       [&] { return v.ANIMALNUMBER == number; },
                       [&] { entries.push_back({.kind = Veterinary, .lactation = v.LACTATIONNUMBER, .treatment = v}); });
        }
        if (on_.breeding) {
            auto& b = dict::A10();
            // Both the primed key and the test include the lactation, so only the cow's breeding
            // records of that one lactation are taken.
            eachRecord(
                dict::Access::ZTA10(), "A10:ANIMALNUMBERKEY",
                [&] {
                    b.ANIMALNUMBER = number;
                    b.LACTNUMBER = lactation;
                },
                [&] { return b.ANIMALNUMBER == number && b.LACTNUMBER == lactation; },
                [&] {
                    const dict::ZTA10Record record = b;
                    Entry entry{.kind = Breeding, .breeding = record};
                    dict::Access::ZTC10A().ClearBuffer();
                    dict::C10A().ANIMALNUMBER = record.SIRENUMBER;
                    if (record.SIRENUMBER != 0 && fetchOrClear(dict::Access::ZTC10A(), "C10A:ANIMALNUMBERKEY"))
                        entry.breedSire = dict::C10A().ANIMALCODE.clipped();
                    entries.push_back(std::move(entry));
                });
        }
        // printSections relies on this grouping to print each heading once. The kinds sort by
        // their enum values: calves, performance, veterinary, breeding. Treatments read with
        // lactations 3, 1, 3 come out as 1, 3, 3, and the two of lactation 3 keep their order
        // because the sort is stable.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.lactation < b.lactation;
        });
        return entries;
    }

    // Returns the description and, as a second result, leaves in phaseFound_ whether the phase
    // exists. The next call overwrites that flag, so a caller must test it at once.
    std::string phaseName(std::uint16_t phase) {
        dict::Access::ZKS40().ClearBuffer();
        dict::CS40().PHASENUMBER = phase;
        phaseFound_ = fetchOrClear(dict::Access::ZKS40(), "CS40:PHASENUMBERKEY");
        return dict::CS40().DESCRIPTION.clipped();
    }

    // Walks the sorted entries and prints a heading whenever the kind changes. Calving totals are
    // printed at the first entry of another kind, or after the loop when calves are the last
    // entries.
    void printSections(const std::vector<Entry>& entries) {
        // 0 is not one of the kinds, so the first entry always gets its heading.
        int previous = 0;
        bool calvingsOpen = false;
        Average icp, birthMass;
        for (const Entry& entry : entries) {
            layout_.entry = &entry;
            if (entry.kind != Calf && calvingsOpen) {
                print("CALVINGTOTALS");
                calvingsOpen = false;
            }
            const bool first = previous != entry.kind;
            previous = entry.kind;
            switch (entry.kind) {
                case Calf: {
                    calvingsOpen = true;
                    const CalfRow& calf = entry.calf;
                    // Only the row that opens a calving counts, so twins do not weigh double, and
                    // the first lactation has no earlier calving to measure from. With twins at
                    // 380 and a later single calf at 400, the values added are 380 and 400,
                    // averaging 390.
                    if (calf.opensCalving && calf.lactation > 1) icp.add(std::atoi(calf.interCalvingPeriod.c_str()));
                    // A mass of 0 is left out so it does not pull the average down: 30, 0 and 40
                    // average 35.
                    if (calf.birthMass != 0) birthMass.add(calf.birthMass);
                    // Both averages are refreshed at each calf, so they are complete when
                    // CALVINGTOTALS prints after the last one.
                    layout_.averageIcp = icp.whole().toMantissaWhole();
                    layout_.averageBirthMass = birthMass.whole().toMantissaWhole();
                    if (first) print("CALVINGHEADER");
                    print("CALVINGDETAIL");
                    // Prints the calf's own records directly beneath its row. This moves the C10A,
                    // P10 and CS40 buffers, which does no harm to the loop because the entries are
                    // copies.
                    calfPerformance(calf.calfCode);
                    break;
                }
                case Performance:
                    if (first) print("PERFORMANCEHEADER");
                    print("PERFORMANCEDETAIL");
                    break;
                case Veterinary:
                    if (first) print("VETERINARYHEADER");
                    layout_.ailment = description(dict::Access::ZTV10(), [&] {
                        dict::V10().AILMENTCODE = entry.treatment.AILMENTCODE.view();
                    }, "V10:AILMENTCODEKEY", [] { return dict::V10().AILMENTDESCRIPTION.clipped(); });
                    layout_.treatment = description(dict::Access::ZTV11(), [&] {
                        dict::V11().TREATMENTCODE = entry.treatment.TREATMENTCODE.view();
                    }, "V11:TREATMENTCODEKEY", [] { return dict::V11().TREATMENTDESCRIPTION.clipped(); });
                    print("VETERINARYDETAIL");
                    break;
                case Breeding:
                    if (first) print("BREEDINGHEADER");
                    // Set for every row, also to empty, so that a mark from the previous row does
                    // not carry over to one of another type.
                    layout_.flush = entry.breeding.TYPEOFCYCLE == 5 ? (shared::GLO().LANGUAGENO == 2 ? "J" : "Y") : "";
                    print("BREEDINGDETAIL");
                    break;
            }
        }
        if (calvingsOpen) print("CALVINGTOTALS");
        // The entries belong to TakeRecord and are gone when it returns, so the pointer must not
        // be kept.
        layout_.entry = nullptr;
    }

    // Like lookUp, but hands back the text, or an empty string when the code is not on file.
    // `read` runs only after a successful fetch.
    template <class Prime, class Read>
    static std::string description(dict::FileAccessClass& file, Prime prime, const char* key, Read read) {
        file.ClearBuffer();
        prime();
        return fetchOrClear(file, key) ? read() : std::string();
    }

    // Every performance record of a calf on file, under a heading of its own.
    void calfPerformance(const std::string& calfCode) {
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = calfCode;
        if (calfCode.empty() || !fetchOrClear(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) return;
        // The calf row gives only a code, while performance records are keyed by animal number, so
        // the calf is read first to get it.
        const std::uint32_t number = dict::C10A().ANIMALNUMBER;
        auto& p = dict::P10();
        bool first = true;
        eachRecord(dict::Access::ZTP10(), "P10:ANIMALNUMBERKEY", [&] { p.ANIMALNUMBER = number; },
                   [&] { return p.ANIMALNUMBER == number; },
                   [&] {
                       const dict::ZTP10Record record = p;
                       layout_.calfPhase = &record;
                       // phaseFound_ is not tested here, so unlike the cow's own section a calf's
                       // record is printed even when its phase is not on file.
                       layout_.calfPhaseName = phaseName(record.PHASENUMBER);
                       layout_.calfPercentOfDam = percent(record.CORRECTEDMASS, record.DAMMASS);
                       // The heading waits for the first record, so a calf without any gets none.
                       if (first) print("CALFPERFORMANCEHEADER");
                       first = false;
                       print("CALFPERFORMANCEDETAIL");
                       // `record` ends with this callback, so the pointer to it is cleared before
                       // that.
                       layout_.calfPhase = nullptr;
                   });
    }

    // Works in two passes: all the animal's classifications are read first, and only then the
    // traits of each one. The scan of C40 is thus finished before the other files are read.
    static std::vector<Classification> classificationsOf(std::uint32_t number) {
        // The classification number is kept beside the data because the second pass needs it as a
        // key, while the card does not print it.
        std::vector<std::pair<std::uint32_t, Classification>> read;
        auto& c40 = dict::C40();
        eachRecord(dict::Access::ZTC40(), "C40:ANIMALNUMBERKEY", [&] { c40.ANIMALNUMBER = number; },
                   [&] { return c40.ANIMALNUMBER == number; },
                   [&] { read.push_back({c40.CLASSIFICATIONNUMBER, {c40.CLASSIFICATIONDATE, c40.CLASSIFIEDBY.clipped(), {}}}); });
        std::vector<Classification> out;
        for (auto& [classificationNumber, classification] : read) {
            auto& c41 = dict::C41();
            eachRecord(dict::Access::ZTC41(), "C41:KEYCLASSIFICATIONTRAITSCORE",
                       [&] { c41.CLASSIFICATIONNUMBER = classificationNumber; },
                       [&] { return c41.CLASSIFICATIONNUMBER == classificationNumber; },
                       [&] {
                           dict::Access::ZTT10().ClearBuffer();
                           dict::T10().TRAITCODE = c41.TRAITCODE.view();
                           // A trait that is not in the trait file is skipped. The return leaves
                           // only this callback, so the scan goes on with the next trait.
                           if (!fetchOrClear(dict::Access::ZTT10(), "T10:KEYTRAITCODE")) return;
                           // The score code and its description start empty and stay so when T11
                           // has no match for this trait and score; the trait's line is still
                           // printed.
                           std::array<std::string, 3> trait{dict::T10().DESCRIPTION.clipped(), "", ""};
                           dict::Access::ZTT11().ClearBuffer();
                           dict::T11().TRAITCODE = c41.TRAITCODE.view();
                           dict::T11().SCORECODE = c41.SCORECODE.view();
                           if (fetchOrClear(dict::Access::ZTT11(), "T11:KEYTRAITSCORE")) {
                               trait[1] = dict::T11().SCORECODE.clipped();
                               trait[2] = dict::T11().DESCRIPTON.clipped();
                           }
                           classification.traits.push_back(std::move(trait));
                       });
            // A classification without traits is kept too, since printTraits can still show its
            // date and classifier.
            out.push_back(std::move(classification));
        }
        return out;
    }

    // A classification's heading depends on whether any of them has traits, not on its own. With
    // two classifications and traits only on the second, both headings print, the first with no
    // lines under it. When none has traits, only the section title appears.
    void printTraits(const std::vector<Classification>& classifications) {
        bool any = false;
        for (const Classification& c : classifications) any = any || !c.traits.empty();
        for (const Classification& c : classifications) {
            // The first element is recognised by its address, which works only because the loop
            // variable is a reference into the vector.
            if (&c == &classifications.front()) print("TRAITSTITLEHEADER");
            layout_.classification = &c;
            if (any) print("TRAITSHEADER");
            for (const auto& trait : c.traits) {
                layout_.trait = trait;
                print("TRAITSDETAIL");
            }
        }
        layout_.classification = nullptr;
    }

    shared::ReportFrame& frame_;
    SectionedCard& layout_;
    Switches on_;
    bool phaseFound_ = false;
};

}  // namespace

// Any non-zero switch turns its section on. The layout, the frame and the process refer to one
// another, so they are built in that order and all live here until the run returns.
void PrintCowCardsNew(std::uint8_t calvings, std::uint8_t performance, std::uint8_t veterinary,
                      std::uint8_t breeding, std::uint8_t traits) {
    // Declared before the layout because the header fields keep referring to this variable. It
    // stays null until the frame exists, so nothing may print before it is set.
    const shared::ReportFrame* framePointer = nullptr;
    SectionedCard layout(framePointer);
    // Includes every file SectionedProcess reads through dict::Access, so the list must be kept in
    // step when a look-up is added there.
    constexpr int kFiles[] = {dict::file::ZTC10,  dict::file::ZTC10S, dict::file::ZTC10A, dict::file::ZTH10,
                              dict::file::ZKS05,  dict::file::ZKS02,  dict::file::ZKS03,  dict::file::ZTB10,
                              dict::file::ZTB17,  dict::file::ZTC15,  dict::file::ZTC16,  dict::file::ZTP10,
                              dict::file::ZKS40,  dict::file::ZTV20,  dict::file::ZTV10,  dict::file::ZTV11,
                              dict::file::ZTA10,  dict::file::ZTC40,  dict::file::ZTC41,  dict::file::ZTT10,
                              dict::file::ZTT11,  dict::file::ZTF055, dict::file::ZTC10MD};
    shared::ReportFrame frame("vlk3a", "PrintCowCardsNew", layout.report);
    // Must come before the run starts, as the page header reads the user and the date through this
    // pointer.
    framePointer = &frame;
    const Switches on{calvings != 0, performance != 0, veterinary != 0, breeding != 0, traits != 0};
    // The lambda captures by reference, so the process it makes works on the layout and frame of
    // this function and must not outlive the call.
    runOverWorkFile(frame, kFiles, [&](classlib::ViewSource& view) {
        return std::make_unique<SectionedProcess>(view, frame, layout, on);
    });
}

}  // namespace vlk3a
