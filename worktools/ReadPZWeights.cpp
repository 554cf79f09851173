// ReadPZWeights: the weighings the recorder added (Marked anything but "0")
// into the mass records: the weighing of an animal and date that is on file
// gets the recorder's mass, condition score and codes and keeps its other
// fields; any other becomes a new mass record, all in one transaction.
// Nothing else is recomputed.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderRows.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

class ReadPZWeightsStep : public RecorderReader {
  public:
    ReadPZWeightsStep()
        : RecorderReader("ReadPZWeights", "Read Tarvello Weights", dict::file::PZ_WEIGHTS, "PZWT:MARKED") {
        useFiles({dict::file::ZTC10, dict::file::ZTM10});
        writesFiles({dict::file::ZTM10});
    }

  private:
    void Take() override {
        if (!findAnimal("PZWT:WEIGHTCOWNR")) return;
        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        dict::ZTM10Record& weighing = dict::M10();
        const recorder::WeighingRow row = recorder::weighingRow(columns());
        static_assert(decltype(row.REARSTATUS)::width == decltype(weighing.REARSTATUS)::width &&
                      decltype(row.FEEDSTATUS)::width == decltype(weighing.FEEDSTATUS)::width &&
                      decltype(row.UNRELIABLE)::width == decltype(weighing.UNRELIABLE)::width);
        const auto date = row.RECORDDATE;
        weighings.ClearBuffer();
        weighing.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        weighing.RECORDDATE = date;
        const bool stored = weighings.TryFetch(shared::keyIndex("M10:ANIMALNUMBERKEY")) == 0;
        if (!stored) {
            weighings.ClearBuffer();
            weighing.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
            weighing.RECORDDATE = date;
        }
        weighing.GROUPCODE = dict::C10().GROUPCODE.clipped().substr(0, weighing.GROUPCODE.size());
        weighing.MASS = row.MASS;
        weighing.CONDITIONSCORE = row.CONDITIONSCORE;
        weighing.REARSTATUS = row.REARSTATUS;
        weighing.FEEDSTATUS = row.FEEDSTATUS;
        weighing.UNRELIABLE = row.UNRELIABLE;
        if ((stored ? weighings.TryUpdate() : weighings.TryInsert()) != 0) writeFailed();
    }
};

}  // namespace

void ReadPZWeights() {
    ReadPZWeightsStep step;
    step.Run();
}

}  // namespace vlk06
