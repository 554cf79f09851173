// WritePZHeat: the heats, services and pregnancy checks of the last year
// (dated today - 365 or later) of the cows still in the herd go to the
// recorder's PZ_heat with their bull's code, each marked "0" so that the
// read-back never takes them for new recordings. A positive check stored as
// "J" is written "Y", as the recorder knows it.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Date.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderValues.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

constexpr std::uint16_t kLeftTheHerd = 9;

class WritePZHeatStep : public RecorderWriter {
  public:
    WritePZHeatStep() : RecorderWriter("WritePZHeat", "Write Tarvello Heat", dict::file::PZ_HEAT) {
        useFiles({dict::file::ZTA10, dict::file::ZTC10, dict::file::ZTC10S});
    }

  private:
    void Fill() override {
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        dict::FileAccessClass& cows = dict::Access::ZTC10();
        dict::FileAccessClass& bulls = dict::Access::ZTC10S();
        setTotal(cycles.Records());
        cycles.ClearBuffer();
        if (cycles.SetOrder(shared::keyIndex("A10:ANIMALNUMBERKEY")) != 0) return;
        while (cycles.TryNext() == 0) {
            const dict::ZTA10Record& cycle = dict::A10();
            if (cycle.CYCLEDATE == 0 || cycle.CYCLEDATE < rt::today() - 365) continue;
            cows.ClearBuffer();
            dict::C10().ANIMALNUMBER = cycle.ANIMALNUMBER;
            if (cows.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) continue;
            if (dict::C10().BREEDINGSTATUS == kLeftTheHerd) continue;
            advance();
            bulls.ClearBuffer();
            dict::C10S().ANIMALNUMBER = cycle.SIRENUMBER;
            if (bulls.TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) != 0) bulls.ClearBuffer();
            clearRow();
            put("PZH:HEATCOWNR", dict::C10().ANIMALCODE.clippedView());
            put("PZH:HEATLACNR", recorder::number(cycle.LACTNUMBER));
            put("PZH:HEATNR", recorder::number(cycle.BREEDINGNUMBER));
            put("PZH:HEATDATE", recorder::date(cycle.CYCLEDATE));
            put("PZH:AIDATE", recorder::date(cycle.INSEMINATIONDATE));
            put("PZH:AIBULL", dict::C10S().ANIMALCODE.clippedView());
            put("PZH:AIPERSON", cycle.INSEMINATORCODE.clippedView());
            put("PZH:PCCONFIRM", recorder::checkResult(cycle.CICRESULT.clippedView()));
            put("PZH:TYPEOFCYCLE", recorder::number(cycle.TYPEOFCYCLE));
            put("PZH:MARKED", recorder::kWrittenMark);
            add(dict::C10().ANIMALCODE.clipped());
        }
    }
};

}  // namespace

void WritePZHeat() {
    WritePZHeatStep step;
    step.Run();
}

}  // namespace vlk06
