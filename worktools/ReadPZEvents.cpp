// ReadPZEvents: every veterinary event the recorder added (Marked anything
// but "0") becomes a veterinary record of its animal in her current
// lactation, costed at the quantity times the treatment's unit cost (0 for
// a treatment not on file), all in one transaction.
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

class ReadPZEventsStep : public RecorderReader {
  public:
    ReadPZEventsStep() : RecorderReader("ReadPZEvents", "Read Tarvello Events", dict::file::PZ_EVENT, "PZV:MARKED") {
        useFiles({dict::file::ZTC10, dict::file::ZTV20, dict::file::ZTV11});
        writesFiles({dict::file::ZTV20, dict::file::ZTC10});
    }

  private:
    void Take() override {
        if (!findAnimal("PZV:EVENTCOWNR")) return;
        dict::ZTV20Record& event = dict::V20();
        dict::Access::ZTV20().ClearBuffer();
        event.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        event.LACTATIONNUMBER = dict::C10().LACTATIONNUMBER;
        const recorder::EventRow row = recorder::eventRow(columns());
        static_assert(decltype(row.AILMENTCODE)::width == decltype(event.AILMENTCODE)::width &&
                      decltype(row.TREATMENTCODE)::width == decltype(event.TREATMENTCODE)::width &&
                      decltype(row.CLASSCODE)::width == decltype(event.CLASSCODE)::width &&
                      decltype(row.REMARKS)::width == decltype(event.REMARKS)::width);
        event.VETERINARYDATE = row.VETERINARYDATE;
        event.AILMENTCODE = row.AILMENTCODE;
        event.TREATMENTCODE = row.TREATMENTCODE;
        dict::Access::ZTV11().ClearBuffer();
        dict::V11().TREATMENTCODE = event.TREATMENTCODE.clipped();
        const double unitCost =
            dict::Access::ZTV11().TryFetch(shared::keyIndex("V11:TREATMENTCODEKEY")) == 0 ? dict::V11().UNITCOST : 0;
        event.QTY = row.QTY;
        event.COST = recorder::eventCost(row.QTY, unitCost);
        event.CLASSCODE = row.CLASSCODE;
        event.REMARKS = row.REMARKS;
        if (dict::Access::ZTV20().TryInsert() != 0) writeFailed();
    }
};

}  // namespace

void ReadPZEvents() {
    ReadPZEventsStep step;
    step.Run();
}

}  // namespace vlk06
