// The generated herd as the work tools' benchmarks use it: the program
// folder's shared codes beside it, a breeding group of live cows with its
// bull, a growth-test group of bulls with its weigh days and weighings, and
// a paddock with its stay, written in `prepare` of the herd copies.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace worktoolsbench {

struct WorkHerdFacts {
    std::uint32_t groupCows = 0;    // cows of breeding group "BG1"
    std::uint32_t testBulls = 0;    // bulls of growth-test group 1
    std::string treatmentCode;      // a treatment of the herd's code file
    std::string largestGroup;       // the birth group with the most animals
    std::uint32_t largestGroupSize = 0;
    // Live animals put into paddock "PA" (from the highest numbers down),
    // the ones the departure case books as departed: number and code.
    std::vector<std::pair<std::uint32_t, std::string>> inPaddock;
};

// Runs in the current folder (the managed copy before it is copied).
WorkHerdFacts prepareWorkHerd(std::uint32_t groupCows, std::uint32_t testBulls, int weighDays,
                              std::int32_t lastDay, std::uint32_t paddockAnimals = 0);

// What the old-model copy of the herd holds for the rebuild to change.
struct OldModelFacts {
    std::uint32_t sires = 0;         // bulls moved into the old sires file
    std::uint32_t departedOnly = 0;  // departed animals kept only as a left-herd row
    std::uint32_t herdAnimals = 0;   // in-herd animals without history code or split
};

// Turns the generated herd in the current folder back into the data of an
// older release: every bull that sired a calf leaves ZTC10 (and ZTC90) for
// the old sires file ZTS10 under his number, so every sire reference points
// at an old sire number; every second departed animal is only a left-herd
// row; herd animals lose their history code and code split; the old phase
// file ZTP11 holds a few records.
OldModelFacts prepareOldModel();

// Years of seasons a generated herd of this size spans in these benchmarks.
inline int yearsFor(std::uint32_t animals) {
    return animals <= 1000 ? 5 : animals <= 10000 ? 10 : 20;
}

}  // namespace worktoolsbench
