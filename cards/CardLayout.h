// The layout the cow and animal cards share (landscape): the page header
// with the herd, the card header with the animal's particulars, pedigree tree
// and photo and its own performance line, the calf rows (two lines each), the
// averages and counts, and the empty band DETAILBREAK that starts each card
// on a new page. The cow cards add the left-herd lines and a breeding-values
// block; the animal card its sex and a signature line instead; the
// progeny-values cards show each calf's breeding values in place of its
// phase results, averages and counts.
//
// The bands read their values from the card being printed (`card`), the
// calf row being printed (`row`) and the averages so far (`averages`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/CowCard.h"
#include "platform/report/Report.h"

namespace vlk3a {

enum class CardKind {
    Cow,            // the cow cards with the calves' phase results
    Animal,         // the animal card: sex and a signature line, no values or left-herd lines
    ProgenyValues,  // the cow cards with the calves' breeding values instead of their phases
    Bull,           // the bull card: his progeny, ease-of-calving legend and growth-test results
};

// What a card's layout holds beyond the shared header.
struct CardDesign {
    CardKind kind = CardKind::Cow;
    bool secondLine = true;  // the calf rows' colour and wean-percentage line
    bool shares = true;      // the share of the departed calves per left-herd reason
    bool bull = false;       // the progeny-values cards of a bull: his header and his calves' dams
    std::vector<std::string> valueTraits{};  // headings of the animal's own values block; none: no block
    std::vector<std::string> progenyTraits{};// headings of the calves' values (progeny-values cards)
};

// The headings of the national scheme's 13 values and of BreedPlan's 10.
extern const std::vector<std::string> kNationalTraits;
extern const std::vector<std::string> kNationalProgenyTraits;
std::vector<std::string> breedPlanTraits(const char* daysToCalving);

struct CardLayout {
    explicit CardLayout(CardDesign design);

    // Prints nothing; sets the card's second-line values of a calf row.
    void secondLine(const CalfRow& calf);
    void clearSecondLine();

    report::Report report;
    CardDesign design;
    const CowCard* card = nullptr;
    CalfRow row;
    CardAverages averages;
    std::int64_t today = 0;  // LOC:TODAY
    std::string title;      // LOC:OPSKRIF
    std::string sex;        // LOC:SEX (animal card)
    std::string colour;     // LOC:COLOUR
    std::string damMass;    // LOC:DAMMASS
    rt::Decimal weanPercent;  // LOC:WEANPERC
    rt::Decimal retainPercent;
    std::string leftHerdCode, leftHerdDescription;
    rt::Decimal leftHerdPercent;
    std::string valuesHeading;  // BLUPOPSKRIF
    std::string easeCode, easeDescription;    // one line of the ease-of-calving legend
    const PhaseCDResult* phaseCD = nullptr;  // the growth-test result being printed
};

}  // namespace vlk3a
