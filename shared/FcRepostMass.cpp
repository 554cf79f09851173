// FCREPOSTMASS: the gains of every weighing of an animal (per day of age,
// corrected for its dam's age at its birth, and per day since the weighing
// before) and its last mass, condition score and height.
//
// The summary is rebuilt from the weighings alone, so re-posting twice gives
// the same answer and a deleted last weighing takes its mass with it. A
// weighing on the date of birth or on the date of the weighing before has no
// days to divide by and gets a gain of 0. Gains are rounded to two places.
// Only weighings whose gains come out different are rewritten: a weighing
// added at the end changes its own gains and no earlier ones, and every
// rewrite costs a write with its undo capture.
#include <climits>

#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "shared/DamAgeCorrection.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"

namespace shared {

namespace {

rt::Decimal gain(const rt::Decimal& mass, std::int64_t days) {
    if (days <= 0) return rt::Decimal();
    return (mass / rt::Decimal(days)).rounded(2);
}

// The gains of the animal's weighings rewritten where they change, and its
// summary of the weighings laid into `animal`.
void repostWeighings(dict::ZTC10Record& animal, const rt::Decimal& correction) {
    const std::uint32_t animalNumber = animal.ANIMALNUMBER;
    const std::int32_t birthDate = animal.DATEOFBIRTH;
    const rt::Decimal birthMass(animal.BIRTHMASS);
    rt::Decimal previousMass = birthMass;
    std::int32_t previousDate = birthDate;
    animal.LASTMASS = 0;
    animal.PREVIOUSMASS = 0;
    animal.LASTMASSDATE = 0;
    animal.LASTCONDITIONSCORE = 0;
    animal.PREVCONDITIONSCORE = 0;
    animal.LASTSHOULDERHEIGHT = 0;

    dict::FileAccessClass& weighings = dict::Access::ZTM10();
    dict::ZTM10Record& weighing = dict::M10();
    static const int byAnimal = keyIndex("M10:ANIMALNUMBERKEY");
    weighings.ClearBuffer();
    weighing.ANIMALNUMBER = animalNumber;
    weighing.RECORDDATE = INT32_MIN;
    // Reading is held to the animal's own weighings: read on from a position
    // alone, each batch (of growing size) would also fetch the whole records
    // of the animals after it, only to stop at the first of them.
    if (weighings.SetOrderFromBuffer(byAnimal) == 0 && weighings.File()->setRange(byAnimal, 1) == 0) {
        while (weighings.TryNext() == 0 && weighing.ANIMALNUMBER == animalNumber) {
            if (weighing.MASS != 0) {
                const rt::Decimal mass(weighing.MASS);
                animal.PREVIOUSMASS = animal.LASTMASS;
                animal.LASTMASS = weighing.MASS;
                animal.LASTMASSDATE = weighing.RECORDDATE;
                const rt::Decimal dayAge = gain(mass + correction - birthMass,
                                                static_cast<std::int64_t>(weighing.RECORDDATE) - birthDate);
                const rt::Decimal daily =
                    gain(mass - previousMass, static_cast<std::int64_t>(weighing.RECORDDATE) - previousDate);
                if (rt::Decimal(weighing.AVEDAYAGE) != dayAge ||
                    rt::Decimal(weighing.AVEDAILYGAIN) != daily) {
                    weighing.AVEDAYAGE = dayAge;
                    weighing.AVEDAILYGAIN = daily;
                    putStraight(weighings);
                }
                previousMass = mass;
                previousDate = weighing.RECORDDATE;
            }
            if (weighing.CONDITIONSCORE != 0) {
                animal.PREVCONDITIONSCORE = animal.LASTCONDITIONSCORE;
                animal.LASTCONDITIONSCORE = weighing.CONDITIONSCORE;
                animal.LASTMASSDATE = weighing.RECORDDATE;
            }
            if (weighing.SHOULDERHEIGHT != 0) animal.LASTSHOULDERHEIGHT = weighing.SHOULDERHEIGHT;
        }
    }
}

}  // namespace

void FCREPOSTMASS(std::uint32_t animalNumber) {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    static const int byNumber = keyIndex("C10:ANIMALNUMBERKEY");
    dict::C10().ANIMALNUMBER = animalNumber;
    if (animals.TryFetch(byNumber) != 0) return;
    repostMassOf(dict::C10());
}

void repostMassOf(const dict::ZTC10Record& stored) {
    dict::ZTC10Record& animal = dict::C10();
    if (&stored != &animal) animal = stored;
    repostWeighings(animal, damAgeCorrection(animal).factor);
    putAnimalStraight({"C10:LASTMASS", "C10:PREVIOUSMASS", "C10:LASTMASSDATE", "C10:LASTCONDITIONSCORE",
                       "C10:PREVCONDITIONSCORE", "C10:LASTSHOULDERHEIGHT"});
}

void repostMassBeforeWrite(dict::ZTC10Record& animal) {
    // The dam's look-up leaves the animal file on the record the caller
    // writes next (a write goes to the record read last).
    repostWeighings(animal, damAgeCorrection(animal).factor);
}

}  // namespace shared
