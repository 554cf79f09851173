// The computations the cow, animal and bull cards share, worked out for the
// animal of the current work-file row: its records (animal, sire, herd,
// registration class), its photo, its three-generation pedigree, colour, age
// and status, its calves' rows with their phase results, its own performance,
// the averages and counts over the calf rows, and its national-scheme
// breeding values.
//
// Every value is worked out anew for each card: a look-up that finds nothing
// leaves its values blank or 0, never the previous card's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/runtime/Decimal.h"

namespace vlk3a {

// An animal's breeding values of one scheme as value / accuracy texts, in the
// order its card prints them.
struct BreedingValues {
    bool found = false;
    std::int32_t date = 0;
    std::vector<std::string> pairs;  // value, accuracy, value, accuracy ...
};
// The national scheme's 13 pairs (ZTB90): values with two decimals (the
// cow cards) or as the shortest text that reads back ("1.5", "-0.25", "12": the
// bull card), accuracies whole.
BreedingValues nationalValues(std::uint32_t animalNumber);
BreedingValues nationalValuesShortest(std::uint32_t animalNumber);
BreedingValues nationalValuesAs(std::uint32_t animalNumber, int places);
// BreedPlan's 10 pairs as the import stored them: run 1 the group run (ZTB91),
// 2 the interim run (ZTB92); any other run has none.
BreedingValues breedPlanValues(std::uint32_t animalNumber, int run);

// One calf row of a card (a calving's first calf carries the calving's data).
struct CalfRow {
    std::string calfCode;
    std::uint16_t birthMass = 0;
    std::uint16_t sex = 0;
    std::uint16_t lactation = 0;
    bool opensCalving = false;
    std::int32_t calvingDate = 0;
    std::string interCalvingPeriod;  // the cow's age at her first calving, else the days
    std::uint16_t cowMass = 0;
    rt::Decimal damPercent;
    std::string sireCode;
    struct Phase {
        std::uint16_t mass = 0;
        rt::Decimal ada;
        std::uint16_t index = 0;
    };
    std::array<Phase, 4> phases{};  // pre-wean, wean, 12 months, 18 months
    std::uint16_t weanDamMass = 0;
    std::int16_t efficiencyIndex = 0;
    std::string rejectionCode, userMark1, userMark2, leftHerdCode, colourCode;
    std::string easeOfCalving;      // the bull card's
    std::uint16_t serves = 0, conceivedBy = 0;  // the sectioned card's: the calving's
    float conditionScore = 0;
    std::string calfColourCode, patternCode;  // the sectioned card's: as the calf record has them
    std::int32_t order = 0;          // the bull card's: the calving date its rows sort by
    std::uint32_t calvingNumber = 0;
    std::uint32_t animalNumber = 0;  // 0: the calf is not in the animal file
    BreedingValues values;           // the progeny-values cards
};

// An average recomputed after every addition; whole-number averages keep the
// whole part, decimal ones their places.
struct Average {
    rt::Decimal sum;
    std::int64_t count = 0;
    void add(const rt::Decimal& value) {
        sum += value;
        ++count;
    }
    rt::Decimal whole() const;
    rt::Decimal places(int decimals) const;
};

struct CardAverages {
    Average icp, birthMass, cowMass, damMass;
    Average bothBirthMass;  // birth masses of the calves whose cow mass is known
    std::array<Average, 4> mass, ada, index;
    rt::Decimal damPercent;  // average birth mass over the average cow mass, over the same calves
    void add(CalfRow& row);
};

// One central growth-test result of a bull (phase C or D).
struct PhaseCDResult {
    std::string phase, centre;
    std::int32_t completed = 0;
    std::uint16_t ageDays = 0;
    std::int16_t adg = 0;
    std::uint16_t adgIndex = 0, ada = 0, adaIndex = 0;
    rt::Decimal efficiency;
    std::uint16_t efficiencyIndex = 0;
    float feedConversion = 0;
    std::uint16_t feedConversionIndex = 0, height = 0, length = 0, scrotum = 0;
    float skin = 0;
    std::uint16_t ticks = 0;
};

// What one card shows besides the records in the buffers.
struct CowCard {
    std::string photo;                    // a picture file to show, or empty
    std::array<std::string, 12> pedigree;  // paternal sire, dam, sire's sire, sire's dam, dam's sire, dam's dam, then maternal
    std::string colour;  // the row's colour description
    std::string age, status, departure;
    std::array<std::uint16_t, 4> ownMass{};
    std::array<rt::Decimal, 4> ownAda{};
    std::array<std::uint16_t, 4> ownIndex{};
    std::uint16_t ownWeanDamMass = 0;
    std::vector<CalfRow> calves;  // in lactation order, calves of a calving in their order
    int retained = 0, departed = 0;
    std::map<std::string, int> leftHerd;  // left-herd code → the departed calves with it
    BreedingValues values;  // the animal's own, when the card shows them
    std::vector<PhaseCDResult> phaseCD;  // the bull card's growth-test results
};

enum PedigreeCell {
    PaternalSire, PaternalDam, PaternalSireSire, PaternalSireDam, PaternalDamSire, PaternalDamDam,
    MaternalSire, MaternalDam, MaternalSireSire, MaternalSireDam, MaternalDamSire, MaternalDamDam
};

// Fetches by the key from the values in the buffer; a miss clears the buffer.
bool fetchOrClear(dict::FileAccessClass& file, std::string_view key);
// Reads the records whose leading key fields `prime` sets in the buffer, in
// key order, while `same` holds.
void eachRecord(dict::FileAccessClass& file, std::string_view key, const std::function<void()>& prime,
                const std::function<bool()>& same, const std::function<void()>& body);

// Reads the row's animal (ZTC10), its sire (ZTC10S), herd (ZTH10) and
// registration class (ZKS05) into their buffers; misses leave them cleared.
void readCardAnimal(std::uint32_t animalNumber);

// The animal's active photo (the first marked active, in photo-date order),
// when it names a regular local picture file the reports can show.
std::string cardPhoto(std::uint32_t animalNumber);
// The pedigree cells of the animal in the ZTC10 buffer with its sire in ZTC10S.
std::array<std::string, 12> cardPedigree();
// The colour description of a colour code (the colour buffer is left as found).
std::string colourDescription(const std::string& colourCode);
// Status and departure line of the animal in the ZTC10 buffer: "In Herd" and
// blank, or its left-herd reason and "date client price - age at leaving".
void cardStatus(CowCard& card);
// The calf rows of the cow in the ZTC10 buffer. With `departures` the calves
// that left the herd carry their reason and are counted as departed, the
// others on file as retained.
void cardCalves(CowCard& card, bool departures);
// The bull's progeny in the ZTC10 buffer: each calf of the calvings he
// sired once (a calving's data on its first calf's row; rows in calving-date
// order), then the animals naming him as sire that no calving listed (after
// them, in the order found, counted in no inter-calving average).
void bullProgeny(CowCard& card);
// The bull's progeny with breeding values (`values` of each calf): the calves
// of his calvings on file that have values, each row with its calving's
// data, and the animals naming him as sire not listed yet, all in date order.
void bullProgenyWithValues(CowCard& card, const std::function<BreedingValues(std::uint32_t)>& values);
// The bull's phase C and D results in phase order.
void bullPhaseCD(CowCard& card);

// The animal's own corrected masses, ADAs and indexes per phase and its wean dam mass.
void cardOwnPerformance(CowCard& card);
// The calves' rows of the progeny-values cards: every row with its calving's
// date, period and sire, and the calf's breeding values.
void cardCalvesWithValues(CowCard& card, const std::function<BreedingValues(std::uint32_t)>& values);

// The animal's records, photo, pedigree, colour, age and status for a work-file row.
CowCard workOutCardHeader(std::uint32_t animalNumber, const std::string& colourCode);

// The percentage a / b × 100 to one decimal (half away from zero); 0 when b is 0.
rt::Decimal percent(const rt::Decimal& a, const rt::Decimal& b);

}  // namespace vlk3a
