// The conversion of the Tarn Holt tables into the data set of the calling
// thread's folder, step by step, as the conversion window runs it. Each step
// reads its tables in file order and writes straight into the data files. A
// checked write that fails ends the step with the stop message ("Unable to
// Add ZtC10 ... " and the error text), after which nothing else may run; the
// window then discards the whole conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "legacy/common/AnimalCodes.h"
#include "legacy/common/SourceTable.h"
#include "legacy/common/Summary.h"
#include "dictionary/Vlk01.h"

namespace legconv {

class TarnHoltConversion {
public:
    TarnHoltConversion(std::vector<std::unique_ptr<legacy::SourceTable>>& sources, legacy::Summary& summary)
        : sources(sources), summary(summary) {}

    std::vector<std::unique_ptr<legacy::SourceTable>>& sources;  // indexed by TarnHoltTable
    legacy::Summary& summary;
    std::set<std::string> leftHerdCodes;  // the left-herd codes the user selected
    // Told after each source record: records done and the step's total.
    std::function<void(std::uint32_t done, std::uint32_t total)> progress;

    std::uint32_t herds = 0, bulls = 0, calvings = 0;
    std::string herdCode;   // the last herd's code, given to every animal
    std::string lastBreed;  // the breed of the last animal with one
    std::string stop;       // the stop message of a failed checked write
    std::uint32_t unwritten = 0;  // records of the unchecked writes that could not be written

    // Step 1: the herds. False after a stop.
    bool convertHerds();
    // Step 2: the animals with their sires, breeds, birth groups, departures
    // and phase weighings, then the birth groups of the group table.
    bool convertAnimals();
    // Step 3: calvings with their calves and the calves' weighings; each
    // dam's lactation numbers and inter-calving periods; the dams' own data,
    // services and pregnancy.
    bool convertCalvings();
    // The code tables, each its own step in the window's order: left-herd
    // codes (4), breeds (5), correction factors (6), colours and the
    // veterinary class of the events (8), ailments (9), rejection reasons
    // (11), generations (12), traits and scores (13).
    bool convertCodeTable(int step);
    // Step 7: the per-dam averages of every female.
    void damAverages();
    // Step 10: events into veterinary records and departure details.
    bool convertEvents();
    // Step 14: the dams' trait scores into classifications.
    bool convertClassifications();
    // Last: the earlier product's service types and conceived-by codes to
    // this system's, each file's changes in one transaction.
    bool renumberCodes();

private:
    // newSire: the number announced for a sire the animal names who is not
    // on file yet, else 0.
    bool convertAnimal(legacy::SourceTable& conb, std::uint32_t record, std::uint32_t& newSire);
    // The phase weighings of the animal in the animal buffer from a table's
    // four phase column groups; missingOnly keeps the phases it has already.
    void addPhaseWeighings(legacy::SourceTable& table, std::uint32_t record, bool missingOnly);
    // Each dam's calvings' lactation numbers and periods by date, as they
    // are added (see convertCalvings).
    using CalvingNumbers =
        std::unordered_map<std::uint32_t, std::map<std::int32_t, std::pair<std::uint16_t, std::uint16_t>>>;
    // added: the numbers the calvings were added with; asAdded: the calving
    // file held only this step's calvings, all added with those numbers.
    void numberLactations(const CalvingNumbers& added, bool asAdded);
    // number: the dam's; lactation: her lactation as the lactations left it.
    void convertDam(legacy::SourceTable& conf, std::uint32_t record, std::uint32_t number,
                    std::uint16_t lactation);
    void writeDamCalvings();
    void addService(legacy::SourceTable& conf, std::uint32_t record, int service);
    // A yyyymmdd column's day number; a text that is no date is listed and gives 0.
    std::int32_t dateOf(legacy::SourceTable& table, std::uint32_t record, const char* column);
    bool failed(std::string what, dict::FileAccessClass& file);

    std::uint32_t highestAnimal_ = 0;
    legacy::AnimalCodes codes_;  // the animal file's numbers by code, for the step that runs
    std::set<std::string> breedsOnFile_, groupsOnFile_;  // the animals step's codes looked for, upper-cased
    // Each dam's last calving date and lactation as the lactations give them,
    // until they are written.
    std::map<std::uint32_t, std::pair<std::int32_t, std::uint16_t>> damCalvings_;
};

}  // namespace legconv
