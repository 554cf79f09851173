// The rule behind the cow averages, fed by whichever walk reads her calvings
// and their calves: her mean inter-calving period over the lactations above
// 1, each counted once by its first calving record (a period of 0 counts),
// and the mean non-zero birth mass of all her calves, fractions dropped.
// FCAVERAGES walks the files itself; a window that walks the same calvings
// and calves for its own rows feeds the rule as it goes and writes once,
// instead of reading them all a second time. The totals are kept wide: a
// long-lived cow's periods add up past 16 bits.
#pragma once

#include <cstdint>

#include "shared/HerdCalculations.h"

namespace shared {

class CowAverageWalk {
  public:
    // A calving record of the cow, in C15:ANIMALNUMBERKEY order (lactation
    // order). The same record given again straight after itself, as a walk
    // that meets it once with each of its calves does, changes nothing.
    void calving(std::uint16_t lactation, std::uint16_t interCalvingPeriod);
    // A calf of one of her calving records.
    void calf(std::uint16_t birthMass);

    // The averages, 0 where there was nothing to count.
    CowAverages averages() const;
    // Sets the averages that had something to count in the thread's ZTC10
    // buffer and writes those fields over the cow's stored record (nothing is
    // written when it already holds them); the others stay as stored.
    // Answers averages().
    CowAverages write() const;

  private:
    std::uint64_t periodTotal_ = 0, lactations_ = 0, massTotal_ = 0, masses_ = 0;
    bool anyCalving_ = false;
    std::uint16_t lastLactation_ = 0;
};

}  // namespace shared
