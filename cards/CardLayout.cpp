// The cards' shared layout (see CardLayout.h), in thousandths of an inch.
#include "cards/CardLayout.h"

#include <array>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "shared/Globals.h"

namespace vlk3a {

namespace {

using report::Align;
using report::Value;

Value whole(std::int64_t n) { return Value{n}; }
Value text(std::string s) { return Value{std::move(s)}; }

// The calf-row columns, left to right, each under its heading.
enum Column {
    CalfCode, Sex, BirthDate, Icp, Sire, CalfMass, CowMass, DamPercent,
    PwMass, PwAda, PwIndex, WMass, WAda, WIndex, DamMassColumn, EffIndex,
    M12Mass, M12Ada, M12Index, M18Mass, M18Ada, M18Index, Rejection, Mark1, Mark2, LeftHerd, Columns
};
constexpr std::array<std::int32_t, Columns> kWidths = {900, 150, 650, 400, 900, 300, 350, 350, 350, 450, 300, 350, 450,
                                                       300, 350, 300, 350, 450, 300, 350, 450, 300, 400, 200, 200, 350};
constexpr std::array<const char*, Columns> kHeadings = {
    "Calf #", "x", "BirthDte", "ICP", "Sire", "Clf", "Dam", "  %  ", "Mass", "ADA", "Idx", "Mass", "ADA",
    "Idx", "Mass", "Idx", "Mass", "ADA", "Idx", "Mass", "ADA", "Idx", "", "", "", "LeftH"};

std::int32_t left(int column) {
    std::int32_t x = 0;
    for (int c = 0; c < column; ++c) x += kWidths[static_cast<std::size_t>(c)];
    return x;
}
report::Rect cell(int column, std::int32_t y, std::int32_t height = 180) {
    return {left(column), y, kWidths[static_cast<std::size_t>(column)], height};
}
constexpr std::int32_t kWidth = 10600;

}  // namespace

CardLayout::CardLayout(CardKind cardKind) : kind(cardKind) {
    const bool cow = kind == CardKind::Cow;
    report.title = cow ? "Cow Card" : "Animal Card";
    report.orientation = report::Orientation::Landscape;
    report.font = report::Font{"Arial", 7};
    report.body = {500, 1500, kWidth, 6400};

    // Page header: the herd.
    report::Band& header = report.pageHeader({500, 300, kWidth, 1150});
    header.field("?LOC:OPSKRIF", {0, 0, kWidth, 250}, "@s35", [this] { return text(title); })
        .withFont(report::Font{"Arial", 12, report::FontBold})
        .aligned(Align::Center);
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
    const auto label = [&card](const char* s, std::int32_t x, std::int32_t y, std::int32_t w = 1300) {
        card.string(s, {x, y, w, 180});
    };
    label(cow ? "Cow Code .:" : "Animal Code .:", 50, 50);
    card.field("?C10:ANIMALCODE", {1400, 50, 1100, 180}, "@s14", [] { return text(dict::C10().ANIMALCODE.clipped()); });
    if (!cow) {
        label("Sex .:", 2550, 50, 500);
        card.field("?LOC:SEX", {3050, 50, 300, 180}, "@s2", [this] { return text(sex); });
    }
    label("Date of birth .:", 50, 250);
    card.field("?C10:DATEOFBIRTH", {1400, 250, 800, 180}, "@d17",
               [] { return whole(dict::C10().DATEOFBIRTH); });
    label("Age .:", 2250, 250, 500);
    card.field("?LOC:AGE", {2750, 250, 500, 180}, "@s5", [this] { return text(this->card->age); });
    label("Register Class .:", 50, 450);
    card.field("?C10:REGCLASS", {1400, 450, 150, 180}, "@n1", [] { return whole(dict::C10().REGCLASS); });
    card.field("?CS05:DESCRIPTION", {1600, 450, 2000, 180}, "@s25",
               [] { return text(dict::CS05().DESCRIPTION.clipped()); });
    label("F Generation .:", 50, 650);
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
    label("Efficiency Index .:", 50, 1480);
    card.field("?C10:EFFICIENCYINDEX", {1400, 1480, 500, 180}, "@n-7",
               [] { return whole(dict::C10().EFFICIENCYINDEX); });
    label("Reproduction Index .:", 2000, 1480, 1400);
    card.field("?C10:REPRODUCTIONINDEX", {3450, 1480, 500, 180}, "@n-7",
               [] { return whole(dict::C10().REPRODUCTIONINDEX); });
    label("Colour .:", 4100, 1480, 700);
    card.field("?C50:DESCRIPTION", {4800, 1480, 2300, 180}, "@s25", [this] { return text(this->card->colour); });

    // The pedigree tree: sire and dam, their parents, their grandparents.
    const auto cellAt = [&card, this](const char* name, int index, std::int32_t x, std::int32_t y) {
        card.field(name, {x, y, 1200, 180}, "@s14",
                   [this, index] { return text(this->card->pedigree[static_cast<std::size_t>(index)]); });
    };
    card.string("Sire", {4000, 50, 1000, 180});
    card.field("?C10S:ANIMALCODE", {4000, 250, 1200, 180}, "@s14",
               [] { return text(dict::C10S().ANIMALCODE.clipped()); });
    cellAt("?LOC:PATERNALSIRE", PaternalSire, 5400, 150);
    cellAt("?LOC:PATERNALSIRESIRE", PaternalSireSire, 6800, 50);
    cellAt("?LOC:PATERNALSIREDAM", PaternalSireDam, 6800, 250);
    cellAt("?LOC:PATERNALDAM", PaternalDam, 5400, 550);
    cellAt("?LOC:PATERNALDAMSIRE", PaternalDamSire, 6800, 450);
    cellAt("?LOC:PATERNALDAMDAM", PaternalDamDam, 6800, 650);
    card.string("Dam", {4000, 850, 1000, 180});
    card.field("?C10:DAMCODE", {4000, 1050, 1200, 180}, "@s14", [] { return text(dict::C10().DAMCODE.clipped()); });
    cellAt("?LOC:MATERNALSIRE", MaternalSire, 5400, 950);
    cellAt("?LOC:MATERNALSIRESIRE", MaternalSireSire, 6800, 850);
    cellAt("?LOC:MATERNALSIREDAM", MaternalSireDam, 6800, 1050);
    cellAt("?LOC:MATERNALDAM", MaternalDam, 5400, 1350);
    cellAt("?LOC:MATERNALDAMSIRE", MaternalDamSire, 6800, 1250);
    cellAt("?LOC:MATERNALDAMDAM", MaternalDamDam, 6800, 1450);
    for (const report::Rect& l : {report::Rect{5200, 240, 200, 0}, report::Rect{5200, 640, 200, 0},
                                  report::Rect{5200, 1040, 200, 0}, report::Rect{5200, 1440, 200, 0},
                                  report::Rect{5200, 240, 0, 400}, report::Rect{5200, 1040, 0, 400}})
        card.line(l);
    card.image("?IMAGE1", {8400, 50, 2150, 1620}).source = [this] { return text(this->card->photo); };

    // The animal's own performance under the group headings.
    card.box({0, 1750, kWidth, 420});
    const std::int32_t groupY = 1770, ownY = 1970;
    card.string("Birth", cell(CalfMass, groupY));
    card.string("PreWean", cell(PwMass, groupY));
    card.string("Wean", cell(WMass, groupY));
    card.string("Dam", cell(DamMassColumn, groupY));
    card.string("12 months", cell(M12Mass, groupY));
    card.string("18 months", cell(M18Mass, groupY));
    card.string("Inspec", cell(Rejection, groupY));
    card.string("User marks", {left(Mark1), groupY, 800, 180});
    card.string("Performance of Animal", {0, ownY, left(CalfMass), 180});
    card.field("?C10:BIRTHMASS", cell(CalfMass, ownY), "@n4b", [] { return whole(dict::C10().BIRTHMASS); });
    const int massColumns[4] = {PwMass, WMass, M12Mass, M18Mass};
    const char* massNames[4] = {"?LOC:PREWEANMASS", "?LOC:WEANMASS", "?LOC:12MONTHSMASS", "?LOC:18MONTHSMASS"};
    const char* adaNames[4] = {"?LOC:PREWEANADA", "?LOC:WEANADA", "?LOC:12MONTHSADA", "?LOC:18MONTHSADA"};
    for (std::size_t p = 0; p < 4; ++p) {
        card.field(massNames[p], cell(massColumns[p], ownY), "@n3b",
                   [this, p] { return whole(this->card->ownMass[p]); });
        card.field(adaNames[p], cell(massColumns[p] + 1, ownY), "@n-6.3b",
                   [this, p] { return Value{this->card->ownAda[p]}; });
    }
    card.field("?LOC:WEANDAMMASS", cell(DamMassColumn, ownY), "@n3b",
               [this] { return whole(this->card->ownWeanDamMass); });
    card.field("?LOC:REJECTIONCODE", cell(Rejection, ownY), "@s5",
               [] { return text(dict::C10().REJECTIONCODE.clipped()); });
    card.field("?LOC:USERMARK1", cell(Mark1, ownY), "@s2", [] { return text(dict::C10().USERMARKCODE1.clipped()); });
    card.field("?LOC:USERMARK2", cell(Mark2, ownY), "@s2", [] { return text(dict::C10().USERMARKCODE2.clipped()); });
    for (int c = 0; c < Columns; ++c) {
        if (c == LeftHerd && !cow) break;
        if (*kHeadings[static_cast<std::size_t>(c)]) card.string(kHeadings[static_cast<std::size_t>(c)], cell(c, 2300));
    }
    card.line({0, 2500, kWidth, 0});

    // One calf row: the calving and the calf's phase results, then colour and wean percentage.
    report::Band& detail = report.detail("CALVINGDETAIL", kWidth, 420);
    const auto rowText = [&detail](const char* name, int column, const char* picture, auto get) {
        detail.field(name, cell(column, 0), picture, get);
    };
    rowText("?CQ:CALFCODE", CalfCode, "@s14", [this] { return text(row.calfCode); });
    rowText("?CQ:SEX", Sex, "@n1b", [this] { return whole(row.sex); });
    rowText("?CQ:CALVINGDATE", BirthDate, "@d17b", [this] { return whole(row.calvingDate); });
    rowText("?CQ:INTERCALVINGPERIOD", Icp, "@s5", [this] { return text(row.interCalvingPeriod); });
    rowText("?CQ:SIRECODE", Sire, "@s14", [this] { return text(row.sireCode); });
    rowText("?CQ:BIRTHMASS", CalfMass, "@n3b", [this] { return whole(row.birthMass); });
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
    if (cow) rowText("?CQ:LEFTHERDCODE", LeftHerd, "@s4", [this] { return text(row.leftHerdCode); });
    detail.string("Colour .:", {left(BirthDate), 200, 700, 180});
    detail.field("?LOC:COLOUR", {left(BirthDate) + 700, 200, 2300, 180}, "@s25", [this] { return text(colour); });
    detail.field("?LOC:DAMMASS", {left(PwMass), 200, 2200, 180}, "@s25", [this] { return text(damMass); });
    detail.field("?LOC:WEANPERC", {left(WIndex), 200, 700, 180}, cow ? "@n5.1b" : "@n5.1",
                 [this] { return Value{weanPercent}; });
    for (int c : {Sire, PwMass, WMass, DamMassColumn, M12Mass, M18Mass, Rejection})
        detail.line({left(c) - 30, 0, 0, 400});

    // Averages and counts over the calf rows.
    report::Band& totals = report.detail("CALVINGTOTALS", kWidth, cow ? 650 : 1300);
    totals.line({0, 0, kWidth, 0});
    totals.string("Averages", {0, 30, 900, 180});
    totals.string("Counts", {0, 230, 900, 180});
    const auto pair = [&totals](const char* averageName, const char* countName, int column, const char* picture,
                                auto average, auto count) {
        totals.field(averageName, cell(column, 30), picture, average);
        totals.field(countName, cell(column, 230), "@n4b", count);
    };
    totals.field("?LOC:AVEICP", cell(Icp, 30), "@n4", [this] { return Value{averages.icp.whole()}; });
    totals.field("?LOC:TOTALCALVINGS", cell(Icp, 230), "@n4", [this] { return whole(averages.icp.count); });
    pair("?LOC:AVEBM", "?LOC:TOTALBMCALVES", CalfMass, "@n4b", [this] { return Value{averages.birthMass.whole()}; },
         [this] { return whole(averages.birthMass.count); });
    pair("?LOC:AVECOWBMASS", "?LOC:COUNTCOWBMASS", CowMass, "@n4b", [this] { return Value{averages.cowMass.whole()}; },
         [this] { return whole(averages.cowMass.count); });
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

        report::Band& reasons = report.detail("LEFTHERDDESCRIPTIONS", kWidth, 200);
        reasons.field("?LHQ:LEFTHERDCODE", {0, 0, 500, 180}, "@s4", [this] { return text(leftHerdCode); });
        reasons.field("?L10:LEFTHERDDESCRIPTION", {600, 0, 2300, 180}, "@s25",
                      [this] { return text(leftHerdDescription); });
        reasons.field("?LOC:LHPERC", {3000, 0, 500, 180}, "@n5.1", [this] { return Value{leftHerdPercent}; });
        reasons.string("%", {3550, 0, 200, 180});

        report::Band& values = report.detail("BLUPVALUES", kWidth, 700);
        values.field("?BLUPOPSKRIF", {0, 50, 6000, 180}, "@s60", [this] { return text(valuesHeading); });
        const char* traits[13] = {"Brth Dir", "Brth Mat", "Calf Temp", "Wean Dir", "Wean Mat", "Year Dir",
                                  "18Mnths Dir", "FCR", "ADG", "Kleiber", "SCR", "SHD", "Body Lngh"};
        for (std::size_t t = 0; t < 13; ++t) {
            const std::int32_t x = static_cast<std::int32_t>(t) * 800;
            values.string(traits[t], {x, 250, 500, 180});
            values.string("Acc", {x + 500, 250, 280, 180});
            values.field("?LOC:BLUP" + std::to_string(t + 1) + "_1", {x, 430, 500, 180}, "@s8",
                         [this, t] { return text(this->card->values[2 * t].substr(0, 8)); });
            values.field("?LOC:BLUP" + std::to_string(t + 1) + "_2", {x + 500, 430, 280, 180}, "@s3",
                         [this, t] { return text(this->card->values[2 * t + 1].substr(0, 3)); });
        }
    } else {
        totals.string("Signed .:", {0, 700, 900, 180});
        totals.line({1000, 880, 4000, 0});
        totals.field("?H10:BREEDERNAME", {1000, 950, 4000, 180}, "@s40",
                     [] { return text(dict::H10().BREEDERNAME.clipped()); });
    }

    report.detail("DETAILBREAK", kWidth, 0).pageBreak = true;
}

void CardLayout::secondLine(const CalfRow& calf) {
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    if (calf.phases[1].mass != 0 && calf.weanDamMass != 0) {
        weanPercent = percent(calf.phases[1].mass, calf.weanDamMass);
        damMass = (afrikaans ? "% van Moer massa (" : "% of Dam mass (") + std::to_string(calf.weanDamMass) + ") .:";
    } else {
        weanPercent = {};
        damMass.clear();
    }
    colour = colourDescription(calf.colourCode);
}

void CardLayout::clearSecondLine() {
    colour.clear();
    damMass.clear();
    weanPercent = {};
}

}  // namespace vlk3a
