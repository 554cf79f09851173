// PrintBpKoeiCowCards: the cow card with the calves' phase results and the
// cow's own BreedPlan values of the group run (`run` 1) or the interim run (2)
// — without the calf rows' second line or the shares of the left-herd reasons.
// Any other run prints no values block.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintBpKoeiCowCards(std::uint8_t run) {
    CardLayout layout({.kind = CardKind::Cow,
                       .secondLine = false,
                       .shares = false,
                       .valueTraits = breedPlanTraits("DaysToClf")});
    runCardReport("PrintBpKoeiCowCards", layout,
                  {.departures = true, .values = [run](std::uint32_t animal) { return breedPlanValues(animal, run); }});
}

}  // namespace vlk3a
