// Unlike the main program's cow averages, every calving of lactation 2 and
// above counts here, twins' calvings each once: the converters number twins'
// calvings alike and give each its period, and the averages they leave are
// those the earlier products showed.
#include "legacy/common/PerDamAverages.h"

#include "dictionary/Vlk01Access.h"
#include "shared/CowAverageWalk.h"
#include "shared/StraightWrite.h"

namespace legacy {

void perDamAverages() {
    const dict::ZTC10Record& dam = dict::C10();
    const std::uint16_t interCalvingPeriod = dam.AVEICP, birthMass = dam.AVEBIRTHMASS;
    shared::averagesOfCow(shared::PeriodCounting::EveryCalving);
    // Most cows keep both (no calvings, or the values a rerun left): a
    // write of the same record would only cost its index updates.
    if (dam.AVEICP != interCalvingPeriod || dam.AVEBIRTHMASS != birthMass)
        shared::putStraight(dict::Access::ZTC10());
}

}  // namespace legacy
