// The generated herd: a data set of a beef-cattle stud written straight into a
// data-set folder, the one herd every benchmark and every test that needs a
// herd of some size runs on.
//
// What it promises:
// - The same folder, animal count, years and seed give the same records, byte
//   for byte, on every machine (its own random numbers, no clock, a fixed last
//   year).
// - Exactly `animals` animals: founder cows and bulls, calves born in the
//   herd over `years` calving seasons (each with its sire, dam, maternal sire,
//   breed, herd and birth group), and heifers bought in where the cows cannot
//   bear the season's calves. Animals that left the herd carry status 9, a
//   historical class and a departure record.
// - Around them: calvings and their calves, heats, services and pregnancy
//   checks, weighings with the performance-phase record of each phase,
//   treatments, notes, classifications with their trait scores, and the code
//   files those records name (breeds, herds, birth groups, staff, left-herd
//   reasons, ailments, treatments, traits and scores) and the settings record.
// - Added later, each from draws of its own so that the records above stay
//   as they were: breeding groups, user marks, birth notifications and
//   varied yearly masses; then the feeding status of every weighing and
//   phase record, and for a third of the animals the national scheme's
//   breeding values (ZTB90) and the BreedPlan group and interim runs'
//   (ZTB91, ZTB92).
// - Every record is a valid record of its file: the keys the files declare
//   unique stay unique, and every code a record names exists in its file.
// - Written through the keyed-file driver, one transaction per file and batch,
//   so 50,000 animals over 20 years take seconds. Files it writes are made anew;
//   other files of the folder are left alone.
//
// The shared code files of the program folder (sexes, phases, ...) are not
// written: they belong to the program folder, not to a data set. The one
// exception is the feeding statuses (ZkS15), which the program ships empty:
// they are written into the herd's folder, where the benchmarks name the
// program's files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace herd {

struct HerdOptions {
    std::uint32_t animals = 1000;
    int years = 5;
    std::uint64_t seed = 1;
    int lastYear = 2025;  // the last calving season; the data end on 31 December of it
};

// What was written: record counts by file label ("ZTC10" ...), and the facts
// a test or benchmark looks records up by.
struct HerdSummary {
    std::map<std::string, std::uint64_t> records;
    std::uint32_t animals = 0;   // animal numbers run from 1 to this
    std::uint32_t inHerd = 0;    // animals still in the herd at the end
    std::uint32_t departed = 0;  // animals with a departure record
    std::uint32_t bulls = 0;     // animals that served as sires
    std::int32_t firstDay = 0;   // 1 January of the first season
    std::int32_t lastDay = 0;    // 31 December of the last season
    std::uint64_t total() const;
};

// A failure of the driver while writing: the file and the driver's error.
class HerdError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes the herd into `folder` (made when missing). The calling logical
// thread's current folder is the same afterwards as before. Throws HerdError.
HerdSummary generateHerd(const std::filesystem::path& folder, const HerdOptions& options);
inline HerdSummary generateHerd(const std::filesystem::path& folder, std::uint32_t animals, int years,
                                std::uint64_t seed = 1) {
    return generateHerd(folder, HerdOptions{animals, years, seed});
}

// A herd generated once per process for the benchmarks and tests that only
// read it: the same arguments give the same folder (under the temporary
// folder, removed when the process ends). A benchmark that writes copies it
// first (std::filesystem::copy) so every run starts from the same records.
const std::filesystem::path& sharedHerd(std::uint32_t animals, int years, std::uint64_t seed = 1);

// The code an animal of a generated herd carries: the herd's letters, the
// year of birth and its number in the herd's births of that year ("KVA2010"
// + "00012"). Benchmarks look animals up by it.
std::string animalCode(int herdIndex, int birthYear, std::uint32_t sequence);

}  // namespace herd
