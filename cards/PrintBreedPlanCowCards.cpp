// PrintBreedPlanCowCards: the cow card with each calf's BreedPlan values of
// the group run (`run` 1) or the interim run (2) in place of its phase
// results, ending with the cow's own values of that run. With any other run
// no calf gets a row and no values are shown.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintBreedPlanCowCards(std::uint8_t run) {
    const std::vector<std::string> traits = breedPlanTraits("DayToClf");
    CardLayout layout({.kind = CardKind::ProgenyValues,
                       .secondLine = false,
                       .shares = false,
                       .valueTraits = traits,
                       .progenyTraits = traits});
    CardOptions options;
    if (run == 1 || run == 2) options.values = [run](std::uint32_t animal) { return breedPlanValues(animal, run); };
    runCardReport("PrintBreedPlanCowCards", layout, options);
}

}  // namespace vlk3a
