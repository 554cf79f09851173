// PrintIntergisBullCards: the bull card with his progeny's national-scheme
// breeding values — each calf with values once (from its calving when it has
// one, else from the animal file), in date order, with its 13 values and
// accuracies.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintIntergisBullCards() {
    CardLayout layout({.kind = CardKind::ProgenyValues,
                       .secondLine = false,
                       .shares = false,
                       .bull = true,
                       .progenyTraits = kNationalProgenyTraits});
    runCardReport("PrintIntergisBullCards", layout, {.values = nationalValuesShortest});
}

}  // namespace vlk3a
