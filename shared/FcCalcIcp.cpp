// FCCALCICP: walks the cow's calvings in lactation order, giving each the days
// since the calving before it (0 on lactation 1) and the cow her last calving
// date and lactation. A first record of a later lactation (history taken on
// after some calvings) keeps its period: there is nothing to count from.
#include "dictionary/Vlk01Access.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"

namespace shared {

void FCCALCICP() {
    dict::ZTC10Record& cow = dict::C10();
    dict::ZTC15Record& calving = dict::C15();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    static const int byAnimal = keyIndex("C15:ANIMALNUMBERKEY");

    cow.LASTCALVINGDATE = 0;
    cow.LACTATIONNUMBER = 0;
    std::int32_t previousDate = 0;

    calvings.ClearBuffer();
    calving.ANIMALNUMBER = cow.ANIMALNUMBER;
    calving.LACTNUMBER = 0;
    if (calvings.SetOrderFromBuffer(byAnimal) == 0) {
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow.ANIMALNUMBER) {
            if (calving.LACTNUMBER == 1) {
                calving.INTERCALVINGPERIOD = 0;
                putStraight(calvings);
            } else if (previousDate != 0) {
                const std::int32_t days = calving.CALVINGDATE - previousDate;
                // A calving dated before the one it follows has no period to
                // store in an unsigned field.
                calving.INTERCALVINGPERIOD =
                    static_cast<std::uint16_t>(days > 0 && days <= 0xFFFF ? days : 0);
                putStraight(calvings);
            }
            cow.LASTCALVINGDATE = calving.CALVINGDATE;
            cow.LACTATIONNUMBER = calving.LACTNUMBER;
            previousDate = calving.CALVINGDATE;
        }
    }
    putAnimalStraight({"C10:LASTCALVINGDATE", "C10:LACTATIONNUMBER"});
}

}  // namespace shared
