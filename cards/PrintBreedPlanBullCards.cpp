// PrintBreedPlanBullCards: the bull card with his progeny's BreedPlan values
// of the group run (`run` 1) or the interim run (2); with any other run no
// progeny is listed.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintBreedPlanBullCards(std::uint8_t run) {
    CardLayout layout({.kind = CardKind::ProgenyValues,
                       .secondLine = false,
                       .shares = false,
                       .bull = true,
                       .progenyTraits = breedPlanTraits("DayToClf")});
    CardOptions options;
    if (run == 1 || run == 2) options.values = [run](std::uint32_t animal) { return breedPlanValues(animal, run); };
    runCardReport("PrintBreedPlanBullCards", layout, options);
}

}  // namespace vlk3a
