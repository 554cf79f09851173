// Brings departed animals of a copy of the generated herd back into the herd
// until a given share of its animals is departed, for the benchmarks whose
// case is a herd with fewer departures than the generator's twenty years
// leave (it leaves most animals departed). The generator itself stays as it
// is: every benchmark shares it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"

namespace herd {

// In the current folder: departed animals recalled as the historical list's
// Recall does (the animal rewritten by `recallFromHistory`, its departure
// removed), spread evenly over the departed in record order, until at most
// `departedShare` of all animals is departed. Non-herd animals and
// recipients stay as they are. Returns the share departed afterwards.
inline double recallDeparted(double departedShare) {
    using namespace dict;
    FileAccessClass& animals = Access::ZTC10();
    FileAccessClass& departures = Access::ZTC90();
    animals.Open();
    departures.Open();
    animals.UseFile();
    departures.UseFile();

    std::size_t total = 0;
    std::vector<std::uint32_t> departed;
    animals.SetOrder(-1);
    animals.ClearBuffer();
    while (animals.TryNext() == 0) {
        ++total;
        if (animalState(C10()) == AnimalState::Historical) departed.push_back(C10().ANIMALNUMBER);
    }
    const auto keep = static_cast<std::size_t>(departedShare * static_cast<double>(total));
    const std::size_t recall = departed.size() > keep ? departed.size() - keep : 0;

    // One transaction: a commit each would wait on the disk each.
    storage::KeyedFile* const files[] = {animals.File(), departures.File()};
    storage::logout(std::chrono::seconds(5), files);
    const int byNumber = shared::keyIndex("C10:ANIMALNUMBERKEY");
    const int departureByNumber = shared::keyIndex("C90:ANIMALNUMBERKEY");
    std::size_t recalled = 0;
    for (std::size_t i = 0; i < departed.size(); ++i) {
        // Every departed animal whose share of `recall` reaches a whole one.
        if ((i + 1) * recall / departed.size() == i * recall / departed.size()) continue;
        animals.ClearBuffer();
        C10().ANIMALNUMBER = departed[i];
        if (animals.TryFetch(byNumber) != 0) continue;
        recallFromHistory(C10());
        if (animals.TryUpdate() != 0) continue;
        ++recalled;
        departures.ClearBuffer();
        C90().ANIMALNUMBER = departed[i];
        if (departures.TryFetch(departureByNumber) == 0) departures.TryDeleteRecord();
    }
    storage::commit();
    departures.Close();
    animals.Close();
    return total == 0 ? 0.0
                      : static_cast<double>(departed.size() - recalled) / static_cast<double>(total);
}

}  // namespace herd
