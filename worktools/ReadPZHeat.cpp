// ReadPZHeat: every heat, service and pregnancy check the recorder added
// (Marked anything but "0") becomes a cycle record of its cow, with the bull
// found by its code (none when no animal has it), all in one transaction
// with the cows' records; after each record the cow's service and in-calf
// figures of that lactation are worked out again.
//
// A check (type 99) confirmed "Y" or "J" stores "J" in Afrikaans, else "Y";
// any other answer "N". Another type clears the cow's expected calving and
// her breeding status. A pregnancy-check date goes into the cow's record,
// which is written in the transaction. When the cow has a cycle record of
// that lactation without a cycle date, the row is taken only when its heat
// date lies after it, numbered after the cow's highest breeding number.
#include <algorithm>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderRows.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

constexpr std::int64_t kPregnancyCheck = 99;

class ReadPZHeatStep : public RecorderReader {
  public:
    ReadPZHeatStep() : RecorderReader("ReadPZHeat", "Read Tarvello Heat", dict::file::PZ_HEAT, "PZH:MARKED") {
        // The settings stay open for the step: the cycles' re-posting reads
        // the gestation length from them for every cow.
        useFiles({dict::file::ZTA10, dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTC15, dict::file::ZTS01});
        writesFiles({dict::file::ZTA10, dict::file::ZTC10});
    }

  private:
    // The bull of the row's code: the animal of exactly that code, else the
    // one whose code starts with the 7 characters the recorder keeps; 0 for none.
    std::uint32_t bull() {
        const std::string code = column("PZH:AIBULL");
        if (code.empty()) return 0;
        dict::FileAccessClass& bulls = dict::Access::ZTC10S();
        static const int byCode = shared::keyIndex("C10S:ANIMALCODEKEY");
        bulls.ClearBuffer();
        dict::C10S().ANIMALCODE = code;
        if (bulls.TryFetch(byCode) == 0) return dict::C10S().ANIMALNUMBER;
        if (code.size() != 7) return 0;
        bulls.ClearBuffer();
        dict::C10S().ANIMALCODE = code;
        std::uint32_t found = 0;
        int candidates = 0;
        if (bulls.SetOrderFromBuffer(byCode) == 0)
            while (candidates < 2 && bulls.TryNext() == 0 &&
                   rt::equalNoCase(dict::C10S().ANIMALCODE.clipped().substr(0, 7), code)) {
                found = dict::C10S().ANIMALNUMBER;
                ++candidates;
            }
        return candidates == 1 ? found : 0;
    }

    // The highest breeding number of all the cow's cycle records.
    static std::uint16_t highestBreedingNumber(std::uint32_t cow) {
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        std::uint16_t highest = 0;
        cycles.ClearBuffer();
        dict::A10().ANIMALNUMBER = cow;
        if (cycles.SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY")) == 0)
            while (cycles.TryNext() == 0 && dict::A10().ANIMALNUMBER == cow)
                highest = std::max<std::uint16_t>(highest, dict::A10().BREEDINGNUMBER);
        return highest;
    }

    void Take() override {
        if (!findAnimal("PZH:HEATCOWNR")) return;
        dict::ZTC10Record& cow = dict::C10();
        const std::uint32_t bullNumber = bull();
        const recorder::HeatRow row = recorder::heatRow(columns(), shared::GLO().LANGUAGENO == 2);
        static_assert(decltype(row.INSEMINATORCODE)::width == decltype(dict::A10().INSEMINATORCODE)::width &&
                      decltype(row.CICRESULT)::width == decltype(dict::A10().CICRESULT)::width);
        const std::uint16_t lactation = row.LACTNUMBER;
        const std::int32_t heatDate = row.CYCLEDATE;
        std::uint16_t breedingNumber = row.BREEDINGNUMBER;
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        cycles.ClearBuffer();
        dict::A10().ANIMALNUMBER = cow.ANIMALNUMBER;
        dict::A10().LACTNUMBER = lactation;
        dict::A10().CYCLEDATE = 0;
        if (cycles.TryFetch(shared::keyIndex("A10:ANIMALNUMBERKEY")) == 0) {
            if (!(heatDate > dict::A10().CYCLEDATE)) return;
            breedingNumber = static_cast<std::uint16_t>(highestBreedingNumber(cow.ANIMALNUMBER) + 1);
        }
        cycles.ClearBuffer();
        dict::ZTA10Record& cycle = dict::A10();
        cycle.ANIMALNUMBER = cow.ANIMALNUMBER;
        cycle.BREEDINGNUMBER = breedingNumber;
        cycle.LACTNUMBER = lactation;
        cycle.CYCLEDATE = heatDate;
        cycle.INSEMINATIONDATE = row.INSEMINATIONDATE;
        cycle.SIRENUMBER = bullNumber;
        cycle.INSEMINATORCODE = row.INSEMINATORCODE;
        cycle.TYPEOFCYCLE = row.TYPEOFCYCLE;
        cycle.CICRESULT = row.CICRESULT;
        bool cowChanged = false;
        if (row.checked) {
            cow.CICDATE = row.CICDATE;
            cowChanged = true;
        }
        if (row.TYPEOFCYCLE != kPregnancyCheck && cow.EXPECTEDCALVINGDATE != 0) {
            cow.EXPECTEDCALVINGDATE = 0;
            cow.BREEDINGSTATUS = 0;
            cowChanged = true;
        }
        if (cowChanged && dict::Access::ZTC10().TryUpdate() != 0) writeFailed();
        if (cycles.TryInsert() != 0) {
            writeFailed();
            return;
        }
        shared::FCREPOSTCYCLES(lactation);
    }
};

}  // namespace

void ReadPZHeat() {
    ReadPZHeatStep step;
    step.Run();
}

}  // namespace vlk06
