// WriteBreedPlanWeights: the weighings of one birth group between two dates as
// the BreedPlan weight file "BPW" + breeder number in the data-set folder:
// per weighing an animal line (mass, reliability, height), then for its dam
// one line each for her mass, condition score and height at the weighing,
// each only when it is not 0 and the dam is on file. Every line carries the
// breeder number of the weighed animal's herd; the file is named after the
// herd of the last animal taken. No counter is kept.
#include <cmath>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "herdlists/WeighingExport.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "shared/RecordFetch.h"

namespace vlk3a {

namespace {

// A height rounded to whole units in four places, blank unless above 0.
std::string height(double value) {
    if (!(value > 0)) return {};
    return rt::format(std::floor(value + 0.5), "@n4");
}

class WriteBreedPlanWeightsWindow : public WeighingExportWindow {
  public:
    WriteBreedPlanWeightsWindow()
        : WeighingExportWindow("WriteBreedPlanWeights", "Write BreedPlan Weights", "BreedPlan") {}

  protected:
    void TakeAnimal() override {
        breederNumber_ = dict::H10().BREEDERNUMBER.clipped();
        lastHerd_ = dict::H10().HERDCODE.clipped();
    }

    void TakeWeighing() override {
        const dict::ZTC10Record& animal = dict::C10();
        const dict::ZTM10Record& weighing = dict::M10();
        shared::ExportLine line = identity(animal.HERDDESIGNATIONMARK.clipped(), animal.ANIMALCODE.clipped());
        line.putNumber(38, 4, weighing.MASS, "@n04");
        line.put(42, 3, weighing.UNRELIABLE.clipped());
        line.put(46, 4, height(weighing.SHOULDERHEIGHT));
        carrier().add(line);
        if (weighing.DAMMASS != 0 && damFound()) {
            shared::ExportLine dam = damIdentity();
            dam.putNumber(38, 4, weighing.DAMMASS, "@n04");
            dam.put(57, 1, "M");
            dam.put(90, 1, "W");
            carrier().add(dam);
        }
        if (weighing.DAMCONDITION != 0 && damFound()) {
            shared::ExportLine dam = damIdentity();
            dam.put(90, 2, "BC");
            dam.put(114, 6, rt::numberText(weighing.DAMCONDITION));
            carrier().add(dam);
        }
        if (weighing.DAMSHOULDERHEIGHT != 0 && damFound()) {
            shared::ExportLine dam = damIdentity();
            dam.put(46, 4, height(weighing.DAMSHOULDERHEIGHT));
            carrier().add(dam);
        }
    }

    void Finish() override {
        if (carrier().lines() == 0) {
            carrier().finish({}, caption());
            return;
        }
        if (const std::optional<std::string> name = shared::exportFileName("BPW", breederNumber_, lastHerd_, caption()))
            carrier().finish(*name, caption());
    }

  private:
    // "K", the herd's breeder number, herd mark and code joined, "K", the weigh date.
    shared::ExportLine identity(const std::string& mark, const std::string& code) const {
        shared::ExportLine line;
        line.put(0, 1, "K");
        line.put(1, 7, dict::H10().BREEDERNUMBER.clipped());
        line.put(8, 19, mark + code);
        line.put(27, 1, "K");
        line.put(30, 8, shared::exportDate(dict::M10().RECORDDATE));
        return line;
    }
    shared::ExportLine damIdentity() const {
        return identity(dict::C10DAM().HERDDESIGNATIONMARK.clipped(), dict::C10DAM().ANIMALCODE.clipped());
    }
    // The weighed animal's dam, read again for each of her lines.
    static bool damFound() {
        dict::Access::ZTC10DAM().ClearBuffer();
        dict::C10DAM().ANIMALCODE = dict::C10().DAMCODE.view();
        return !dict::C10().DAMCODE.clipped().empty() &&
               shared::fetchBy(dict::Access::ZTC10DAM(), "C10DAM:ANIMALCODEKEY");
    }

    std::string breederNumber_, lastHerd_;
};

}  // namespace

void WriteBreedPlanWeights() {
    WriteBreedPlanWeightsWindow window;
    window.Run();
}

}  // namespace vlk3a
