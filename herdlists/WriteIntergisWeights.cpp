// WriteIntergisWeights: the weighings of one birth group between two dates as
// the national scheme's weigh list "WLZT" + breeder number in the data-set
// folder, one fixed-column line per weighing (Intergis header, phase code,
// animal, masses, dates, statuses).
//
// Guarantees: each line carries the bundle of its own animal's herd (the
// herd's weigh-list counter + 1, back to 1 above 99); once the file is in
// place every herd that had lines holds the bundle of its own last line,
// written in one transaction; a run without lines, or whose file cannot be
// put in place, moves no counter. The phase code is the weighed animal's own
// performance-phase record of the weighing's date.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "herdlists/WeighingExport.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/storage/Transaction.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk3a {

namespace {

// An animal's performance-phase records (date, phase), in key order.
using PhaseRecords = std::vector<std::pair<std::int32_t, std::uint16_t>>;

PhaseRecords phaseRecords(std::uint32_t animal) {
    PhaseRecords records;
    dict::FileAccessClass& phases = dict::Access::ZTP10();
    const dict::ZTP10Record& phase = dict::P10();
    phases.ClearBuffer();
    dict::P10().ANIMALNUMBER = animal;
    phases.SetOrderFromBuffer(shared::keyIndex("P10:ANIMALNUMBERKEY"));
    while (phases.TryNext() == 0 && phase.ANIMALNUMBER == animal) records.emplace_back(phase.RECORDDATE, phase.PHASENUMBER);
    return records;
}

// "A11", "A21", "B11", "B21" for the phases 1 to 4 of the animal's first
// phase record of `date`; blank when it has none of that date.
std::string phaseCode(const PhaseRecords& records, std::int32_t date) {
    for (const auto& [recordDate, phase] : records) {
        if (recordDate != date) continue;
        switch (phase) {
            case 1: return "A11";
            case 2: return "A21";
            case 3: return "B11";
            case 4: return "B21";
            default: return {};
        }
    }
    return {};
}

class WriteIntergisWeightsWindow : public WeighingExportWindow {
  public:
    WriteIntergisWeightsWindow()
        : WeighingExportWindow("WriteIntergisWeights", "Write Intergis Weights", "Intergis") {}

  protected:
    // The animal's official breed code (each breed read once a run); its
    // phase records are read at its first weighing.
    void TakeAnimal() override {
        const std::string breedCode = dict::C10().BREEDCODE.clipped();
        auto known = officialBreeds_.find(breedCode);
        if (known == officialBreeds_.end()) {
            dict::Access::ZTB10().ClearBuffer();
            dict::B10().BREEDCODE = dict::C10().BREEDCODE.view();
            shared::fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
            known = officialBreeds_.emplace(breedCode, dict::B10().OFFICIALBREEDCODE.clipped()).first;
        }
        breed_ = known->second;
        phasesRead_ = false;
        const std::string number = dict::H10().BREEDERNUMBER.clipped();
        if (!number.empty()) {
            breederNumber_ = number;
            numberHerd_ = dict::H10().HERDCODE.clipped();
        }
        lastHerd_ = dict::H10().HERDCODE.clipped();
    }

    void TakeWeighing() override {
        const dict::ZTC10Record& animal = dict::C10();
        const dict::ZTM10Record& weighing = dict::M10();
        const dict::ZTH10Record& herd = dict::H10();
        const std::string& breed = breed_;
        if (!phasesRead_) {
            phases_ = phaseRecords(animal.ANIMALNUMBER);
            phasesRead_ = true;
        }
        const std::uint16_t bundle = shared::nextWeighListBundle(herd.WEIGHLISTBUNDLENR);
        shared::ExportLine line;
        line.put(0, 29, shared::intergisRecordHeader(herd, breed, bundle, "WLZT"));
        line.put(39, 3, phaseCode(phases_, weighing.RECORDDATE));
        line.put(42, 3, breed);
        line.put(45, 4, weighing.RECORDDATE == 0 ? std::string() : std::to_string(rt::year(weighing.RECORDDATE)));
        line.put(49, 2, std::to_string(bundle));
        line.put(77, 10, animal.ANIMALCODE.clipped());
        line.put(87, 10, animal.MRIDNUMBER.clipped());
        line.put(97, 8, shared::exportDate(animal.DATEOFBIRTH));
        line.putNumber(105, 3, weighing.MASS, "@n03");
        line.putNumber(108, 4, weighing.DAMMASS, "@n04");
        line.put(112, 8, shared::exportDate(weighing.RECORDDATE));
        line.put(120, 1, animal.SEX == 1 ? "F" : "M");
        line.put(121, 2, weighing.REARSTATUS.view());
        line.put(123, 2, weighing.FEEDSTATUS.view());
        line.put(125, 2, rt::numberText(weighing.DAMCONDITION));
        line.put(127, 2, weighing.UNRELIABLE.view());
        if (carrier().add(line)) bundles_[herd.HERDCODE.clipped()] = bundle;
    }

    void Finish() override {
        if (carrier().lines() == 0) {
            carrier().finish({}, caption());
            return;
        }
        const std::optional<std::string> name =
            shared::exportFileName("WLZT", breederNumber_, numberHerd_.empty() ? lastHerd_ : numberHerd_, caption());
        if (!name || !carrier().finish(*name, caption())) return;
        moveCounters();
    }

  private:
    // Every herd that had lines takes the bundle of its own last line.
    void moveCounters() {
        dict::FileAccessClass& herds = dict::Access::ZTH10();
        storage::KeyedFile* const files[] = {herds.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionError(rc);
            return;
        }
        for (const auto& [code, bundle] : bundles_) {
            herds.ClearBuffer();
            dict::H10().HERDCODE = code;
            if (!shared::fetchBy(herds, "H10:HERDCODEKEY")) continue;  // a herd not on file has no counter
            dict::H10().WEIGHLISTBUNDLENR = bundle;
            if (herds.TryUpdate() != 0) {
                shared::transactionError(shared::rolledBack(herds));
                return;
            }
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            shared::transactionError(rc);
        }
    }

    std::string breederNumber_, numberHerd_, lastHerd_;
    std::map<std::string, std::string> officialBreeds_;  // breed code → official breed code
    std::string breed_;
    PhaseRecords phases_;
    bool phasesRead_ = false;
    std::map<std::string, std::uint16_t> bundles_;  // herd code → the bundle of its last line
};

}  // namespace

void WriteIntergisWeights() {
    WriteIntergisWeightsWindow window;
    window.Run();
}

}  // namespace vlk3a
