// The veterinary report's selection: the codes tagged in the three lists of
// its set-up window. Each window keeps its own three lists (so two copies of
// the window never share tags); the report, run on the window's thread,
// reads those of the window open there.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vlk3b {

struct VeterinaryTagLists {
    std::set<std::string> VeterinaryAnimalTags;     // animal codes
    std::set<std::string> VeterinaryAilmentTags;    // ailment codes
    std::set<std::string> VeterinaryTreatmentTags;  // treatment codes
};

// The lists of the set-up window open on this thread; empty lists when none is.
const VeterinaryTagLists& veterinaryTags();
// The window hands its lists to its thread while it is open (null when it closes).
void setVeterinaryTags(const VeterinaryTagLists* lists);

// The report of the tagged animals' treatments dated fromDate to toDate
// (both included) whose ailment and treatment are blank or tagged.
void PrintAnimalsVeterinary(std::int32_t fromDate, std::int32_t toDate);

}  // namespace vlk3b
