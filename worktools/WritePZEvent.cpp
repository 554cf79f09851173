// WritePZEvent: the veterinary events of the last year (dated today - 365 or
// later) go to the recorder's PZ_Event, each marked "0" so that the
// read-back never takes them for new recordings. Animals that have left the
// herd keep their events; an event whose animal is not on file is left out.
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

class WritePZEventStep : public RecorderWriter {
  public:
    WritePZEventStep() : RecorderWriter("WritePZEvent", "Write Tarvello Events", dict::file::PZ_EVENT) {
        useFiles({dict::file::ZTC10, dict::file::ZTV20});
    }

  private:
    void Fill() override {
        dict::FileAccessClass& events = dict::Access::ZTV20();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        setTotal(events.Records());
        events.ClearBuffer();
        if (events.SetOrder(shared::keyIndex("V20:ANIMALNUMBERKEY")) != 0) return;
        while (events.TryNext() == 0) {
            const dict::ZTV20Record& event = dict::V20();
            if (event.VETERINARYDATE == 0 || event.VETERINARYDATE < rt::today() - 365) continue;
            advance();
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = event.ANIMALNUMBER;
            if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) continue;
            clearRow();
            put("PZV:EVENTCOWNR", dict::C10().ANIMALCODE.clippedView());
            put("PZV:EVENTDATE", recorder::date(event.VETERINARYDATE));
            put("PZV:AILMENT", event.AILMENTCODE.clippedView());
            put("PZV:TREATMENT", event.TREATMENTCODE.clippedView());
            put("PZV:QTY", recorder::fraction(event.QTY));
            put("PZV:CLASS", event.CLASSCODE.clippedView());
            put("PZV:NOTE", event.REMARKS.clippedView());
            put("PZV:MARKED", recorder::kWrittenMark);
            add(dict::C10().ANIMALCODE.clipped());
        }
    }
};

}  // namespace

void WritePZEvent() {
    WritePZEventStep step;
    step.Run();
}

}  // namespace vlk06
