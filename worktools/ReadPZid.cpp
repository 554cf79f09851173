// ReadPZid: every animal row of the recorder's PZ_id back into the herd: a
// changed birth group or tag replaces the herd's, and an animal whose last
// calving date on the recorder differs from the herd's is marked "2" for the
// warnings report (its own calving date is left alone).
//
// Only animals with a change are written, all in one transaction of the
// step; a failed write is counted for the summary. A tag equal to the first
// 15 characters of the herd's longer bolus number is the one the recorder
// was sent, not a change. An animal the user had tagged ("1") is
// remembered, so the warnings report gives the tag back.
#include <algorithm>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Text.h"
#include "worktools/RecorderRun.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderRows.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

constexpr std::size_t kTagSize = 15;  // what the recorder's Tag column holds

class ReadPZidStep : public RecorderReader {
  public:
    ReadPZidStep() : RecorderReader("ReadPZid", "Read Tarvello data", dict::file::PZ_ID, {}) {
        useFiles({dict::file::ZTC10, dict::file::ZTC15, dict::file::ZTC10S});
        writesFiles({dict::file::ZTC10});
    }

  private:
    void Take() override {
        if (!findAnimal("PZI:IDNR")) return;
        dict::ZTC10Record& animal = dict::C10();
        const recorder::AnimalRow row = recorder::animalRow(columns());
        static_assert(decltype(row.GROUPCODE)::width == decltype(animal.GROUPCODE)::width &&
                      decltype(row.BOLUSNUMBER)::width == decltype(animal.BOLUSNUMBER)::width);
        bool changed = false;
        if (row.GROUPCODE != animal.GROUPCODE) {
            animal.GROUPCODE = row.GROUPCODE;
            changed = true;
        }
        if (row.LASTCALVINGDATE != animal.LASTCALVINGDATE) {
            if (animal.MARKRECORD.clipped() == "1") taggedBeforeMarking().insert(animal.ANIMALNUMBER);
            animal.MARKRECORD = "2";
            recorderWarnings() = 1;
            changed = true;
        }
        const std::string tag = row.BOLUSNUMBER.clipped();
        const std::string bolus = animal.BOLUSNUMBER.clipped();
        if (tag != bolus && tag != rt::clip(bolus.substr(0, std::min(bolus.size(), kTagSize)))) {
            animal.BOLUSNUMBER = tag;
            changed = true;
        }
        if (changed && dict::Access::ZTC10().TryUpdate() != 0) writeFailed();
    }
};

}  // namespace

void ReadPZid() {
    ReadPZidStep step;
    step.Run();
}

}  // namespace vlk06
