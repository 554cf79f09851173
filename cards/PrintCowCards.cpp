// PrintCowCards: one cow card per row the set-up window left in the thread's
// work file — the cow's particulars, pedigree and photo, her own performance,
// one row per calf with its phase results, averages and counts, the retained
// share and the departed calves per left-herd reason, and with `withValues` 1
// her national-scheme breeding values.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintCowCards(std::uint8_t withValues) {
    const bool values = withValues == 1;
    CardLayout layout({.kind = CardKind::Cow, .valueTraits = values ? kNationalTraits : std::vector<std::string>{}});
    runCardReport("PrintCowCards", layout, {.departures = true, .values = values ? nationalValues : nullptr});
}

}  // namespace vlk3a
