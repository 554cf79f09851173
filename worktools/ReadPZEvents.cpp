// ReadPZEvents: every veterinary event the recorder added (Marked anything
// but "0") becomes a veterinary record of its animal in her current
// lactation, costed at the quantity times the treatment's unit cost (0 for
// a treatment not on file), all in one transaction.
#include <chrono>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderValues.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

class ReadPZEventsStep : public RecorderReader {
  public:
    ReadPZEventsStep() : RecorderReader("ReadPZEvents", "Read Tarvello Events", dict::file::PZ_EVENT, "PZV:MARKED") {
        useFiles({dict::file::ZTC10, dict::file::ZTV20, dict::file::ZTV11});
    }

  private:
    bool Begin() override {
        dict::Access::ZTV20().UseFile();
        dict::Access::ZTC10().UseFile();
        storage::KeyedFile* const files[] = {dict::Access::ZTV20().File(), dict::Access::ZTC10().File()};
        return storage::logout(std::chrono::seconds(1), files) == 0;
    }
    void End(bool completed) override {
        if (!completed || storage::commit() != 0) storage::rollback();
    }

    void Take() override {
        if (!findAnimal("PZV:EVENTCOWNR")) return;
        dict::ZTV20Record& event = dict::V20();
        dict::Access::ZTV20().ClearBuffer();
        event.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        event.LACTATIONNUMBER = dict::C10().LACTATIONNUMBER;
        event.VETERINARYDATE = recorder::dayNumber(column("PZV:EVENTDATE"));
        event.AILMENTCODE = recorder::fieldText(column("PZV:AILMENT"), event.AILMENTCODE.size());
        event.TREATMENTCODE = recorder::fieldText(column("PZV:TREATMENT"), event.TREATMENTCODE.size());
        dict::Access::ZTV11().ClearBuffer();
        dict::V11().TREATMENTCODE = event.TREATMENTCODE.clipped();
        const double unitCost =
            dict::Access::ZTV11().TryFetch(shared::keyIndex("V11:TREATMENTCODEKEY")) == 0 ? dict::V11().UNITCOST : 0;
        const double quantity = recorder::value(column("PZV:QTY")).toDouble();
        event.QTY = static_cast<float>(quantity);
        event.COST = static_cast<float>(quantity * unitCost);
        event.CLASSCODE = recorder::fieldText(column("PZV:CLASS"), event.CLASSCODE.size());
        event.REMARKS = recorder::fieldText(column("PZV:NOTE"), event.REMARKS.size());
        if (dict::Access::ZTV20().TryInsert() != 0) writeFailed();
    }
};

}  // namespace

void ReadPZEvents() {
    ReadPZEventsStep step;
    step.Run();
}

}  // namespace vlk06
