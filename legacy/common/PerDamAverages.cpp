// Unlike the main program's cow averages, every calving of lactation 2 and
// above counts here, twins' calvings each once: the converters number twins'
// calvings alike and give each its period, and the averages they leave are
// those the earlier products showed.
//
// The calvings, calves and animals are each read once, in lean passes of the
// few fields the averages need, rather than a walk of every cow's calvings
// and their calves: the sums are the same whatever order they are taken in.
// Only a dam whose averages change is written.
#include "legacy/common/PerDamAverages.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "shared/FileListWindow.h"
#include "shared/LeanPass.h"
#include "shared/StraightWrite.h"

namespace legacy {

namespace {

struct Sum {
    std::uint64_t total = 0, count = 0;
    void add(std::uint64_t value) {
        total += value;
        ++count;
    }
};

}  // namespace

int perDamAverages(const std::function<void()>& each) {
    // The birth masses of each calving's calves that have one.
    std::unordered_map<std::uint32_t, Sum> massesOfCalving;
    if (const int rc = shared::leanPass<dict::ZTC16Record>(
            dict::Access::ZTC16(), "C16:CALVINGNUMBERKEY", {"C16:CALVINGNUMBER", "C16:BIRTHMASS"},
            [&](const dict::ZTC16Record& calf) {
                if (calf.BIRTHMASS != 0) massesOfCalving[calf.CALVINGNUMBER].add(calf.BIRTHMASS);
            }))
        return rc;
    // Each dam's periods and her calves' masses.
    struct DamSums {
        Sum periods, masses;
    };
    std::unordered_map<std::uint32_t, DamSums> sumsOfDam;
    if (const int rc = shared::leanPass<dict::ZTC15Record>(
            dict::Access::ZTC15(), "C15:ANIMALNUMBERKEY",
            {"C15:ANIMALNUMBER", "C15:LACTNUMBER", "C15:INTERCALVINGPERIOD", "C15:CALVINGNUMBER"},
            [&](const dict::ZTC15Record& calving) {
                DamSums& sums = sumsOfDam[calving.ANIMALNUMBER];
                if (calving.LACTNUMBER > 1) sums.periods.add(calving.INTERCALVINGPERIOD);
                if (const auto calves = massesOfCalving.find(calving.CALVINGNUMBER);
                    calves != massesOfCalving.end()) {
                    sums.masses.total += calves->second.total;
                    sums.masses.count += calves->second.count;
                }
            }))
        return rc;
    struct Animal {
        std::uint32_t number;
        std::uint16_t interCalvingPeriod, birthMass;
        bool female;
    };
    std::vector<Animal> animals;
    dict::FileAccessClass& animalFile = dict::Access::ZTC10();
    if (const int rc = shared::leanPass<dict::ZTC10Record>(
            animalFile, "C10:ANIMALNUMBERKEY",
            {"C10:ANIMALNUMBER", "C10:SEX", "C10:AVEICP", "C10:AVEBIRTHMASS"},
            [&](const dict::ZTC10Record& animal) {
                animals.push_back({animal.ANIMALNUMBER, animal.AVEICP, animal.AVEBIRTHMASS, animal.SEX == 1});
            }))
        return rc;
    std::sort(animals.begin(), animals.end(),
              [](const Animal& a, const Animal& b) { return a.number < b.number; });

    // Only the two averages are written, in one statement a dam.
    static const int byNumber = shared::keyIndex("C10:ANIMALNUMBERKEY");
    const std::vector<int> averageFields = {shared::fieldIndex("C10:AVEICP"),
                                            shared::fieldIndex("C10:AVEBIRTHMASS")};
    dict::ZTC10Record& dam = dict::C10();
    for (const Animal& animal : animals) {
        const auto sums = animal.female ? sumsOfDam.find(animal.number) : sumsOfDam.end();
        if (sums != sumsOfDam.end()) {
            const Sum& periods = sums->second.periods;
            const Sum& masses = sums->second.masses;
            const std::uint16_t interCalvingPeriod =
                periods.count ? static_cast<std::uint16_t>(periods.total / periods.count)
                              : animal.interCalvingPeriod;
            const std::uint16_t birthMass =
                masses.count ? static_cast<std::uint16_t>(masses.total / masses.count) : animal.birthMass;
            if (interCalvingPeriod != animal.interCalvingPeriod || birthMass != animal.birthMass) {
                animalFile.ClearBuffer();
                dam.ANIMALNUMBER = animal.number;
                const std::vector<unsigned char> range(animalFile.Buffer(),
                                                       animalFile.Buffer() + animalFile.RecordLength());
                dam.AVEICP = interCalvingPeriod;
                dam.AVEBIRTHMASS = birthMass;
                long changed = 0;
                animalFile.File()->assign(byNumber, range.data(), 1, nullptr, averageFields,
                                          animalFile.Buffer(), changed);
            }
        }
        if (each) each();
    }
    return 0;
}

}  // namespace legacy
