// PrintPhaseDSummary: the results of the test group in the caller's ZTP50
// buffer, one line per animal (its stored results, and its adaptation,
// start and end weights from its weighings by the test days' sequence), the
// group's averages, and the averages per sire and dam. Everything prints in
// the one record step of the group; the address block comes from the data
// set's settings file. Nothing stored changes.
//
// Animals are told apart by their animal number, so animals whose animal
// record is missing each keep a line of their own (blank code); the lines
// come in animal-code order. 16-bit averages keep the integer part of the
// quotient; efficiency averages keep two decimals, rounded half away from
// zero.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "shared/RecordFetch.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using report::Value;

// One animal's line (the animal queue).
struct AnimalResult {
    // Copied text, not views: the record buffers these come from are overwritten when the next
    // animal is fetched.
    std::string code, breederNumber, sireCode, damCode;
    std::int64_t dateOfBirth = 0;
    // The three weights stay 0 when the animal has no weighing on a day of that kind; the other
    // figures are taken from its stored result.
    std::int64_t birthMass = 0, adaptWeight = 0, startWeight = 0, endWeight = 0, adg = 0, adgIndex = 0, ada = 0,
                 adaIndex = 0, efficiencyIndex = 0, ageDays = 0, corHeight = 0, corLength = 0, actScrotum = 0,
                 corScrotum = 0;
    rt::Decimal efficiency;
};

// Totals and their averages over a set of animals: the integer part of each
// quotient, efficiency to two decimals.
struct Averages {
    // The order must match the list in add(), which fills the totals by position. Count is the
    // number of entries before it, 14, and sizes both arrays. Inside this struct Value means this
    // enum, not report::Value.
    enum Value { BirthMass, Adapt, Start, End, Adg, AdgIndex, Ada, AdaIndex, EfficiencyIndex, Age, Height, Length,
                 ActScrotum, CorScrotum, Count };
    std::int64_t total[Count] = {};
    rt::Decimal efficiencyTotal;
    // The divisor for each average. An animal whose figure is 0 still counts: weights of 300 and 0
    // average to 150.
    std::int64_t animals = 0;

    void add(const AnimalResult& a) {
        const std::int64_t values[Count] = {a.birthMass, a.adaptWeight, a.startWeight, a.endWeight,
                                            a.adg,       a.adgIndex,    a.ada,         a.adaIndex,
                                            a.efficiencyIndex, a.ageDays, a.corHeight, a.corLength,
                                            a.actScrotum, a.corScrotum};
        for (int i = 0; i < Count; ++i) total[i] += values[i];
        efficiencyTotal += a.efficiency;
        ++animals;
    }
    // Integer division, so a total of 1001 over 3 animals gives 333. With no animals it returns 0
    // rather than dividing by zero.
    std::int64_t average(Value v) const { return animals ? total[v] / animals : 0; }
    // Rounding happens once, on the quotient of the full total: 6.50 and 6.51 add to 13.01, halve
    // to 6.505 and come out as 6.51.
    rt::Decimal efficiency() const {
        return animals ? (efficiencyTotal / rt::Decimal(animals)).rounded(2) : rt::Decimal();
    }
};

// Kept per pair, so a sire used on two dams has two of these, each with its own averages.
struct SireResult {
    std::string sireCode, damCode;
    Averages averages;
};

// Builds the bands before any figure exists. The constructor's arguments are references, among
// them the address array, the group totals and two pointers, and the field lambdas look through
// them at print time. SummaryProcess therefore changes what a band shows by repointing animal or
// sire before printing it, and the referenced objects must outlive the layout.
struct SummaryLayout {
    SummaryLayout(const shared::ReportFrame* const& frame, const std::string (&address)[4],
                  const AnimalResult*& animal, const Averages& group, const SireResult*& sire) {
        report.orientation = report::Orientation::Landscape;
        report.body = {500, 1850, 10700, 5550};
        report::Band& header = report.pageHeader({500, 400, 10700, 1400});
        header.string("Phase D Detail Growth Tests", {0, 0, 10700, 260}, "?String1")
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold})
            .aligned(report::Align::Center);
        const char* names[] = {"?LOC:BREEDERNAME", "?LOC:ADD1", "?LOC:ADD2", "?LOC:ADD3"};
        const char* pictures[] = {"@s40", "@s64", "@s40", "@s50"};
        // i is captured by value since the loop variable is gone when the field prints; address is
        // captured by reference since OpenTitles fills it later. The rows fall at 320, 520, 720
        // and 920.
        for (int i = 0; i < 4; ++i)
            header.field(names[i], {0, 320 + 200 * i, 3800, 190}, pictures[i],
                         [&address, i] { return Value{address[i]}; });
        struct Item {
            const char* prompt;
            const char* name;
            const char* picture;
            Value (*value)();
        };
        static const Item test[] = {
            {"Type of test .:", "?P50:TESTPHASE", "@s2", [] { return Value{dict::P50().TESTPHASE.clipped()}; }},
            {"Adaption date .:", "?P50:ADPDATE", "@d17", [] { return Value{std::int64_t{dict::P50().ADPDATE}}; }},
            {"Start .:", "?P50:STRDATE", "@d17", [] { return Value{std::int64_t{dict::P50().STRDATE}}; }},
            {"End .:", "?P50:TERDATE", "@d17", [] { return Value{std::int64_t{dict::P50().TERDATE}}; }},
            {"# of days .:", "?P50:TESTLGTH", "@n6", [] { return Value{std::int64_t{dict::P50().TESTLGTH}}; }},
        };
        for (int i = 0; i < 5; ++i) {
            header.string(test[i].prompt, {4200, 320 + 200 * i, 1300, 190});
            header.field(test[i].name, {5550, 320 + 200 * i, 1100, 190}, test[i].picture, test[i].value);
        }
        header.string("Page .:", {8600, 320, 700, 190});
        header.pageNumber("?REPORTPAGENUMBER", {9350, 320, 500, 190}, "@N3");
        // frame is still null here and is followed only when the stamp prints, after
        // PrintPhaseDSummary has set it.
        header.field("?REPORTDATESTAMP", {8600, 520, 1500, 190}, "@D17", [&frame] { return Value{frame->today}; });
        static constexpr std::pair<const char*, std::int32_t> heads[] = {
            {"Bull code", 10}, {"Member #", 1000}, {"Birth date", 1740}, {"Mass", 2323}, {"Sire", 2688},
            {"Dam", 3656},     {"Adpt", 4625},     {"Start", 4979},      {"End", 5323},  {"ADG", 5677},
            {"Indx", 6177},    {"ADA", 6531},      {"Indx", 6865},       {"Effic", 7198}, {"Indx", 7688},
            {"Age", 8125},     {"Height", 8698},   {"Length", 9094},     {"Scrotum", 9583}};
        // The headings sit at 1380 - 230 = 1150, just above the rule at 1380. There are 19 of them
        // for 20 columns: the single Scrotum heading serves the last two figures.
        for (const auto& [text, x] : heads) header.string(text, {x, 1380 - 230, 600, 190});
        header.line({0, 1380, 10700, 0});

        report::Band& footer = report.pageFooter({500, 7500, 10700, 300});
        footer.line({0, 0, 10700, 0});
        footer.string("*** Height and length corrected. End Scrotum + Corrected", {0, 60, 6000, 190});

        // The animal lines.
        report::Band& calves = report.detail("CALVESDETAIL", 10700, 200);
        const auto number = [&calves](const char* name, std::int32_t x, const char* picture, auto get) {
            calves.field(name, {x, 0, 330, 190}, picture, get).aligned(report::Align::Right);
        };
        calves.field("?AQ:ANIMALCODE", {10, 0, 980, 190}, "@s14", [&animal] { return Value{animal->code}; });
        calves.field("?AQ:BREEDERNUMBER", {1000, 0, 730, 190}, "@s10",
                     [&animal] { return Value{animal->breederNumber}; });
        calves.field("?AQ:DATEOFBIRTH", {1740, 0, 570, 190}, "@d17", [&animal] { return Value{animal->dateOfBirth}; });
        number("?AQ:BIRTHMASS", 2323, "@n4", [&animal] { return Value{animal->birthMass}; });
        calves.field("?AQ:SIRECODE", {2688, 0, 960, 190}, "@s14", [&animal] { return Value{animal->sireCode}; });
        calves.field("?AQ:DAMCODE", {3656, 0, 960, 190}, "@s14", [&animal] { return Value{animal->damCode}; });
        number("?AQ:ADAPTWEIGHT", 4625, "@n_4", [&animal] { return Value{animal->adaptWeight}; });
        number("?AQ:STARTWEIGHT", 4979, "@n_4", [&animal] { return Value{animal->startWeight}; });
        number("?AQ:ENDWEIGHT", 5323, "@n_4", [&animal] { return Value{animal->endWeight}; });
        number("?AQ:ADG", 5677, "@n-7", [&animal] { return Value{animal->adg}; });
        number("?AQ:ADGINDEX", 6177, "@n4", [&animal] { return Value{animal->adgIndex}; });
        number("?AQ:ADA", 6531, "@n4", [&animal] { return Value{animal->ada}; });
        number("?AQ:ADAINDEX", 6865, "@n4", [&animal] { return Value{animal->adaIndex}; });
        number("?AQ:EFFICIENCY", 7198, "@n-7.2", [&animal] { return Value{animal->efficiency}; });
        number("?AQ:EFFICIENCYINDEX", 7688, "@n6", [&animal] { return Value{animal->efficiencyIndex}; });
        number("?AQ:AGEDAYS", 8125, "@n6", [&animal] { return Value{animal->ageDays}; });
        number("?AQ:CORHEIGHT", 8615, "@n6", [&animal] { return Value{animal->corHeight}; });
        number("?AQ:CORLENGTH", 9135, "@n4", [&animal] { return Value{animal->corLength}; });
        number("?AQ:ACTSCROTUM", 9521, "@n4", [&animal] { return Value{animal->actScrotum}; });
        number("?AQ:CORSCROTUM", 9854, "@n4", [&animal] { return Value{animal->corScrotum}; });

        // The group's averages, and the heading of the sire analysis under them.
        report::Band& totals = report.detail("CALVESAVERAGES", 10700, 560);
        totals.line({0, 20, 10700, 0});
        totals.string("Total", {10, 60, 700, 190});
        // Shows how many animals the averages cover, in brackets: 12 animals print as (12).
        totals.field("?LOC:FOOTER", {802, 60, 900, 190}, "@s20", [&group] {
            std::string footer(1, '(');
            footer.append(std::to_string(group.animals)).push_back(')');
            return Value{footer};
        });
        // v is captured by value because the parameter ends with the call, while group is captured
        // by reference so that the average is worked out from the finished totals.
        const auto average = [&totals, &group](const char* name, std::int32_t x, const char* picture,
                                               Averages::Value v) {
            totals.field(name, {x, 60, 330, 190}, picture, [&group, v] { return Value{group.average(v)}; })
                .aligned(report::Align::Right);
        };
        // Only some columns are averaged for the group: birth mass, adaptation weight and the
        // three indexes are left out here, though the sire lines below show them.
        average("?LOC:AVESTARTMASS", 4979, "@n4", Averages::Start);
        average("?LOC:AVEENDMASS", 5323, "@n4", Averages::End);
        average("?LOC:AVEADG", 5677, "@n-7", Averages::Adg);
        average("?LOC:AVEADA", 6531, "@n4", Averages::Ada);
        totals.field("?LOC:AVEEFFICIENCY", {7198, 60, 330, 190}, "@n-7.2", [&group] {
            return Value{group.efficiency()};
        }).aligned(report::Align::Right);
        average("?LOC:AVEAGEDAYS", 8125, "@n6", Averages::Age);
        average("?LOC:AVEHEIGHT", 8615, "@n6", Averages::Height);
        average("?LOC:AVELENGTH", 9135, "@n4", Averages::Length);
        average("?LOC:AVESCROTUM", 9521, "@n4", Averages::ActScrotum);
        average("?LOC:AVECORRSCROTUM", 9854, "@n4", Averages::CorScrotum);
        // Part of the averages band, so the heading appears once, directly before the sire lines,
        // and not at all when the group has no animals.
        totals.string("Sire Analysis", {10, 330, 3000, 220})
            .withFont({.name = "Arial", .size = 10, .style = report::FontBold});

        // One line per sire and dam.
        report::Band& sires = report.detail("SIRESUMMARY", 10700, 200);
        const auto sireAverage = [&sires, &sire](const char* name, std::int32_t x, Averages::Value v) {
            sires.field(name, {x, 0, 330, 190}, "@n4", [&sire, v] { return Value{sire->averages.average(v)}; })
                .aligned(report::Align::Right);
        };
        sireAverage("?SAQ:AVEBM", 2323, Averages::BirthMass);
        sires.field("?SAQ:SIRECODE", {2688, 0, 960, 190}, "@s14", [&sire] { return Value{sire->sireCode}; });
        sires.field("?SAQ:DAMCODE", {3667, 0, 950, 190}, "@s14", [&sire] { return Value{sire->damCode}; });
        sireAverage("?SAQ:AVEADAPT", 4625, Averages::Adapt);
        sireAverage("?SAQ:AVESTART", 4979, Averages::Start);
        sireAverage("?SAQ:AVEEND", 5323, Averages::End);
        sireAverage("?SAQ:AVEADG", 5813, Averages::Adg);
        sireAverage("?SAQ:AVEADGINDEX", 6177, Averages::AdgIndex);
        sireAverage("?SAQ:AVEADA", 6531, Averages::Ada);
        sireAverage("?SAQ:AVEADAINDEX", 6865, Averages::AdaIndex);
        sires.field("?SAQ:AVEEFFICIENCY", {7198, 0, 330, 190}, "@n-7.2", [&sire] {
            return Value{sire->averages.efficiency()};
        }).aligned(report::Align::Right);
        sireAverage("?SAQ:AVEEFFICIENCYINDEX", 7781, Averages::EfficiencyIndex);
        sireAverage("?SAQ:AVEAGE", 8219, Averages::Age);
        sireAverage("?SAQ:AVEHEIGHT", 8708, Averages::Height);
        sireAverage("?SAQ:AVELENGTH", 9135, Averages::Length);
        sireAverage("?SAQ:AVEACTSCROTUM", 9521, Averages::ActScrotum);
        sireAverage("?SAQ:AVECORRSCROTUM", 9854, Averages::CorScrotum);
    }
    report::Report report;
};

class SummaryFrame : public shared::ReportFrame {
  public:
    // The array belongs to PrintPhaseDSummary and is shared with the layout: what OpenTitles
    // stores here is what the header fields print.
    SummaryFrame(report::Report& layout, std::string (&address)[4])
        : ReportFrame("vlk3b", "PrintPhaseDSummary", layout), address_(address) {}
    // Tests the whole file, so a group without weighings is not caught here; TakeRecord then
    // simply prints no lines for it.
    bool NoData() override { return dict::Access::ZTP50().Records() == 0; }
    // The breeder's name and address from [SPECS] of the data set's "Tworx.Ini".
    void OpenTitles() override {
        const std::string file = rt::joinPath(shared::GLO().DATADIR.clipped(), "Tworx.Ini");
        const auto read = [&file](const char* key) { return rt::getIni("SPECS", key, "", file); };
        address_[0] = read("User").substr(0, 40);
        address_[1] = read("ADD1").substr(0, 64);
        address_[2] = read("ADD2").substr(0, 40);
        // PCode and ADD3 share one line; the cut to 50 applies to the joined text, so a longer
        // PCode leaves less room for ADD3.
        address_[3] = (rt::clip(read("PCode")) + " " + read("ADD3")).substr(0, 50);
    }

  private:
    std::string (&address_)[4];
};

// The group's animals with their weights, in animal-code order.
std::vector<AnimalResult> collectAnimals(std::uint32_t group) {
    dict::FileAccessClass& weighings = dict::Access::ZTP52();
    const dict::ZTP52Record& weighing = dict::P52();
    std::map<std::uint32_t, AnimalResult> byNumber;
    // Holds the numbers in the order read, which decides between animals with equal codes in the
    // sort below.
    std::vector<std::uint32_t> firstSeen;
    weighings.ClearBuffer();
    // Set after the clear, which would wipe it; with the rest of the key empty, reading starts at
    // the group's first row.
    dict::P52().TGNUMB = group;
    weighings.SetOrderFromBuffer(shared::keyIndex("P52:KEYTGNUMBANIMALNUMBERWEIGHDATE"));
    // The key puts a group's rows together, so the first row of another group ends the scan.
    // weighing is the live buffer and changes with each TryNext.
    while (weighings.TryNext() == 0 && weighing.TGNUMB == group) {
        // Read for every weighing, as the sequence that classifies the weight is stored on the
        // test day. The clear drops the previous day's fields first.
        dict::Access::ZTP51().ClearBuffer();
        dict::P51().TDNUMB = weighing.TDNUMB;
        shared::fetchBy(dict::Access::ZTP51(), "P51:TDNUMBKEY");
        // Finds the animal's entry or makes an empty one; added is true only for its first row, so
        // the lookups below run once per animal. The reference stays valid as the map grows.
        auto [entry, added] = byNumber.try_emplace(weighing.ANIMALNUMBER);
        AnimalResult& animal = entry->second;
        if (added) {
            firstSeen.push_back(weighing.ANIMALNUMBER);
            dict::Access::ZTP53().ClearBuffer();
            // Results are looked up by group and animal together, since an animal number alone
            // does not say which test is meant.
            dict::P53().TGNUMB = weighing.TGNUMB;
            dict::P53().ANIMALNUMBER = weighing.ANIMALNUMBER;
            shared::fetchBy(dict::Access::ZTP53(), "P53:TGANIMALNUMBKEY");
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = weighing.ANIMALNUMBER;
            shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
            dict::Access::ZTC10S().ClearBuffer();
            // The sire is read into a record of its own, so C10 still holds the animal for the
            // herd lookup and the fields copied below. The animal must be fetched first, as it
            // supplies the sire number and the herd code.
            dict::C10S().ANIMALNUMBER = dict::C10().SIRENUMBER;
            shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            dict::Access::ZTH10().ClearBuffer();
            dict::H10().HERDCODE = dict::C10().HERDCODE.view();
            shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY");
            const dict::ZTP53Record& r = dict::P53();
            animal.code = dict::C10().ANIMALCODE.clipped();
            animal.breederNumber = dict::H10().BREEDERNUMBER.clipped();
            animal.dateOfBirth = dict::C10().DATEOFBIRTH;
            animal.sireCode = dict::C10S().ANIMALCODE.clipped();
            animal.damCode = dict::C10().DAMCODE.clipped();
            animal.birthMass = r.BIRTHMASS;
            animal.adg = r.ADG;
            animal.adgIndex = r.ADGINDEX;
            animal.ada = r.ADA;
            animal.adaIndex = r.ADAINDEX;
            animal.efficiency = r.EFFICIENCY;
            animal.efficiencyIndex = r.EFFICIENCYINDEX;
            animal.ageDays = r.AGEDAYS;
            animal.corHeight = r.CORHEIGHT;
            animal.corLength = r.CORLENGTH;
            animal.actScrotum = r.ACTSCROTUM;
            animal.corScrotum = r.CORSCROTUM;
        }
        // By the test day's sequence: -1 adaptation, 0 start (and end), later days the end.
        const std::int16_t sequence = dict::P51().WEIGHSEQ;
        // Weights of 250, 270, 300 and 340 read in turn on days with sequence -1, 0, 1 and 2 give
        // adaptation 250, start 270 and end 340, because each later row overwrites the end. An
        // animal weighed only on the start day has the same start and end weight.
        if (sequence == -1) {
            animal.adaptWeight = weighing.WEIGHT;
        } else if (sequence == 0) {
            animal.startWeight = weighing.WEIGHT;
            animal.endWeight = weighing.WEIGHT;
        } else {
            animal.endWeight = weighing.WEIGHT;
        }
    }
    std::vector<AnimalResult> animals;
    for (std::uint32_t number : firstSeen) animals.push_back(std::move(byNumber[number]));
    // Stable, so animals with equal codes, such as several blank ones, keep the order in which
    // they were read.
    std::stable_sort(animals.begin(), animals.end(),
                     [](const AnimalResult& a, const AnimalResult& b) { return a.code < b.code; });
    return animals;
}

class SummaryProcess : public report::ViewProcess {
  public:
    SummaryProcess(classlib::ViewSource& view, shared::ReportFrame& frame, report::Report& layout,
                   const AnimalResult*& animal, Averages& group, const SireResult*& sire)
        : ViewProcess(view), frame_(frame), layout_(layout), animal_(animal), group_(group), sire_(sire) {}

    // Runs once, since the view is ranged on one group. The pairs are gathered first, then the
    // animals are printed and totalled, then the averages and sire lines follow; the averages band
    // must wait until the last animal is added.
    int TakeRecord() override {
        const std::vector<AnimalResult> animals = collectAnimals(dict::P50().TGNUMB);
        // Ordered by sire code, then dam code, which is the order the lines print in. Animals with
        // both codes blank share one entry.
        std::map<std::pair<std::string, std::string>, SireResult> sires;
        for (const AnimalResult& a : animals) {
            SireResult& s = sires[{a.sireCode, a.damCode}];
            s.sireCode = a.sireCode;
            s.damCode = a.damCode;
            s.averages.add(a);
        }
        // Emptied in place, because the layout holds a reference to this very object.
        group_ = Averages{};
        for (const AnimalResult& a : animals) {
            // Points into the local vector, which is not changed while lines print, so the address
            // stays good.
            animal_ = &a;
            frame_.Print(*layout_.band("CALVESDETAIL"));
            group_.add(a);
        }
        if (!animals.empty()) frame_.Print(*layout_.band("CALVESAVERAGES"));
        for (const auto& entry : sires) {
            sire_ = &entry.second;
            frame_.Print(*layout_.band("SIRESUMMARY"));
        }
        // animals and sires end with this method while the layout lives on, so the shared pointers
        // are cleared rather than left dangling.
        animal_ = nullptr;
        sire_ = nullptr;
        return report::LevelBenign;
    }

  private:
    shared::ReportFrame& frame_;
    report::Report& layout_;
    const AnimalResult*& animal_;
    Averages& group_;
    const SireResult*& sire_;
};

}  // namespace

void PrintPhaseDSummary() {
    dict::FileRelateClass& groups = dict::Relate::ZTP50();
    groups.Open();
    constexpr int kRead[] = {dict::file::ZTP51, dict::file::ZTP52, dict::file::ZTP53,
                             dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTH10};
    for (int file : kRead) dict::access(file).Open();
    {
        // This pointer and the four variables after it must be declared before the layout, which
        // keeps references to them, so that they are destroyed after it.
        const shared::ReportFrame* framePointer = nullptr;
        std::string address[4];
        const AnimalResult* animal = nullptr;
        const SireResult* sire = nullptr;
        Averages group;
        SummaryLayout layout(framePointer, address, animal, group, sire);
        classlib::RelationManagerView view(groups, {shared::fieldIndex("P50:TGNUMB")});
        view.setOrder({{0, false}});
        // Limits the run to the caller's group; the number is copied into text before the view
        // loads anything into the buffer.
        view.setRange({std::to_string(dict::P50().TGNUMB)});
        SummaryFrame frame(layout.report, address);
        // Set this late because the frame is built from the layout's report and so cannot exist
        // before it; it must be in place before Run.
        framePointer = &frame;
        SummaryProcess process(view, frame, layout.report, animal, group, sire);
        frame.Run(process);
    }
    for (int file : kRead) dict::access(file).Close();
    groups.Close();
}

}  // namespace vlk3b
