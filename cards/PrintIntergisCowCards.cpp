// PrintIntergisCowCards: the cow card with each calf's national-scheme
// breeding values in place of its phase results — every calf row with its
// calving's date, period and sire and the calf's 13 values and accuracies —
// ending with the cow's own values.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintIntergisCowCards() {
    CardLayout layout({.kind = CardKind::ProgenyValues,
                       .secondLine = false,
                       .shares = false,
                       .valueTraits = kNationalTraits,
                       .progenyTraits = kNationalProgenyTraits});
    runCardReport("PrintIntergisCowCards", layout, {.values = nationalValues});
}

}  // namespace vlk3a
