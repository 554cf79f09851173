// The layout the cow and animal cards share (landscape): the page header
// with the herd, the card header with the animal's particulars, pedigree tree
// and photo and its own performance line, the calf rows (two lines each), the
// averages and counts, and the empty band DETAILBREAK that starts each card
// on a new page. The cow card adds the left-herd lines and the breeding
// values; the animal card its sex and a signature line instead.
//
// The bands read their values from the card being printed (`card`), the
// calf row being printed (`row`) and the averages so far (`averages`).
#pragma once

#include <cstdint>
#include <string>

#include "cards/CowCard.h"
#include "platform/report/Report.h"

namespace vlk3a {

enum class CardKind { Cow, Animal };

struct CardLayout {
    explicit CardLayout(CardKind kind);

    // Prints nothing; sets the card's second-line values of a calf row.
    void secondLine(const CalfRow& calf);
    void clearSecondLine();

    report::Report report;
    CardKind kind;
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
};

}  // namespace vlk3a
