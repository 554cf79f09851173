// WritePZid: the first step of the handheld transfer. The recorder's PZ_id
// gets one row for every animal that has not left the herd, in animal-number
// order: its identity, codes, parents and its last calving with up to two
// calves. IdNr holds only the first 7 characters of the code and is unique
// in the recorder, so an animal whose first 7 characters were already sent
// is left out and named in the transfer's summary instead of failing unseen.
#include <cstdint>
#include <set>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderValues.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

constexpr std::uint16_t kLeftTheHerd = 9;
constexpr std::size_t kIdNrSize = 8;  // the column holds 7 characters

class WritePZidStep : public RecorderWriter {
  public:
    WritePZidStep() : RecorderWriter("WritePZid", "Write Tarvello data", dict::file::PZ_ID) {
        useFiles({dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTC15, dict::file::ZTC16});
    }

  private:
    void Fill() override {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        setTotal(animals.Records());
        std::set<std::string> sent;  // the IdNr texts already in the table
        animals.ClearBuffer();
        if (animals.SetOrder(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) return;
        while (animals.TryNext() == 0) {
            const dict::ZTC10Record& animal = dict::C10();
            if (animal.BREEDINGSTATUS == kLeftTheHerd) continue;
            advance();
            const std::string idNr = recorder::text(animal.ANIMALCODE.clippedView(), kIdNrSize);
            if (!sent.insert(idNr).second) {
                refuse(animal.ANIMALCODE.clipped());
                continue;
            }
            clearRow();
            put("PZI:IDNR", animal.ANIMALCODE.clippedView());
            put("PZI:NAME", animal.NAME.clippedView());
            put("PZI:DATEOFBIRTH", recorder::date(animal.DATEOFBIRTH));
            put("PZI:BIRTHMASS", recorder::number(animal.BIRTHMASS));
            put("PZI:STATUSCODE", recorder::number(animal.REGCLASS));
            put("PZI:BIRTHGROUPCODE", animal.GROUPCODE.clippedView());
            put("PZI:IDLACTATIONNR", recorder::number(animal.LACTATIONNUMBER));
            put("PZI:SEX", recorder::sex(animal.SEX));
            put("PZI:HERDCODE", animal.HERDCODE.clippedView());
            put("PZI:HORNCODE1", animal.HORNCODES1.clippedView());
            put("PZI:HORNCODE2", animal.HORNCODES2.clippedView());
            put("PZI:BREEDCODE", animal.BREEDCODE.clippedView());
            put("PZI:TATTOO", animal.TATOOCODE.clippedView());
            put("PZI:SIRENR", sireCode(animal.SIRENUMBER));
            put("PZI:DAMNR", animal.DAMCODE.clippedView());
            put("PZI:TAG", animal.BOLUSNUMBER.clippedView());
            put("PZI:WHEREISANIMAL", recorder::number(animal.BREEDINGSTATUS));
            put("PZI:EYEPIGMENT1", animal.EYECODES1.clippedView());
            put("PZI:EYEPIGMENT2", animal.EYECODES2.clippedView());
            put("PZI:PATTENCODE", animal.PATTERNCODE.clippedView());
            put("PZI:COLORCODE", animal.COLOURCODE.clippedView());
            put("PZI:CALFDATE", recorder::date(animal.LASTCALVINGDATE));
            if (animal.LASTCALVINGDATE != 0) lastCalving(animal);
            add(animal.ANIMALCODE.clipped());
        }
    }

    // The sire's code; empty without a sire on file.
    static std::string sireCode(std::uint32_t sire) {
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = sire;
        if (dict::Access::ZTC10S().TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) != 0) return {};
        return dict::C10S().ANIMALCODE.clipped();
    }

    // The calving of the animal's current lactation: its ease of calving and
    // its first two calves in calf-code order.
    void lastCalving(const dict::ZTC10Record& animal) {
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = animal.ANIMALNUMBER;
        dict::C15().LACTNUMBER = animal.LACTATIONNUMBER;
        if (calvings.TryFetch(shared::keyIndex("C15:ANIMALNUMBERKEY")) != 0) return;
        const std::uint32_t calving = dict::C15().CALVINGNUMBER;
        put("PZI:EASEOFBIRTH", dict::C15().EASEOFCALVING.clippedView());
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        calves.ClearBuffer();
        dict::C16().CALVINGNUMBER = calving;
        if (calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY")) != 0) return;
        for (int calf = 1; calf <= 2 && calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == calving; ++calf) {
            put(calf == 1 ? "PZI:CALFNR1" : "PZI:CALFNR2", dict::C16().CALFCODE.clippedView());
            put(calf == 1 ? "PZI:CALFSEX1" : "PZI:CALFSEX2", recorder::sex(dict::C16().SEX));
        }
    }
};

}  // namespace

void WritePZid() {
    WritePZidStep step;
    step.Run();
}

}  // namespace vlk06
