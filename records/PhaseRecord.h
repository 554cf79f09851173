// A weighing turned into (or refreshing) the animal's performance-phase
// record: the phase whose age window holds the weighing, the dam and her age
// correction, the corrected mass at the phase's standard age and its daily
// accumulation. The single and the group weighing both post through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlk05 {

// One performance-testing phase: its number, age window in days (both ends
// inclusive) and the standard age its masses are corrected to.
struct Phase {
    std::uint16_t number = 0;
    std::uint16_t youngest = 0;
    std::uint16_t oldest = 0;
    std::uint16_t measureDays = 0;
};
using PhaseList = std::vector<Phase>;

// Every phase of ZKS40 in phase-number order, read once before a save posts.
PhaseList readPhaseList();

// The weighing of the animal in the ZTC10 buffer.
struct PhaseWeighing {
    std::int32_t date = 0;
    std::uint16_t mass = 0;
    std::int64_t ageDays = 0;  // picks the phase and divides the growth
    std::string rear, feed, unreliable;
    // What the record's dam mass becomes.
    enum class DamRule {
        GivenWhenNotZero,  // damMass when not 0, else kept (the single weighing)
        WhenDamKnown,      // only when the dam is found with a birth date: damMass when
                           // damMassGiven, else the dam's last mass (the group weighing)
    } damRule = DamRule::GivenWhenNotZero;
    std::uint16_t damMass = 0;
    bool damMassGiven = true;
};

// Posts the weighing inside the caller's open transaction over ZTP10 (never
// committing it). A weighing no phase window holds writes nothing. A failed
// add or rewrite rolls the transaction back, tells the user (bilingual,
// "Warning! Aborting") and answers false: the caller's save ends there.
bool PostPhaseRecord(const PhaseWeighing& weighing, const PhaseList& phases);

// The phase of an age: the first in the list whose window holds it.
const Phase* phaseOfAge(const PhaseList& phases, std::int64_t ageDays);

}  // namespace vlk05
