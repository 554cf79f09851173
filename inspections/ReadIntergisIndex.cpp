// ReadIntergisIndex: the national scheme's official phase indexes and cow
// efficiencies into the animals' existing phase records (ZTP10); it adds no
// record. The first line is a heading.
//
// Guarantees (beside those of every import, ImportRun.h): a line with index
// 0, a phase code outside "A11", "A21", "B11", "B21" or no phase record of
// that phase changes nothing; every phase record of that phase of the animal
// gets the values; unknown IDs are named in the summary.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/ImportRun.h"
#include "inspections/Vlk07.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"

namespace vlk07 {

namespace {

class IntergisIndexWork : public ImportWork {
  public:
    std::vector<int> targets() const override { return {dict::file::ZTP10}; }

    int line(std::string_view text, long number, ImportSummary& summary) override {
        if (number == 1) return 0;  // the heading
        const imports::IntergisIndexLine parsed = imports::parseIntergisIndex(text);
        if (parsed.empty) return 0;
        if (parsed.refusal.reason != imports::BadReason::None) {
            summary.badLine(number, parsed.refusal);
            return 0;
        }
        if (!fetchAnimalByNationalId(parsed.id)) {
            summary.unknownAnimal(parsed.id);
            return 0;
        }
        const std::uint32_t animal = dict::C10().ANIMALNUMBER;
        long written = 0;
        if (parsed.index != 0 && parsed.phase != 0) {
            dict::FileAccessClass& records = dict::Access::ZTP10();
            records.ClearBuffer();
            dict::P10().ANIMALNUMBER = animal;
            records.SetOrderFromBuffer(shared::keyIndex("P10:ANIMALNUMBERKEY"));
            while (records.TryNext() == 0 && dict::P10().ANIMALNUMBER == animal) {
                if (dict::P10().PHASENUMBER != parsed.phase) continue;
                dict::P10().OFFICIALINDEX = parsed.index;
                dict::P10().OFFCOWEFFICIENCY = parsed.efficiency;
                if (records.TryUpdate() != 0) return shared::rolledBack(records);
                ++written;
            }
        }
        if (written == 0) ++summary.unchanged;
        summary.replaced += written;
        return 0;
    }
};

}  // namespace

void ReadIntergisIndex() {
    static constexpr ImportWindowDesign design{"ReadIntergisIndex", "Read Intergis breeding values (BLUP)",
                                               "*.csv", false};
    IntergisIndexWork work;
    runImportWindow(design, work);
}

}  // namespace vlk07
