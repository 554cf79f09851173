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
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "shared/DamAgeCorrection.h"
#include "shared/FileListWindow.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"

namespace shared {

namespace {

rt::Decimal gain(const rt::Decimal& mass, std::int64_t days) {
    if (days <= 0) return rt::Decimal();
    return (mass / rt::Decimal(days)).rounded(2);
}

// The re-posting of one animal's weighings, handed them in key order: the
// gains of each weighing with a mass, and the animal's summary of them.
class Posting {
  public:
    Posting(dict::ZTC10Record& animal, const rt::Decimal& correction)
        : animal_(animal),
          correction_(correction),
          birthMass_(animal.BIRTHMASS),
          previousMass_(birthMass_),
          birthDate_(animal.DATEOFBIRTH),
          previousDate_(birthDate_) {
        animal.LASTMASS = 0;
        animal.PREVIOUSMASS = 0;
        animal.LASTMASSDATE = 0;
        animal.LASTCONDITIONSCORE = 0;
        animal.PREVCONDITIONSCORE = 0;
        animal.LASTSHOULDERHEIGHT = 0;
    }

    // Takes the next weighing into the summary and lays its gains into it;
    // true when they differ from those it held.
    bool take(dict::ZTM10Record& weighing) {
        bool changed = false;
        if (weighing.MASS != 0) {
            const rt::Decimal mass(weighing.MASS);
            animal_.PREVIOUSMASS = animal_.LASTMASS;
            animal_.LASTMASS = weighing.MASS;
            animal_.LASTMASSDATE = weighing.RECORDDATE;
            const rt::Decimal dayAge = gain(mass + correction_ - birthMass_,
                                            static_cast<std::int64_t>(weighing.RECORDDATE) - birthDate_);
            const rt::Decimal daily =
                gain(mass - previousMass_, static_cast<std::int64_t>(weighing.RECORDDATE) - previousDate_);
            if (rt::Decimal(weighing.AVEDAYAGE) != dayAge || rt::Decimal(weighing.AVEDAILYGAIN) != daily) {
                weighing.AVEDAYAGE = dayAge;
                weighing.AVEDAILYGAIN = daily;
                changed = true;
            }
            previousMass_ = mass;
            previousDate_ = weighing.RECORDDATE;
        }
        if (weighing.CONDITIONSCORE != 0) {
            animal_.PREVCONDITIONSCORE = animal_.LASTCONDITIONSCORE;
            animal_.LASTCONDITIONSCORE = weighing.CONDITIONSCORE;
            animal_.LASTMASSDATE = weighing.RECORDDATE;
        }
        if (weighing.SHOULDERHEIGHT != 0) animal_.LASTSHOULDERHEIGHT = weighing.SHOULDERHEIGHT;
        return changed;
    }

  private:
    dict::ZTC10Record& animal_;
    const rt::Decimal correction_, birthMass_;
    rt::Decimal previousMass_;
    const std::int32_t birthDate_;
    std::int32_t previousDate_;
};

// The gains of the animal's weighings rewritten where they change, and its
// summary of the weighings laid into `animal`.
void repostWeighings(dict::ZTC10Record& animal, const rt::Decimal& correction) {
    const std::uint32_t animalNumber = animal.ANIMALNUMBER;
    Posting posting(animal, correction);
    dict::FileAccessClass& weighings = dict::Access::ZTM10();
    dict::ZTM10Record& weighing = dict::M10();
    static const int byAnimal = keyIndex("M10:ANIMALNUMBERKEY");
    weighings.ClearBuffer();
    weighing.ANIMALNUMBER = animalNumber;
    weighing.RECORDDATE = INT32_MIN;
    // Reading is held to the animal's own weighings: read on from a position
    // alone, each batch (of growing size) would also fetch the whole records
    // of the animals after it, only to stop at the first of them.
    if (weighings.SetOrderFromBuffer(byAnimal) == 0 && weighings.File()->setRange(byAnimal, 1) == 0)
        while (weighings.TryNext() == 0 && weighing.ANIMALNUMBER == animalNumber)
            if (posting.take(weighing)) putStraight(weighings);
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

int addWeighingReposting(dict::ZTC10Record& animal) {
    dict::FileAccessClass& weighings = dict::Access::ZTM10();
    dict::ZTM10Record& added = dict::M10();
    const rt::Decimal correction = damAgeCorrection(animal).factor;
    // The weighings on file, only the fields the re-posting takes, in one
    // statement: read in key order they came in batches of a statement or
    // two each, every batch after a write starting again at one record.
    static const int byAnimal = keyIndex("M10:ANIMALNUMBERKEY");
    static const std::vector<int> taken = {fieldIndex("M10:RECORDDATE"),     fieldIndex("M10:MASS"),
                                           fieldIndex("M10:CONDITIONSCORE"), fieldIndex("M10:SHOULDERHEIGHT"),
                                           fieldIndex("M10:AVEDAYAGE"),      fieldIndex("M10:AVEDAILYGAIN")};
    std::vector<dict::ZTM10Record> onFile;
    dict::ZTM10Record range = added;
    range.ANIMALNUMBER = animal.ANIMALNUMBER;
    const int read = weighings.UseFile() != 0
                         ? weighings.GetError()
                         : weighings.File()->scan(byAnimal, reinterpret_cast<const unsigned char*>(&range), 1,
                                                  nullptr, taken, [&](const unsigned char* image) {
                                                      std::memcpy(&onFile.emplace_back(), image,
                                                                  sizeof(dict::ZTM10Record));
                                                  });
    std::stable_sort(onFile.begin(), onFile.end(),
                     [](const auto& a, const auto& b) { return a.RECORDDATE < b.RECORDDATE; });
    // Weighings of one day come in the order they were added, which the
    // pass does not give: with two of a day on file, the re-posting reads in key order.
    const bool sameDay = std::adjacent_find(onFile.begin(), onFile.end(), [](const auto& a, const auto& b) {
                             return a.RECORDDATE == b.RECORDDATE;
                         }) != onFile.end();
    if (read != 0 || sameDay) {
        if (const int rc = weighings.TryInsert()) return rc;
        repostWeighings(animal, correction);
        return 0;
    }
    // The new weighing is added last: after every weighing of its day.
    const auto at = std::upper_bound(onFile.begin(), onFile.end(), added.RECORDDATE,
                                     [](std::int32_t date, const auto& w) { return date < w.RECORDDATE; });
    static const std::vector<int> gains = {fieldIndex("M10:AVEDAYAGE"), fieldIndex("M10:AVEDAILYGAIN")};
    Posting posting(animal, correction);
    for (auto weighing = onFile.begin(); weighing != onFile.end(); ++weighing) {
        if (weighing == at) posting.take(added);
        if (!posting.take(*weighing)) continue;
        // One weighing of the animal on its day: rewritten in place, its gains alone.
        weighing->ANIMALNUMBER = animal.ANIMALNUMBER;
        const auto* image = reinterpret_cast<const unsigned char*>(&*weighing);
        long changed = 0;
        weighings.File()->assign(byAnimal, image, 2, nullptr, gains, image, changed);
    }
    if (at == onFile.end()) posting.take(added);
    return weighings.TryInsert();
}

void repostMassBeforeWrite(dict::ZTC10Record& animal) {
    // The dam's look-up leaves the animal file on the record the caller
    // writes next (a write goes to the record read last).
    repostWeighings(animal, damAgeCorrection(animal).factor);
}

}  // namespace shared
