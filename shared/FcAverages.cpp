// FCAVERAGES: the cow's average inter-calving period (each lactation above 1
// counted once, by its first calving record) and the average non-zero birth
// mass of all her calves, through the walk the converters share with their
// own counting rule. An average with nothing to count keeps its value. The
// totals are kept wide: a long-lived cow's periods add up past 16 bits.
#include "dictionary/Vlk01Access.h"
#include "shared/CowAverageWalk.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"

namespace shared {

CowAverages averagesOfCow(PeriodCounting counting) {
    dict::ZTC10Record& cow = dict::C10();
    dict::ZTC15Record& calving = dict::C15();
    dict::ZTC16Record& calf = dict::C16();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    static const int calvingsByAnimal = keyIndex("C15:ANIMALNUMBERKEY");
    static const int calvesByCalving = keyIndex("C16:CALVINGNUMBERKEY");

    std::uint64_t periodTotal = 0, lactations = 0, massTotal = 0, masses = 0;
    bool anyRead = false;
    std::uint16_t lastLactation = 0;

    calvings.ClearBuffer();
    calving.ANIMALNUMBER = cow.ANIMALNUMBER;
    calving.LACTNUMBER = 0;
    if (calvings.SetOrderFromBuffer(calvingsByAnimal) == 0) {
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow.ANIMALNUMBER) {
            const bool counted =
                counting == PeriodCounting::EveryCalving || !anyRead || calving.LACTNUMBER != lastLactation;
            if (calving.LACTNUMBER > 1 && counted) {
                periodTotal += calving.INTERCALVINGPERIOD;
                ++lactations;
            }
            anyRead = true;
            lastLactation = calving.LACTNUMBER;

            const std::uint32_t calvingNumber = calving.CALVINGNUMBER;
            calves.ClearBuffer();
            calf.CALVINGNUMBER = calvingNumber;
            if (calves.SetOrderFromBuffer(calvesByCalving) != 0) continue;
            while (calves.TryNext() == 0 && calf.CALVINGNUMBER == calvingNumber) {
                if (calf.BIRTHMASS == 0) continue;
                massTotal += calf.BIRTHMASS;
                ++masses;
            }
        }
    }
    CowAverages averages;
    if (lactations > 0) cow.AVEICP = averages.interCalvingPeriod = static_cast<std::uint16_t>(periodTotal / lactations);
    if (masses > 0) cow.AVEBIRTHMASS = averages.birthMass = static_cast<std::uint16_t>(massTotal / masses);
    return averages;
}

CowAverages FCAVERAGES() {
    const CowAverages averages = averagesOfCow(PeriodCounting::FirstOfLactation);
    putAnimalStraight({"C10:AVEICP", "C10:AVEBIRTHMASS"});
    return averages;
}

}  // namespace shared
