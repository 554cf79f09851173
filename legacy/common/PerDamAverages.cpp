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
    shared::averagesOfCow(shared::PeriodCounting::EveryCalving);
    shared::putStraight(dict::Access::ZTC10());
}

}  // namespace legacy
