// EditTreatments: one treatment. Its unit cost is the pack cost divided by the
// pack size, worked out whenever the pack size is left (also unchanged) and
// again as OK accepts every field, so the stored unit cost always matches the
// pack as saved; a pack size of 0 gives a unit cost of 0.
#include "codetables/CodeForm.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"

namespace vlk02 {

namespace {

class EditTreatmentsWindow : public CodeFormWindow {
  public:
    explicit EditTreatmentsWindow(const CodeFormDesign& design) : CodeFormWindow(design) {
        packCost_ = entry("V11:PACKCOST");
        packSize_ = entry("V11:PACKSIZE");
        window[packCost_].acceptWhenLeft = true;
        window[packSize_].acceptWhenLeft = true;
    }
    classlib::Level TakeAccepted() override {
        if (window.field() == packSize_) {
            window.update(packCost_);
            window.update(packSize_);
            dict::ZTV11Record& treatment = dict::V11();
            treatment.UNITCOST = treatment.PACKSIZE == 0 ? 0 : treatment.PACKCOST / treatment.PACKSIZE;
            Reset(false);
        }
        return CodeFormWindow::TakeAccepted();
    }

  private:
    int packCost_ = 0, packSize_ = 0;
};

}  // namespace

void EditTreatments() {
    static const CodeFormDesign design{
        .procedure = "EditTreatments",
        .file = dict::file::ZTV11,
        .title = "Edit Treatment Files",
        .fields = {{"V11:TREATMENTCODE", "Treatment &Code .:", "@s3"},
                   {"V11:TREATMENTDESCRIPTION", "&Description .:", "@s25"},
                   {"V11:PACKCOST", "Pack C&ost .:", "@n10.2b"},
                   {"V11:PACKSIZE", "Pack Si&ze .:", "@n13.3b"},
                   {"V11:UNITCOST", "Unit Cost .:", "@n13.3b"}},
    };
    EditTreatmentsWindow window(design);
    window.Run();
}

}  // namespace vlk02
