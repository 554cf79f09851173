// The walk behind the cow averages: the cow's calvings in animal-number order
// and each calving's calves, giving her mean inter-calving period and the
// mean non-zero birth mass of her calves, fractions dropped. Which calvings
// count for the period is the caller's rule: the main program counts each
// lactation above 1 once (by its first calving record); the converters of
// earlier products count every calving of lactation 2 and above, twins'
// calvings each, as those products showed them.
#pragma once

#include "shared/HerdCalculations.h"

namespace shared {

enum class PeriodCounting { FirstOfLactation, EveryCalving };

// The cow in the ZTC10 buffer: her averages, set in the buffer's AVEICP and
// AVEBIRTHMASS where there was something to count (else they keep their
// values); nothing is written.
CowAverages averagesOfCow(PeriodCounting counting);

}  // namespace shared
