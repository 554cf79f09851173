#include "shared/CowAverageWalk.h"

#include "dictionary/Vlk01Access.h"
#include "shared/StraightWrite.h"

namespace shared {

void CowAverageWalk::calving(std::uint16_t lactation, std::uint16_t interCalvingPeriod) {
    // A second record of a lactation (or the same record again) follows its
    // first in key order, so comparing with the last lactation met suffices.
    const bool firstOfLactation = !anyCalving_ || lactation != lastLactation_;
    if (lactation > 1 && firstOfLactation) {
        periodTotal_ += interCalvingPeriod;
        ++lactations_;
    }
    anyCalving_ = true;
    lastLactation_ = lactation;
}

void CowAverageWalk::calf(std::uint16_t birthMass) {
    if (birthMass == 0) return;
    massTotal_ += birthMass;
    ++masses_;
}

CowAverages CowAverageWalk::averages() const {
    CowAverages averages;
    if (lactations_ > 0) averages.interCalvingPeriod = static_cast<std::uint16_t>(periodTotal_ / lactations_);
    if (masses_ > 0) averages.birthMass = static_cast<std::uint16_t>(massTotal_ / masses_);
    return averages;
}

CowAverages CowAverageWalk::write() const {
    const CowAverages worked = averages();
    dict::ZTC10Record& cow = dict::C10();
    if (lactations_ > 0) cow.AVEICP = worked.interCalvingPeriod;
    if (masses_ > 0) cow.AVEBIRTHMASS = worked.birthMass;
    // An average with nothing to count stays as stored: the buffer's value may
    // be older than a save made elsewhere since it was read.
    if (lactations_ > 0 && masses_ > 0)
        putAnimalStraight({"C10:AVEICP", "C10:AVEBIRTHMASS"});
    else if (lactations_ > 0)
        putAnimalStraight({"C10:AVEICP"});
    else if (masses_ > 0)
        putAnimalStraight({"C10:AVEBIRTHMASS"});
    return worked;
}

}  // namespace shared
