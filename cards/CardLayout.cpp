// The cards' shared layout (see CardLayout.h), in thousandths of an inch.
#include "cards/CardLayout.h"

#include <algorithm>
#include <array>
#include <functional>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "shared/Globals.h"

namespace vlk3a {

namespace {

using report::Align;
using report::Value;

// The parameter widens any integer a record holds to 64 bits, so the integer fields all reach
// Value as the same type.
Value whole(std::int64_t n) { return Value{n}; }
Value text(std::string s) { return Value{std::move(s)}; }

// The calf-row columns, left to right, each under its heading.
enum Column {
    // The order carries meaning. kWidths and kHeadings are indexed by these values, left() adds up
    // the widths in this order, and each phase group must stay mass, ADA, index, because the code
    // reaches the last two as the mass column + 1 and + 2. A new column needs an entry in both
    // arrays at the same position; Columns stays last, as it sizes them.
    CalfCode, Sex, BirthDate, Icp, Sire, CalfMass, CowMass, DamPercent, Ease,
    PwMass, PwAda, PwIndex, WMass, WAda, WIndex, DamMassColumn, EffIndex,
    M12Mass, M12Ada, M12Index, M18Mass, M18Ada, M18Index, Rejection, Mark1, Mark2, LeftHerd, Columns
};
// The ease-of-calving column is the bull card's only.
constexpr std::array<std::int32_t, Columns> kWidths = {900, 150, 650, 400, 900, 300, 350, 350, 0,   350, 450, 300, 350,
                                                       450, 300, 350, 300, 350, 450, 300, 350, 450, 300, 400, 200, 200,
                                                       350};
// An empty string means no heading in the calf-row line. The rejection and the two mark columns
// are empty here because the group line above names them "Inspec" and "User marks".
constexpr std::array<const char*, Columns> kHeadings = {
    "Calf #", "x", "BirthDte", "ICP", "Sire", "Clf", "Dam", "  %  ", "EoC", "Mass", "ADA", "Idx", "Mass", "ADA",
    "Idx", "Mass", "Idx", "Mass", "ADA", "Idx", "Mass", "ADA", "Idx", "", "", "", "LeftH"};
// The usable width of every band. The column widths add up to 10200, or 10450 once the bull card
// opens its ease column, so 150 is what remains there for widening anything.
constexpr std::int32_t kWidth = 10600;

// The values block and the progeny rows: a heading over each value with "Acc"
// over its accuracy, the pairs printed eight and three characters wide.
void valuePairs(report::Band& band, const std::vector<std::string>& traits, std::int32_t headingY,
                std::int32_t valueY, std::function<const std::vector<std::string>*()> pairs) {
    // Each trait gets 800, or less when the list is too long for the width: 13 traits allow 10600
    // / 13 = 815 and so get 800, while 14 would get 757. The list must not be empty, since its
    // size is the divisor.
    const std::int32_t step = std::min<std::int32_t>(800, kWidth / static_cast<std::int32_t>(traits.size()));
    for (std::size_t t = 0; t < traits.size(); ++t) {
        const std::int32_t x = static_cast<std::int32_t>(t) * step;
        // A negative y switches a line off, so the same function serves headings alone (valueY
        // -1), values alone (headingY -1) or both, and the columns line up across bands that share
        // a trait list.
        if (headingY >= 0) {
            band.string(traits[t], {x, headingY, step - 300, 180});
            band.string("Acc", {x + step - 300, headingY, 280, 180});
        }
        if (valueY < 0) continue;
        // Field names count from 1 while t counts from 0: the first trait fills ?LOC:BLUP1_1 and
        // ?LOC:BLUP1_2.
        const std::string n = std::to_string(t + 1);
        // The strings lie in one flat list, value then accuracy, so trait t = 2 reads entries 4
        // and 5. The list is asked for whenever the field is evaluated, not at construction. A
        // null list or one that is too short gives blanks, which leaves the other traits in place.
        band.field("?LOC:BLUP" + n + "_1", {x, valueY, step - 300, 180}, "@s8", [pairs, t] {
            const auto* p = pairs();
            return Value{p && 2 * t < p->size() ? (*p)[2 * t].substr(0, 8) : std::string()};
        });
        band.field("?LOC:BLUP" + n + "_2", {x + step - 300, valueY, 280, 180}, "@s3", [pairs, t] {
            const auto* p = pairs();
            return Value{p && 2 * t + 1 < p->size() ? (*p)[2 * t + 1].substr(0, 3) : std::string()};
        });
    }
}

}  // namespace

// Labels are matched to values by position alone, so moving, adding or dropping one puts the
// labels after it over the wrong values. The list below keeps the same 13 traits in the same
// order, with the seventh and the last label shortened.
const std::vector<std::string> kNationalTraits = {"Brth Dir", "Brth Mat", "Calf Temp", "Wean Dir", "Wean Mat",
                                                  "Year Dir", "18Mnths Dir", "FCR", "ADG", "Kleiber",
                                                  "SCR", "SHD", "Body Lngh"};
const std::vector<std::string> kNationalProgenyTraits = {"Brth Dir", "Brth Mat", "Calf Temp", "Wean Dir",
                                                         "Wean Mat", "Year Dir", "18M Dir", "FCR", "ADG",
                                                         "Kleiber", "SCR", "SHD", "Body Len"};
// Only the seventh label varies, so the caller supplies it; it must not be null, as a std::string
// is made from it. The position of each of the ten labels decides which value and accuracy print
// under it.
std::vector<std::string> breedPlanTraits(const char* daysToCalving) {
    return {"BrthWght", "BrthWMat", "200dMilk", "200dGrth", "400dWght",
            "600dWght", daysToCalving, "CEaseDir", "CEaseMat", "CowWght"};
}

// Builds every band once, for one design; the data comes later. The fields hold lambdas that
// capture this and read the members and dictionary records when they are evaluated, so one layout
// prints many cards and rows. The caller fills the members before printing a band, and the object
// must stay at its address while report is in use. From here on only design may be read, as
// cardDesign has been moved from.
CardLayout::CardLayout(CardDesign cardDesign) : design(std::move(cardDesign)) {
    const CardKind kind = design.kind;
    // True for every kind but Animal, the bull card and the progeny card included. Where the bull
    // card must differ from a cow's, the code therefore tests bull first or writes cow && !bull.
    const bool cow = kind != CardKind::Animal;
    const bool bull = kind == CardKind::Bull;
    // The Bull kind and a design flagged bull both count here. The two are separate: a
    // ProgenyValues design can be flagged bull without being of the Bull kind.
    const bool bullHeader = bull || design.bull;
    const bool progeny = kind == CardKind::ProgenyValues;
    std::array<std::int32_t, Columns> widths = kWidths;
    // Must come before the first use of left or cell, which read widths by reference. It moves
    // every column right of Ease by 250: PwMass starts at 4250 on the bull card and at 4000
    // elsewhere, where the zero width makes Ease vanish.
    if (bull) widths[Ease] = 250;
    // The left edge is the sum of the widths before the column: CalfMass starts at 900 + 150 + 650
    // + 400 + 900 = 3000.
    const auto left = [&widths](int column) {
        std::int32_t x = 0;
        for (int c = 0; c < column; ++c) x += widths[static_cast<std::size_t>(c)];
        return x;
    };
    const auto cell = [&widths, &left](int column, std::int32_t y, std::int32_t height = 180) {
        return report::Rect{left(column), y, widths[static_cast<std::size_t>(column)], height};
    };
    // The bull test comes first because cow is true for the Bull kind as well.
    report.title = bullHeader ? "Bull Card" : cow ? "Cow Card" : "Animal Card";
    report.orientation = report::Orientation::Landscape;
    report.font = report::Font{"Arial", 7};
    report.body = {500, 1500, kWidth, 6400};

    // Page header: the herd.
    report::Band& header = report.pageHeader({500, 300, kWidth, 1150});
    // The printed heading is the member title, read at print time; it is independent of
    // report.title, which is set once above.
    header.field("?LOC:OPSKRIF", {0, 0, kWidth, 250}, "@s35", [this] { return text(title); })
        .withFont(report::Font{"Arial", 12, report::FontBold})
        .aligned(Align::Center);
    // The record is fetched inside the lambda, so the field shows what H10 holds when the header
    // prints, not what it held while the layout was built. The other dictionary fields work the
    // same way.
    header.field("?H10:BREEDERNAME", {0, 300, 5000, 180}, "@s40", [] { return text(dict::H10().BREEDERNAME.clipped()); });
    header.pageNumber("?PAGECOUNT", {8600, 300, 2000, 180}, "@pPage <<<#p").aligned(Align::Right);
    header.field("?H10:ADD1", {0, 500, 5000, 180}, "@s25", [] { return text(dict::H10().ADD1.clipped()); });
    header.string("Member No. .:", {5200, 500, 1200, 180});
    header.field("?H10:BREEDERNUMBER", {6450, 500, 1200, 180}, "@s10",
                 [] { return text(dict::H10().BREEDERNUMBER.clipped()); });
    header.string("as at .:", {8000, 500, 800, 180});
    header.field("?LOC:TODAY", {8850, 500, 1000, 180}, "@d17", [this] { return whole(today); });
    header.field("?H10:ADD2", {0, 700, 5000, 180}, "@s25", [] { return text(dict::H10().ADD2.clipped()); });
    header.string("Herd Prefix .:", {5200, 700, 1200, 180});
    header.field("?H10:HERDPREFIX", {6450, 700, 2500, 180}, "@s25",
                 [] { return text(dict::H10().HERDPREFIX.clipped()); });
    header.field("?H10:POSTCODE", {0, 900, 1000, 180}, "@s4", [] { return text(dict::H10().POSTCODE.clipped()); });
    header.string("HDM .:", {5200, 900, 1200, 180});
    header.field("?H10:HERDDESIGNATIONMARK", {6450, 900, 800, 180}, "@s4",
                 [] { return text(dict::H10().HERDDESIGNATIONMARK.clipped()); });

    // Card header: particulars, pedigree tree, photo, own performance, headings.
    report::Band& card = report.detail("CARDHEADER", kWidth, 2550);
    card.box({0, 0, kWidth, 1720});
    // The default width ends a label that starts at 50 at 1350, just before the values at 1400.
    // Labels in other places pass a width of their own, so they don't run into their value.
    const auto label = [&card](const char* s, std::int32_t x, std::int32_t y, std::int32_t w = 1300) {
        card.string(s, {x, y, w, 180});
    };
    // This goes by design.bull and not by bullHeader: a Bull kind whose design lacks the flag
    // still has the title "Bull Card" but reads "Animal Code .:" here.
    label(design.bull ? "Bull Code .:" : cow && !bull ? "Cow Code .:" : "Animal Code .:", 50, 50);
    card.field("?C10:ANIMALCODE", {1400, 50, 1100, 180}, "@s14", [] { return text(dict::C10().ANIMALCODE.clipped()); });
    // Sex is printed on the Animal kind alone.
    if (!cow) {
        label("Sex .:", 2550, 50, 500);
        card.field("?LOC:SEX", {3050, 50, 300, 180}, "@s2", [this] { return text(sex); });
    }
    label("Date of birth .:", 50, 250);
    card.field("?C10:DATEOFBIRTH", {1400, 250, 800, 180}, "@d17",
               [] { return whole(dict::C10().DATEOFBIRTH); });
    label("Age .:", 2250, 250, 500);
    // The local band card hides the member of the same name, hence this->card in these lambdas. It
    // is dereferenced without a test, so the member must point at a card's data before this band
    // prints.
    card.field("?LOC:AGE", {2750, 250, 500, 180}, "@s5", [this] { return text(this->card->age); });
    label("Register Class .:", 50, 450);
    card.field("?C10:REGCLASS", {1400, 450, 150, 180}, "@n1", [] { return whole(dict::C10().REGCLASS); });
    card.field("?CS05:DESCRIPTION", {1600, 450, 2000, 180}, "@s25",
               [] { return text(dict::CS05().DESCRIPTION.clipped()); });
    label("F Generation .:", 50, 650);
    // Taking the first two characters also works on an empty or shorter text, since substr accepts
    // position 0 on any string.
    card.field("?C10:GENERATION", {1400, 650, 300, 180}, "@s2",
               [] { return text(dict::C10().GENERATION.clipped().substr(0, 2)); });
    label("Registration # .:", 50, 850);
    card.field("?C10:REGISTRATIONNUMBER", {1400, 850, 1500, 180}, "@s15",
               [] { return text(dict::C10().REGISTRATIONNUMBER.clipped()); });
    label("Animal Status .:", 50, 1050);
    card.field("?LOC:ANIMALSTATUS", {1400, 1050, 2300, 180}, "@s25", [this] { return text(this->card->status); });
    label("Left Herd data .:", 50, 1250);
    card.field("?LOC:WHEREISANIMAL", {1400, 1250, 4000, 180}, "@s50",
               [this] { return text(this->card->departure); });
    // The bottom line has three forms: the Bull kind shows the bolus number, designs not flagged
    // bull show the two indexes, and a bull-flagged design of another kind leaves the space empty.
    if (bull) {
        label("Bolus nr .:", 50, 1480);
        card.field("?C10:BOLUSNUMBER", {1400, 1480, 2000, 180}, "@s20",
                   [] { return text(dict::C10().BOLUSNUMBER.clipped()); });
    } else if (!design.bull) {
        label("Efficiency Index .:", 50, 1480);
        card.field("?C10:EFFICIENCYINDEX", {1400, 1480, 500, 180}, "@n-7",
                   [] { return whole(dict::C10().EFFICIENCYINDEX); });
        label("Reproduction Index .:", 2000, 1480, 1400);
        card.field("?C10:REPRODUCTIONINDEX", {3450, 1480, 500, 180}, "@n-7",
                   [] { return whole(dict::C10().REPRODUCTIONINDEX); });
    }
    label("Colour .:", 4100, 1480, 700);
    card.field("?C50:DESCRIPTION", {4800, 1480, 2300, 180}, "@s25", [this] { return text(this->card->colour); });

    // The pedigree tree: sire and dam, their parents, their grandparents;
    // the dam's side is the sire's, 800 lower.
    struct TreeCell {
        const char* name;  // after the side's "?LOC:PATERNAL" / "?LOC:MATERNAL"
        int cell;          // the paternal side's cell
        std::int32_t x, y;
    };
    // Each parent stands halfway between its own two parents: SIRE at 150 between 50 and 250, DAM
    // at 550 between 450 and 650. The connecting lines drawn below rely on these heights.
    constexpr TreeCell tree[] = {{"SIRE", PaternalSire, 5400, 150},     {"SIRESIRE", PaternalSireSire, 6800, 50},
                                 {"SIREDAM", PaternalSireDam, 6800, 250}, {"DAM", PaternalDam, 5400, 550},
                                 {"DAMSIRE", PaternalDamSire, 6800, 450}, {"DAMDAM", PaternalDamDam, 6800, 650}};
    // Each pass first prints the animal's own parent, the sire from the C10S record and the dam
    // from the code held in C10, and then the six ancestors on that parent's side.
    for (const bool maternal : {false, true}) {
        if (maternal) {
            card.string("Dam", {4000, 850, 1000, 180});
            card.field("?C10:DAMCODE", {4000, 1050, 1200, 180}, "@s14",
                       [] { return text(dict::C10().DAMCODE.clipped()); });
        } else {
            card.string("Sire", {4000, 50, 1000, 180});
            card.field("?C10S:ANIMALCODE", {4000, 250, 1200, 180}, "@s14",
                       [] { return text(dict::C10S().ANIMALCODE.clipped()); });
        }
        for (const TreeCell& c : tree) {
            // The maternal cells are found by a fixed shift, which holds only while the
            // enumeration lists both sides in the same order. The lambda keeps the computed index
            // and not c, because c refers into a local array that is gone when the card prints.
            const auto index = static_cast<std::size_t>(c.cell + (maternal ? MaternalSire - PaternalSire : 0));
            card.field(std::string(maternal ? "?LOC:MATERNAL" : "?LOC:PATERNAL") + c.name,
                       {c.x, c.y + (maternal ? 800 : 0), 1200, 180}, "@s14",
                       [this, index] { return text(this->card->pedigree[index]); });
        }
    }
    // Brackets from each parent's code to the sire and dam beside it. The 200 wide strokes lie at
    // mid-height of those names, for example 150 + 180 / 2 = 240 and 550 + 90 = 640, and an
    // upright of 400 joins them; the maternal pair is 800 lower. If the tree moves, these must
    // move with it.
    for (const report::Rect& l : {report::Rect{5200, 240, 200, 0}, report::Rect{5200, 640, 200, 0},
                                  report::Rect{5200, 1040, 200, 0}, report::Rect{5200, 1440, 200, 0},
                                  report::Rect{5200, 240, 0, 400}, report::Rect{5200, 1040, 0, 400}})
        card.line(l);
    card.image("?IMAGE1", {8400, 50, 2150, 1620}).source = [this] { return text(this->card->photo); };

    // The first column of each phase group. The position is also the phase number used in ownMass,
    // phases and averages: 0 before weaning, 1 weaning, 2 twelve months, 3 eighteen months.
    const int massColumns[4] = {PwMass, WMass, M12Mass, M18Mass};
    if (progeny) {
        // Headings of the calves' rows: the calving, then each value with its accuracy.
        card.rect.height = 2200;
        // The sixth column prints row.sireCode whichever heading it has, so on a bull's progeny
        // card the row must carry the dam's code there. The x positions below are repeated in the
        // progeny CALVINGDETAIL band, and both have to change together.
        const char* headings[] = {"Calf Code", "Test date", "Sex", "Date of Birth", "ICP", design.bull ? "Dam" : "Sire"};
        const std::int32_t xs[] = {0, 1000, 1900, 2400, 3300, 3800};
        for (std::size_t h = 0; h < 6; ++h) card.string(headings[h], {xs[h], 1780, 900, 180});
        // Headings only: with valueY at -1 no value field is made, so the empty function is never
        // called.
        valuePairs(card, design.progenyTraits, 1980, -1, {});
        card.line({0, 2170, kWidth, 0});
    } else {
    // The animal's own performance under the group headings.
    card.box({0, 1750, kWidth, 420});
    // Both lines fit the box that runs from 1750 to 2170: the lower one ends at 1970 + 180 = 2150.
    const std::int32_t groupY = 1770, ownY = 1970;
    card.string("Birth", cell(CalfMass, groupY));
    card.string("PreWean", cell(PwMass, groupY));
    card.string("Wean", cell(WMass, groupY));
    card.string("Dam", cell(DamMassColumn, groupY));
    card.string("12 months", cell(M12Mass, groupY));
    card.string("18 months", cell(M18Mass, groupY));
    card.string("Inspec", cell(Rejection, groupY));
    // The mark columns are only 200 wide each, too narrow for this heading, so it gets its own
    // width and runs on over the left-herd column.
    card.string("User marks", {left(Mark1), groupY, 800, 180});
    // Runs across the five columns that identify a calf, which have no counterpart in the animal's
    // own line, and stops where the masses begin.
    card.string("Performance of Animal", {0, ownY, left(CalfMass), 180});
    card.field("?C10:BIRTHMASS", cell(CalfMass, ownY), "@n4b", [] { return whole(dict::C10().BIRTHMASS); });
    const char* massNames[4] = {"?LOC:PREWEANMASS", "?LOC:WEANMASS", "?LOC:12MONTHSMASS", "?LOC:18MONTHSMASS"};
    const char* adaNames[4] = {"?LOC:PREWEANADA", "?LOC:WEANADA", "?LOC:12MONTHSADA", "?LOC:18MONTHSADA"};
    const char* indexNames[4] = {"?LOC:PREWEANINDEX", "?LOC:WEANINDEX", "?LOC:12MONTHINDEX", "?LOC:18MONTHINDEX"};
    for (std::size_t p = 0; p < 4; ++p) {
        // p is captured by value, since the loop variable no longer exists when the field is
        // evaluated. The b that ends the picture leaves a zero mass blank.
        card.field(massNames[p], cell(massColumns[p], ownY), "@n3b",
                   [this, p] { return whole(this->card->ownMass[p]); });
        card.field(adaNames[p], cell(massColumns[p] + 1, ownY), "@n-6.3b",
                   [this, p] { return Value{this->card->ownAda[p]}; });
        // The bull's own indexes, printed also when 0.
        if (bull)
            card.field(indexNames[p], cell(massColumns[p] + 2, ownY), "@n3",
                       [this, p] { return whole(this->card->ownIndex[p]); });
    }
    card.field("?LOC:WEANDAMMASS", cell(DamMassColumn, ownY), "@n3b",
               [this] { return whole(this->card->ownWeanDamMass); });
    card.field("?LOC:REJECTIONCODE", cell(Rejection, ownY), "@s5",
               [] { return text(dict::C10().REJECTIONCODE.clipped()); });
    card.field("?LOC:USERMARK1", cell(Mark1, ownY), "@s2", [] { return text(dict::C10().USERMARKCODE1.clipped()); });
    card.field("?LOC:USERMARK2", cell(Mark2, ownY), "@s2", [] { return text(dict::C10().USERMARKCODE2.clipped()); });
    // The left-herd column is left out on the Animal kind and the ease column on all but the Bull
    // kind; the same conditions guard their row fields, so a heading never stands over a column
    // without a field.
    for (int c = 0; c < Columns; ++c) {
        if ((c == LeftHerd && !cow) || (c == Ease && !bull)) continue;
        // The bull's calf rows show each calf's dam where a cow's show the sire.
        const char* heading = c == Sire && bull ? "Dam" : kHeadings[static_cast<std::size_t>(c)];
        if (*heading) card.string(heading, cell(c, 2300));
    }
    card.line({0, 2500, kWidth, 0});
    }

    if (progeny) {
        // One calf row: its calving and test date, then its values.
        report::Band& detail = report.detail("CALVINGDETAIL", kWidth, 420);
        // row is one shared member, overwritten for each calf, so it has to be filled before every
        // printing of this band.
        detail.field("?CALFCODE", {0, 0, 950, 180}, "@s14", [this] { return text(row.calfCode); });
        detail.field("?BLUPDATE", {1000, 0, 850, 180}, "@d6b", [this] { return whole(row.values.date); });
        detail.field("?SEX", {1900, 0, 400, 180}, "@n3b", [this] { return whole(row.sex); });
        detail.field("?DATEOFBIRTH", {2400, 0, 850, 180}, "@d6b", [this] { return whole(row.calvingDate); });
        detail.field("?ICP", {3300, 0, 450, 180}, "@s5", [this] { return text(row.interCalvingPeriod); });
        detail.field("?SIRECODE", {3800, 0, 1000, 180}, "@s14", [this] { return text(row.sireCode); });
        // Values only, on the second line, beneath the headings placed in CARDHEADER from the same
        // trait list. When no values were found the null pointer blanks them, and the calving line
        // above still prints.
        valuePairs(detail, design.progenyTraits, -1, 200,
                   [this] { return row.values.found ? &row.values.pairs : nullptr; });
    } else {
    // One calf row: the calving and the calf's phase results, then colour and wean percentage.
    report::Band& detail = report.detail("CALVINGDETAIL", kWidth, 420);
    // Takes its position from the same cell() as the headings, so a row field can't drift from its
    // heading when a width changes. get is auto because each lambda has a type of its own.
    const auto rowText = [&detail, &cell](const char* name, int column, const char* picture, auto get) {
        detail.field(name, cell(column, 0), picture, get);
    };
    rowText("?CQ:CALFCODE", CalfCode, "@s14", [this] { return text(row.calfCode); });
    rowText("?CQ:SEX", Sex, "@n1b", [this] { return whole(row.sex); });
    rowText("?CQ:CALVINGDATE", BirthDate, "@d17b", [this] { return whole(row.calvingDate); });
    rowText("?CQ:INTERCALVINGPERIOD", Icp, "@s5", [this] { return text(row.interCalvingPeriod); });
    // The bull card heads this column "Dam", so there the row must bring the dam's code in
    // sireCode.
    rowText("?CQ:SIRECODE", Sire, "@s14", [this] { return text(row.sireCode); });
    // A birth mass of 0 prints as 0 on the bull card and stays blank on the others.
    rowText("?CQ:BIRTHMASS", CalfMass, bull ? "@n3" : "@n3b", [this] { return whole(row.birthMass); });
    if (bull) rowText("?CQ:EASEOFCALVING", Ease, "@s2", [this] { return text(row.easeOfCalving); });
    rowText("?CQ:COWMASS", CowMass, "@n4b", [this] { return whole(row.cowMass); });
    rowText("?CQ:DAMPERC", DamPercent, "@n4.1b", [this] { return Value{row.damPercent}; });
    const char* phaseNames[4][3] = {{"?CQ:PREWEANCORRMASS", "?CQ:PREWEANCORRADA", "?CQ:PREWEANINDEX"},
                                    {"?CQ:WEANCORRMASS", "?CQ:WEANCORRADA", "?CQ:WEANINDEX"},
                                    {"?CQ:12MCORRMASS", "?CQ:12MCORRADA", "?CQ:12MINDEX"},
                                    {"?CQ:18MCORRMASS", "?CQ:18MCORRADA", "?CQ:18MINDEX"}};
    for (std::size_t p = 0; p < 4; ++p) {
        const int column = massColumns[p];
        rowText(phaseNames[p][0], column, "@n4b", [this, p] { return whole(row.phases[p].mass); });
        rowText(phaseNames[p][1], column + 1, "@n-6.3b", [this, p] { return Value{row.phases[p].ada}; });
        rowText(phaseNames[p][2], column + 2, "@n3b", [this, p] { return whole(row.phases[p].index); });
    }
    rowText("?CQ:WEANDAMMASS", DamMassColumn, "@n4b", [this] { return whole(row.weanDamMass); });
    rowText("?CQ:EFFICIENCYINDEX", EffIndex, "@n3b", [this] { return whole(row.efficiencyIndex); });
    rowText("?CQ:REJECTIONCODE", Rejection, "@s5", [this] { return text(row.rejectionCode); });
    rowText("?CQ:USERMARK1", Mark1, "@s2", [this] { return text(row.userMark1); });
    rowText("?CQ:USERMARK2", Mark2, "@s2", [this] { return text(row.userMark2); });
    // As cow covers the Bull kind too, only the Animal kind goes without this column.
    if (cow) rowText("?CQ:LEFTHERDCODE", LeftHerd, "@s4", [this] { return text(row.leftHerdCode); });
    // The second line reads colour, damMass and weanPercent, which are not part of row:
    // secondLine() or clearSecondLine() has to run for each calf before the band prints, or the
    // last calf's texts appear again.
    if (design.secondLine) {
        detail.string("Colour .:", {left(BirthDate), 200, 700, 180});
        detail.field("?LOC:COLOUR", {left(BirthDate) + 700, 200, 2300, 180}, "@s25", [this] { return text(colour); });
        detail.field("?LOC:DAMMASS", {left(PwMass), 200, 2200, 180}, "@s25", [this] { return text(damMass); });
        // A zero percentage is blank on a cow's card but prints as a number on the Animal and Bull
        // kinds.
        detail.field("?LOC:WEANPERC", {left(WIndex), 200, 700, 180}, cow && !bull ? "@n5.1b" : "@n5.1",
                     [this] { return Value{weanPercent}; });
    } else {
        // Without a second line the band shrinks from 420 to 200. This has to precede the uprights
        // below, which take their length from the band's height.
        detail.rect.height = 200;
    }
    // Uprights 30 left of a column, so that they don't touch its text: the one before Sire stands
    // at 2100 - 30 = 2070.
    for (int c : {Sire, PwMass, WMass, DamMassColumn, M12Mass, M18Mass, Rejection})
        detail.line({left(c) - 30, 0, 0, detail.rect.height});

    // Averages and counts over the calf rows.
    report::Band& totals = report.detail("CALVINGTOTALS", kWidth, cow ? 650 : 1300);
    totals.line({0, 0, kWidth, 0});
    totals.string("Averages", {0, 30, 900, 180});
    totals.string("Counts", {0, 230, 900, 180});
    // Sets the average at 30 and its count at 230 in one column, level with the "Averages" and
    // "Counts" captions. A count of 0 always prints blank.
    const auto pair = [&totals, &cell](const char* averageName, const char* countName, int column, const char* picture,
                                auto average, auto count) {
        totals.field(averageName, cell(column, 30), picture, average);
        totals.field(countName, cell(column, 230), "@n4b", count);
    };
    // Not made through pair, whose count picture would blank a zero: here an average or a count of
    // 0 prints.
    totals.field("?LOC:AVEICP", cell(Icp, 30), "@n4", [this] { return Value{averages.icp.whole()}; });
    totals.field("?LOC:TOTALCALVINGS", cell(Icp, 230), "@n4", [this] { return whole(averages.icp.count); });
    pair("?LOC:AVEBM", "?LOC:TOTALBMCALVES", CalfMass, "@n4b", [this] { return Value{averages.birthMass.whole()}; },
         [this] { return whole(averages.birthMass.count); });
    pair("?LOC:AVECOWBMASS", "?LOC:COUNTCOWBMASS", CowMass, "@n4b", [this] { return Value{averages.cowMass.whole()}; },
         [this] { return whole(averages.cowMass.count); });
    // Already a finished figure, without a count of its own, so the count line stays empty under
    // it.
    totals.field("?LOC:AVEDAMPERC", cell(DamPercent, 30), "@n4.1b", [this] { return Value{averages.damPercent}; });
    const char* averageNames[4][3] = {{"?LOC:AVEPWMASS", "?LOC:AVEPWADA", "?LOC:AVEPWINDEX"},
                                      {"?LOC:AVEWEANMASS", "?LOC:AVEWADA", "?LOC:AVEWINDEX"},
                                      {"?LOC:AVE12MMASS", "?LOC:AVE12MADA", "?LOC:AVE12MINDEX"},
                                      {"?LOC:AVE18MMASS", "?LOC:AVE18MADA", "?LOC:AVE18MINDEX"}};
    const char* countNames[4][3] = {{"?LOC:COUNTPWMASS", "?LOC:COUNTPWADA", "?LOC:COUNTPWINDEX"},
                                    {"?LOC:COUNTWEANMASS", "?LOC:COUNTWADA", "?LOC:COUNTWINDEX"},
                                    {"?LOC:COUNT12MMASS", "?LOC:COUNT12MADA", "?LOC:COUNT12MINDEX"},
                                    {"?LOC:COUNT18MMASS", "?LOC:COUNT18MADA", "?LOC:COUNT18MINDEX"}};
    for (std::size_t p = 0; p < 4; ++p) {
        const int column = massColumns[p];
        pair(averageNames[p][0], countNames[p][0], column, "@n4b", [this, p] { return Value{averages.mass[p].whole()}; },
             [this, p] { return whole(averages.mass[p].count); });
        // Rounded to three places to match the three decimals of the picture; masses and indexes
        // are shown whole.
        pair(averageNames[p][1], countNames[p][1], column + 1, "@n-6.3b",
             [this, p] { return Value{averages.ada[p].places(3)}; }, [this, p] { return whole(averages.ada[p].count); });
        pair(averageNames[p][2], countNames[p][2], column + 2, "@n4b",
             [this, p] { return Value{averages.index[p].whole()}; }, [this, p] { return whole(averages.index[p].count); });
    }
    pair("?LOC:AVEDAMMASS", "?LOC:COUNTDAMMASS", DamMassColumn, "@n4b",
         [this] { return Value{averages.damMass.whole()}; }, [this] { return whole(averages.damMass.count); });
    if (cow) {
        totals.string("Retained", {left(Rejection), 30, 1000, 180});
        totals.field("?LOC:RETAINED", cell(Rejection, 230), "@n4", [this] { return whole(this->card->retained); });
        totals.field("?LOC:RETAINPERC", {left(Mark1), 230, 500, 180}, "@n5.1", [this] { return Value{retainPercent}; });
        totals.string(" %   ", cell(LeftHerd, 230));
        totals.string("Left Herd Descriptions", {0, 450, 3000, 180});
        // One printing shows one code with its description, so the caller sets leftHerdCode and
        // leftHerdDescription, and leftHerdPercent for a design with shares, before each.
        report::Band& reasons = report.detail("LEFTHERDDESCRIPTIONS", kWidth, 200);
        reasons.field("?LHQ:LEFTHERDCODE", {0, 0, 500, 180}, "@s4", [this] { return text(leftHerdCode); });
        reasons.field("?L10:LEFTHERDDESCRIPTION", {600, 0, 2300, 180}, "@s25",
                      [this] { return text(leftHerdDescription); });
        if (design.shares) {
            reasons.field("?LOC:LHPERC", {3000, 0, 500, 180}, "@n5.1", [this] { return Value{leftHerdPercent}; });
            reasons.string("%", {3550, 0, 200, 180});
        }
    } else {
        // The Animal kind has a signature line in place of the left-herd figures: a rule at 880
        // with the breeder's name below it.
        totals.string("Signed .:", {0, 700, 900, 180});
        totals.line({1000, 880, 4000, 0});
        totals.field("?H10:BREEDERNAME", {1000, 950, 4000, 180}, "@s40",
                     [] { return text(dict::H10().BREEDERNAME.clipped()); });
    }
    }

    if (bull) {
        // The ease-of-calving legend and the growth-test results.
        report::Band& easeHeader = report.detail("EASEOFCALVHEADER", kWidth, 250);
        easeHeader.string("Ease of Calving Legend", {0, 50, 3000, 180});
        report::Band& ease = report.detail("EASEOFCALVINGDESCRIPTIONS", kWidth, 200);
        // Shows one legend entry per printing, from easeCode and easeDescription as they stand at
        // that moment.
        ease.field("?CS09:EASEOFCALVING", {0, 0, 300, 180}, "@s2", [this] { return text(easeCode); });
        ease.field("?CS09:DESCRIPTION", {400, 0, 3500, 180}, "@s40", [this] { return text(easeDescription); });
        report::Band& cdHeader = report.detail("PHASECDHEADER", kWidth, 450);
        cdHeader.string("Phase C / D data", {0, 50, 3000, 180});
        struct CdColumn {
            const char* heading;
            const char* name;
            const char* picture;
            std::function<Value(const PhaseCDResult&)> value;
        };
        // One entry makes a whole column: the heading, the field and how its value is read from
        // the result. The order is the printed order from left to right. The 17 columns take 16 *
        // 580 + 800 = 10080 of the 10600, so another of 580 would not fit.
        const CdColumn cdColumns[] = {
            {"Phase", "?PCDQ:TESTPHASE", "@s2", [](const PhaseCDResult& r) { return text(r.phase); }},
            {"Center", "?PCDQ:TESTCENTRE", "@s8", [](const PhaseCDResult& r) { return text(r.centre); }},
            {"Complete", "?PCDQ:TERDATE", "@d17", [](const PhaseCDResult& r) { return whole(r.completed); }},
            {"Age", "?PCDQ:AGEDAYS", "@n4", [](const PhaseCDResult& r) { return whole(r.ageDays); }},
            {"ADG", "?PCDQ:ADG", "@n-5", [](const PhaseCDResult& r) { return whole(r.adg); }},
            {"Indx", "?PCDQ:ADGINDEX", "@n4", [](const PhaseCDResult& r) { return whole(r.adgIndex); }},
            {"ADA", "?PCDQ:ADA", "@n5", [](const PhaseCDResult& r) { return whole(r.ada); }},
            {"Indx", "?PCDQ:ADAINDEX", "@n4", [](const PhaseCDResult& r) { return whole(r.adaIndex); }},
            {"Effic", "?PCDQ:EFFICIENCY", "@n-8.2", [](const PhaseCDResult& r) { return Value{r.efficiency}; }},
            {"Indx", "?PCDQ:EFFICIENCYINDEX", "@n4", [](const PhaseCDResult& r) { return whole(r.efficiencyIndex); }},
            {"FeedC R", "?PCDQ:FEEDCONV", "@n7.3",
             [](const PhaseCDResult& r) { return Value{static_cast<double>(r.feedConversion)}; }},
            {"Indx", "?PCDQ:FEEDCONVIND", "@n4", [](const PhaseCDResult& r) { return whole(r.feedConversionIndex); }},
            {"Height", "?PCDQ:CORHEIGHT", "@n4", [](const PhaseCDResult& r) { return whole(r.height); }},
            {"Length", "?PCDQ:CORLENGTH", "@n4", [](const PhaseCDResult& r) { return whole(r.length); }},
            {"Scrotum", "?PCDQ:CORSCROTUM", "@n4", [](const PhaseCDResult& r) { return whole(r.scrotum); }},
            {"Skin", "?PCDQ:ACTSKINTHICK", "@n5.1",
             [](const PhaseCDResult& r) { return Value{static_cast<double>(r.skin)}; }},
            {"Ticks", "?PCDQ:TICKCOUNT", "@n4", [](const PhaseCDResult& r) { return whole(r.ticks); }},
        };
        // The loop below still writes to cdHeader after this band has been added, so references
        // returned by report.detail must stay valid across later calls.
        report::Band& cd = report.detail("PHASECDDETAIL", kWidth, 200);
        std::int32_t x = 0;
        for (const CdColumn& column : cdColumns) {
            // Converting one side to std::string compares the characters; two bare const char*
            // would compare addresses. The date column is wider than the others.
            const std::int32_t width = column.name == std::string("?PCDQ:TERDATE") ? 800 : 580;
            cdHeader.string(column.heading, {x, 250, width - 20, 180});
            // The reader is copied into the lambda because cdColumns ends with the constructor.
            // phaseCD is tested at each evaluation, and a null one gives an empty Value.
            cd.field(column.name, {x, 0, width - 20, 180}, column.picture,
                     [this, get = column.value] { return phaseCD ? get(*phaseCD) : Value{}; });
            x += width;
        }
    }

    // A design without value traits gets no such band. The test also keeps an empty list away from
    // valuePairs, which divides by the number of traits.
    if (!design.valueTraits.empty()) {
        report::Band& values = report.detail("BLUPVALUES", kWidth, 700);
        values.field("?BLUPOPSKRIF", {0, 50, 6000, 180}, "@s60", [this] { return text(valuesHeading); });
        // Unlike the card header, this also accepts a null card. With no card or no values found,
        // the headings print over blanks.
        valuePairs(values, design.valueTraits, 250, 430,
                   [this] { return this->card && this->card->values.found ? &this->card->values.pairs : nullptr; });
    }

    // Has no height and no content; it exists only to carry the page break, so a caller can print
    // it where a new page is wanted.
    report.detail("DETAILBREAK", kWidth, 0).pageBreak = true;
}

// Prepares the members that the second line of a calf row prints. They outlive the row, so both
// branches below set the percentage and its label again for each calf.
void CardLayout::secondLine(const CalfRow& calf) {
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    // Phase 1 is weaning. Both masses must be known, as 0 stands for a missing one; otherwise
    // percentage and label are cleared together, so no label is left without its figure.
    if (calf.phases[1].mass != 0 && calf.weanDamMass != 0) {
        weanPercent = percent(calf.phases[1].mass, calf.weanDamMass);
        // A dam mass of 480 gives "% of Dam mass (480) .:", 22 characters. The Afrikaans text with
        // three digits is exactly the 25 that the field's picture allows, so there is no room for
        // longer wording.
        damMass = (afrikaans ? "% van Moer massa (" : "% of Dam mass (") + std::to_string(calf.weanDamMass) + ") .:";
    } else {
        weanPercent = {};
        damMass.clear();
    }
    colour = colourDescription(calf.colourCode);
}

// For rows that should show no second-line data. The caption "Colour .:" is fixed text in the band
// and prints even so.
void CardLayout::clearSecondLine() {
    colour.clear();
    damMass.clear();
    weanPercent = {};
}

}  // namespace vlk3a
