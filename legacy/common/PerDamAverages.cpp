// Unlike the main program's cow averages, every calving of lactation 2 and
// above counts here, twins' calvings each once: the converters number twins'
// calvings alike and give each its period, and the averages they leave are
// those the earlier products showed. The sums are kept in 32 bits, far beyond
// what one dam reaches.
#include "legacy/common/PerDamAverages.h"

#include <cstdint>

#include "dictionary/Vlk01Access.h"
#include "shared/StraightWrite.h"

namespace legacy {

void perDamAverages() {
    dict::ZTC10Record& dam = dict::C10();
    dict::ZTC15Record& calving = dict::C15();
    dict::ZTC16Record& calf = dict::C16();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    static const int calvingsByDam = shared::keyIndex("C15:ANIMALNUMBERKEY");
    static const int calvesByCalving = shared::keyIndex("C16:CALVINGNUMBERKEY");

    std::uint32_t periodSum = 0, periods = 0, massSum = 0, masses = 0;
    calvings.ClearBuffer();
    calving.ANIMALNUMBER = dam.ANIMALNUMBER;
    if (calvings.SetOrderFromBuffer(calvingsByDam) == 0) {
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == dam.ANIMALNUMBER) {
            if (calving.LACTNUMBER > 1) {
                periodSum += calving.INTERCALVINGPERIOD;
                ++periods;
            }
            const std::uint32_t calvingNumber = calving.CALVINGNUMBER;
            calves.ClearBuffer();
            calf.CALVINGNUMBER = calvingNumber;
            if (calves.SetOrderFromBuffer(calvesByCalving) != 0) continue;
            while (calves.TryNext() == 0 && calf.CALVINGNUMBER == calvingNumber) {
                if (calf.BIRTHMASS == 0) continue;
                massSum += calf.BIRTHMASS;
                ++masses;
            }
        }
    }
    if (periods > 0) dam.AVEICP = static_cast<std::uint16_t>(periodSum / periods);
    if (masses > 0) dam.AVEBIRTHMASS = static_cast<std::uint16_t>(massSum / masses);
    shared::putStraight(dict::Access::ZTC10());
}

}  // namespace legacy
