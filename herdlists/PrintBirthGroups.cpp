// PrintBirthGroups: the birth-group list over the rows its set-up window left
// in the thread's work file, by group (and index group) and animal code: per
// group a header, one line per animal with its phase masses, sire, dam,
// the lactation and dam's mass of its birth calving and its gain; after each
// group (and each index group, when asked) the averages of the non-zero
// masses, the pooled gain (the gain of the summed masses over the summed
// days, not a mean of the animals' gains) and the animals counted by sex and
// age; "End of Report" with the number of animals at the end.
//
// The group bands are the report's own, printed as the rows change, so every
// group gets one header and one totals band whatever its size.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ListLayout.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::label;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

// The sums and counts behind one set of averages (a birth group or an index group).
struct Averages {
    // Measures comes last so that it equals the number of real measures; it sizes both arrays and
    // bounds the loop in add().
    enum { BirthMass, DamMass, PreWean, Wean, Months12, Months18, Measures };
    std::int64_t sum[Measures] = {}, count[Measures] = {};
    // These three feed gain(): birth masses, latest masses and days, summed over the rows that
    // carry a gain of their own.
    std::int64_t birthSum = 0, lastSum = 0, daysSum = 0;
    std::int64_t animals = 0, gains = 0;

    // Called twice per row by TakeRecord, once for the group and once for the index group, after
    // the row's line has printed.
    void add(const dict::ZTW50Record& row) {
        // The order here must follow the enum, since the loop below uses the position as the
        // measure.
        const std::int64_t values[Measures] = {row.BIRTHMASS, row.MASS, row.PREWEAN, row.WEANMASS, row.MASS12M,
                                               row.MASS18M};
        // A zero mass means not weighed: it enters neither sum nor count, so it cannot pull an
        // average down.
        for (int i = 0; i < Measures; ++i)
            if (values[i] != 0) {
                sum[i] += values[i];
                ++count[i];
            }
        ++animals;
        // SHOULDERHEIGHT carries the animal's gain here (Detail prints it under ADG). A row
        // without one still counts as an animal and in the averages above, but stays out of the
        // pooled gain.
        if (row.SHOULDERHEIGHT == 0) return;
        birthSum += row.BIRTHMASS;
        // Latest weighing first, and the first non-zero one wins: with no 18-month mass, 310 at 12
        // months and 210 at weaning, 310 is added.
        for (std::int64_t last : {row.MASS18M, row.MASS12M, row.WEANMASS, row.PREWEAN})
            if (last != 0) {
                lastSum += last;
                break;
            }
        // CICDATE is used as a number of days, the divisor of the pooled gain, not as a date.
        daysSum += row.CICDATE;
        ++gains;
    }
    // The average of a measure over its non-zero values, cut to a whole number.
    Value average(int measure) const {
        // Birth masses 35, 0 and 38 give 73 / 2 = 36. With nothing weighed the result is 0, which
        // also avoids dividing by zero.
        return Value{count[measure] == 0 ? std::int64_t{0} : sum[measure] / count[measure]};
    }
    // The pooled gain to `places` decimals.
    Value gain(int places) const {
        if (daysSum == 0) return Value{rt::Decimal()};
        // Two animals going from 35 to 235 in 200 days and from 40 to 340 in 400 days give (575 -
        // 75) / 600 = 0.833, where the mean of their gains would be 0.875.
        return Value{((rt::Decimal(lastSum) - rt::Decimal(birthSum)) / rt::Decimal(daysSum)).rounded(places)};
    }
};

// Kept per birth group only; the index group band prints no split by sex and age.
struct Counts {
    std::int64_t cows = 0, heifers = 0, sires = 0, bullCalves = 0;
};

// What the report works out as it goes and its bands print.
struct BirthGroupsValues {
    // The layout's fields hold references into this object, so TakeRecord resets its members by
    // assignment and the object has to outlive the layout.
    Averages group, indexGroup;
    Counts counts;
    std::int64_t grandCount = 0;
    std::string calvedTo, indexFooter;
};

struct BirthGroupsLayout : ListLayout {
    BirthGroupsLayout(const shared::ReportFrame*& frame, const BirthGroupsValues& values)
        : ListLayout("List of Birth Groups / Calving Seasons", frame) {
        // The field lambdas capture these local references, which bind to the members of values
        // themselves, so they stay valid after the constructor returns and read whatever is
        // current when a band prints.
        const Averages& group = values.group;
        const Averages& indexGroup = values.indexGroup;
        const Counts& counts = values.counts;
        const std::int64_t& grandCount = values.grandCount;
        const std::string& calvedTo = values.calvedTo;
        const std::string& indexFooter = values.indexFooter;
        const dict::ZTW50Record& row = dict::W50();
        // number and text return lambdas that refer to the field passed in. Pass members of the
        // long-lived record buffer, not temporaries, which would be gone by print time.
        auto number = [](const auto& field) { return [&field] { return Value{static_cast<std::int64_t>(field)}; }; };
        auto text = [](const auto& field) { return [&field] { return Value{field.clipped()}; }; };
        headingRows({{label(42, 350, "Code"), label(427, 2000, "Description"), label(2833, 800, "Start Date"),
                   label(3646, 800, "End Date")},
                  {label(167, 800, "Calf"), label(1042, 700, "Date of Birth"), label(1781, 200, "Sx"),
                   label(2031, 250, "Brt"), label(2323, 250, "PrW"), label(2656, 250, "Wn"),
                   label(2958, 300, "12m"), label(3302, 300, "18m"), label(3625, 300, "Last"),
                   label(3938, 900, "Sire"), label(4927, 900, "Dam"), label(5875, 350, "Calf#"),
                   label(6281, 350, "Dam"), label(6677, 320, "ADG")}});
        closing({{label(0, 900, "End of Report"),
                  value(900, 450, "?LOC:GRANDCOUNT", "@n6", [&grandCount] { return Value{grandCount}; }, Align::Right),
                  label(1400, 900, "animals listed")}});
        detail("GroupHeader", {{value(21, 350, "?W50:GROUPCODE", "@s3", text(row.GROUPCODE)),
                                value(406, 2350, "?W50:DESCRIPTION", "@s50", text(row.DESCRIPTION)),
                                value(2813, 800, "?W50:BREEDINGDATE", "@d17", number(row.BREEDINGDATE)),
                                value(3688, 800, "?W50:BREEDINGOUTDATE", "@d17", number(row.BREEDINGOUTDATE))}});
        detail("Detail",
               {{value(135, 1000, "?W50:ANIMALCODE", "@s14", text(row.ANIMALCODE)),
                 value(1177, 600, "?W50:BIRTHDATE", "@d17", number(row.BIRTHDATE)),
                 value(1781, 150, "?W50:SEX", "@n1", number(row.SEX)),
                 value(2031, 250, "?W50:BIRTHMASS", "@n3", number(row.BIRTHMASS), Align::Right),
                 value(2292, 250, "?W50:PREWEAN", "@n3", number(row.PREWEAN), Align::Right),
                 value(2583, 250, "?W50:WEANMASS", "@n3", number(row.WEANMASS), Align::Right),
                 value(2865, 300, "?W50:MASS12M", "@n4", number(row.MASS12M), Align::Right),
                 value(3208, 300, "?W50:MASS18M", "@n4", number(row.MASS18M), Align::Right),
                 value(3542, 300, "?W50:LASTMASS", "@n4", number(row.LASTMASS), Align::Right),
                 value(3938, 950, "?LOC:CALVEDTO", "@s14", [&calvedTo] { return Value{calvedTo}; }),
                 value(4927, 950, "?W50:DAMCODE", "@s14", text(row.DAMCODE)),
                 value(5896, 250, "?W50:CALVINGNUMBER", "@n3", number(row.CALVINGNUMBER), Align::Right),
                 value(6198, 300, "?W50:MASS", "@n4", number(row.MASS), Align::Right),
                 value(6542, 450, "?W50:SHOULDERHEIGHT", "@n-6.3",
                       [&row] { return Value{static_cast<double>(row.SHOULDERHEIGHT)}; }, Align::Right)}});
        // Has to run before the band is looked up below, because it creates the band. The gain is
        // rounded to four places here and to three for the birth group.
        averagesBand("IndexGroupTotals", indexGroup, "@n-7.3", 4, 6479, "?LOC:IGAVE");
        report::Band& indexEnd = *report.band("IndexGroupTotals");
        // The height averagesBand left is where the second line starts; the band is then stretched
        // to take that line and the rule under it.
        const std::int32_t y = indexEnd.rect.height;
        indexEnd.field("?LOC:INDEXGROUPFOOTER", {500, y, 1800, kLine}, "@s25", [&indexFooter] { return Value{indexFooter}; });
        indexEnd.field("?LOC:INDEXGROUPCOUNT", {2300, y, 300, kLine}, "@n4",
                       [&indexGroup] { return Value{indexGroup.animals}; }).aligned(Align::Right);
        indexEnd.string("animals listed", {2650, y, 900, kLine});
        indexEnd.line({500, y + kLine + 20, kWidth - 500, 0});
        indexEnd.rect.height = y + kLine + 60;

        averagesBand("GroupTotals", group, "@n-6.3b", 3, 6542, "?LOC:AVE");
        report::Band& groupEnd = *report.band("GroupTotals");
        const std::int32_t g = groupEnd.rect.height;
        groupEnd.string("End of Group", {0, g, 800, kLine});
        groupEnd.field("?LOC:COUNT", {800, g, 300, kLine}, "@n4", [&group] { return Value{group.animals}; })
            .aligned(Align::Right);
        groupEnd.string("animals listed", {1150, g, 900, kLine});
        // The count is taken by reference and read at print time, so pass a member of
        // values.counts, not a copy. Within this lambda the parameter hides shared::value.
        auto countField = [&](const char* caption, std::int32_t x, std::int32_t at, const char* equate,
                              const std::int64_t& value) {
            groupEnd.string(caption, {x, at, 900, kLine});
            groupEnd.field(equate, {x + 900, at, 900, kLine}, "@n13b", [&value] { return Value{value}; })
                .aligned(Align::Right);
        };
        // Two columns of two lines: cows above heifers, sires above bull calves. The height set
        // below allows for both lines.
        countField("Cows .:", 2300, g, "?LOC:TOTALCOWS", counts.cows);
        countField("Sires .:", 4400, g, "?LOC:SIRES", counts.sires);
        countField("Heifers .:", 2300, g + kLine, "?LOC:TOTALHEIFERS", counts.heifers);
        countField("Bull Calves .:", 4400, g + kLine, "?LOC:TOTALBULLS", counts.bullCalves);
        groupEnd.line({0, g + 2 * kLine + 20, kWidth, 0});
        groupEnd.rect.height = g + 2 * kLine + 60;
    }

    // A band of averages under the mass columns: a rule from 2104, then the line.
    void averagesBand(const std::string& name, const Averages& of, const char* gainPicture, int places,
                      std::int32_t gainX, const std::string& prefix) {
        report::Band& band = report.detail(name, kWidth, 40 + kLine);
        band.line({2104, 10, kWidth - 2104, 0});
        // Listed from left to right on the page, not in enum order: the dam's mass stands far
        // right, under the second Dam heading. Prefix and suffix join into the field's name, as in
        // ?LOC:AVE + WEAN.
        const struct {
            int measure;
            std::int32_t x;
            const char* picture;
            const char* suffix;
        } columns[] = {{Averages::BirthMass, 1969, "@n4", "BIRTHMASS"}, {Averages::PreWean, 2292, "@n3", "PREW"},
                       {Averages::Wean, 2583, "@n3", "WEAN"},           {Averages::Months12, 2927, "@n3", "12M"},
                       {Averages::Months18, 3271, "@n3", "18M"},        {Averages::DamMass, 6198, "@n4", "DAMMASS"}};
        // The measure is copied into the lambda because the table is local to this method, while
        // the averages are held by reference so that later sums show.
        for (const auto& column : columns)
            band.field(prefix + column.suffix, {column.x, 30, 300, kLine}, column.picture,
                       [&of, measure = column.measure] { return of.average(measure); })
                .aligned(Align::Right);
        // The width is worked out from the left edge so that the gain ends at 7000 in both bands:
        // 521 wide from 6479, 458 wide from 6542.
        band.field(prefix + "ADG", {gainX, 30, 7000 - gainX, kLine}, gainPicture,
                   [&of, places] { return of.gain(places); })
            .aligned(Align::Right);
    }
};

// Finds the group changes by comparing each row with the one before, so the view has to deliver
// the rows of a group, and of an index group within it, next to each other.
class BirthGroupsProcess : public report::ViewProcess {
  public:
    // rows is the number of rows the view will deliver; TakeRecord recognises the last row by it,
    // and the final totals depend on it being exact.
    BirthGroupsProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Report& layout,
                       BirthGroupsValues& values, bool subTotals, std::int64_t rows)
        : ViewProcess(view), manager_(manager), layout_(layout), values_(values), subTotals_(subTotals), rows_(rows) {}

    // Closes the bands of the previous row's groups, opens the new group, prints the line and only
    // then adds the row to the sums. At a change the record buffer already holds the new row, so
    // the totals bands read from values_ and not from the row.
    int TakeRecord() override {
        const dict::ZTW50Record& row = dict::W50();
        const std::string groupCode(row.GROUPCODE.view()), indexGroup(row.INDEXGROUP.view());
        if (values_.grandCount == 0) {
            print("GroupHeader");
        } else {
            // The group code is tested too, because two neighbouring groups can use the same index
            // group code. The index group's totals print before the group's own.
            if (subTotals_ && (indexGroup != previousIndex_ || groupCode != previousGroup_)) {
                print("IndexGroupTotals");
                values_.indexGroup = {};
            }
            if (groupCode != previousGroup_) {
                print("GroupTotals");
                // Cleared after the totals have printed and before the new group's first row is
                // added; the other way round would print zeros or mix two groups.
                values_.group = {};
                values_.indexGroup = {};
                values_.counts = {};
                print("GroupHeader");
            }
        }
        previousGroup_ = groupCode;
        previousIndex_ = indexGroup;
        // Cleared first so that the previous row's sire is not left in the buffer; the number has
        // to be set after this, or the clearing would wipe it.
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = row.SIRENUMBER;
        shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
        // Despite its name this is the sire's code, shown in Detail's Sire column, so it has to be
        // set before that band prints.
        values_.calvedTo = dict::C10S().ANIMALCODE.clipped();
        print("Detail");
        ++values_.grandCount;
        // Stored now because the index group band prints when the buffer has moved on to the next
        // row, whose INDEXGROUP may differ.
        values_.indexFooter =
            (shared::GLO().LANGUAGENO == 2 ? "Einde van Indeksgroep " : "End of Index Group ") + row.INDEXGROUP.clipped();
        values_.group.add(row);
        values_.indexGroup.add(row);
        // Sex 1 is a cow once she has a lactation, otherwise a heifer. Sex 2 is a sire from 365
        // days old, a bull calf at 364. Another value is in none of the four but still in the
        // animals listed.
        if (row.SEX == 1)
            ++(row.LACTATIONNUMBER > 0 ? values_.counts.cows : values_.counts.heifers);
        else if (row.SEX == 2)
            ++(rt::today() - row.BIRTHDATE >= 365 ? values_.counts.sires : values_.counts.bullCalves);
        // No later row follows to show that the last groups have ended, so their totals are
        // printed here, after the row itself has been added.
        if (values_.grandCount == rows_) {
            if (subTotals_) print("IndexGroupTotals");
            print("GroupTotals");
        }
        return report::LevelBenign;
    }

  private:
    // The name has to be one the layout has registered, since the result of the lookup is
    // dereferenced directly.
    void print(const char* band) { manager_.Print(*layout_.band(band)); }

    report::ReportManager& manager_;
    report::Report& layout_;
    BirthGroupsValues& values_;
    bool subTotals_;
    std::int64_t rows_;
    std::string previousGroup_, previousIndex_;
};

}  // namespace

// The group range is not used: the rows in the work file are the selection. Any non-zero
// indexGroupSubTotals turns the index group bands on.
void PrintBirthGroups(std::string /*fromGroup*/, std::string /*toGroup*/, std::uint8_t indexGroupSubTotals) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    dict::Access::ZTC10S().UseFile();
    {
        // The layout needs the frame and the frame needs the layout's report, so the layout gets a
        // reference to this pointer, which is filled in once the manager exists and before Run.
        const shared::ReportFrame* frame = nullptr;
        classlib::RelationManagerView view(work, {shared::fieldIndex("W50:SORTFIELD")});
        // The 0 is a position in the view's field list, so SORTFIELD alone decides the order that
        // TakeRecord's comparisons rely on.
        view.setOrder({{0, false}});
        // Declared before the layout and the process, which refer to it, so it is destroyed after
        // them.
        BirthGroupsValues values;
        BirthGroupsLayout layout(frame, values);
        shared::ReportFrame manager("vlk3a", "PrintBirthGroups", layout.report);
        frame = &manager;
        // The record count of the whole file serves as the last-row mark, which holds as long as
        // the view has no filter; with one, the closing totals would not be reached.
        BirthGroupsProcess process(view, manager, layout.report, values, indexGroupSubTotals != 0,
                                   static_cast<std::int64_t>(dict::Access::ZTW50().Records()));
        manager.Run(process);
    }
    work.Close();
}

}  // namespace vlk3a
