// WritePZWeights: the seven latest weighings of every animal, whatever its
// status, go to the recorder's PZ_Weights, each marked "0" so that the
// read-back never takes them for new recordings. A weighing whose animal is
// not on file is left out (a row without an animal code would mean nothing
// to the recorder).
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderValues.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

constexpr int kLatestWeighings = 7;

class WritePZWeightsStep : public RecorderWriter {
  public:
    WritePZWeightsStep() : RecorderWriter("WritePZWeights", "Write Tarvello Weights", dict::file::PZ_WEIGHTS) {
        useFiles({dict::file::ZTC10, dict::file::ZTM10});
    }

  private:
    void Fill() override {
        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        setTotal(weighings.Records());
        // First the latest weighings of each animal (its dates newest first),
        // kept as read: fetching each again would cost a read of the file per
        // row sent.
        std::vector<dict::ZTM10Record> latest;
        std::uint32_t current = 0;
        int counted = 0;
        weighings.ClearBuffer();
        if (weighings.SetOrder(shared::keyIndex("M10:DATEKEY")) != 0) return;
        while (weighings.TryNext() == 0) {
            if (latest.empty() || dict::M10().ANIMALNUMBER != current) {
                current = dict::M10().ANIMALNUMBER;
                counted = 0;
            }
            if (++counted <= kLatestWeighings) latest.push_back(dict::M10());
        }
        // The weighings are in animal-number order, so the animals are read
        // beside them in the same order, each once, rather than looked up
        // one by one.
        animals.ClearBuffer();
        bool moreAnimals =
            animals.SetOrder(shared::keyIndex("C10:ANIMALNUMBERKEY")) == 0 && animals.TryNext() == 0;
        for (const dict::ZTM10Record& weighing : latest) {
            advance();
            while (moreAnimals && dict::C10().ANIMALNUMBER < weighing.ANIMALNUMBER)
                moreAnimals = animals.TryNext() == 0;
            if (!moreAnimals || dict::C10().ANIMALNUMBER != weighing.ANIMALNUMBER) continue;
            clearRow();
            put("PZWT:WEIGHTTAGNR", dict::C10().BOLUSNUMBER.clippedView());
            put("PZWT:WEIGHTCOWNR", dict::C10().ANIMALCODE.clippedView());
            put("PZWT:WEIGHTDATE", recorder::date(weighing.RECORDDATE));
            put("PZWT:WEIGHT", recorder::number(weighing.MASS));
            put("PZWT:WEIGHTCONDITION", recorder::fraction(weighing.CONDITIONSCORE));
            put("PZWT:REARSTATUSCODE", weighing.REARSTATUS.clippedView());
            put("PZWT:FEEDINGSTATUSCODE", weighing.FEEDSTATUS.clippedView());
            put("PZWT:UNRELIABLE", weighing.UNRELIABLE.clippedView());
            put("PZWT:MARKED", recorder::kWrittenMark);
            add(dict::C10().ANIMALCODE.clipped());
        }
    }
};

}  // namespace

void WritePZWeights() {
    WritePZWeightsStep step;
    step.Run();
}

}  // namespace vlk06
