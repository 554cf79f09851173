// FCAVERAGES: the cow's average inter-calving period and the average non-zero
// birth mass of all her calves, by the rule of CowAverageWalk, over her
// calvings read in key order and each calving's calves. An average with
// nothing to count keeps its value.
#include "dictionary/Vlk01Access.h"
#include "shared/CowAverageWalk.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"

namespace shared {

CowAverages FCAVERAGES() {
    const dict::ZTC10Record& cow = dict::C10();
    dict::ZTC15Record& calving = dict::C15();
    dict::ZTC16Record& calf = dict::C16();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    static const int calvingsByAnimal = keyIndex("C15:ANIMALNUMBERKEY");
    static const int calvesByCalving = keyIndex("C16:CALVINGNUMBERKEY");

    CowAverageWalk walk;
    calvings.ClearBuffer();
    calving.ANIMALNUMBER = cow.ANIMALNUMBER;
    calving.LACTNUMBER = 0;
    if (calvings.SetOrderFromBuffer(calvingsByAnimal) == 0) {
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow.ANIMALNUMBER) {
            walk.calving(calving.LACTNUMBER, calving.INTERCALVINGPERIOD);
            const std::uint32_t calvingNumber = calving.CALVINGNUMBER;
            calves.ClearBuffer();
            calf.CALVINGNUMBER = calvingNumber;
            if (calves.SetOrderFromBuffer(calvesByCalving) != 0) continue;
            while (calves.TryNext() == 0 && calf.CALVINGNUMBER == calvingNumber) walk.calf(calf.BIRTHMASS);
        }
    }
    return walk.write();
}

}  // namespace shared
