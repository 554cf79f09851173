// EditCorrectionFactors: one age-of-dam band. New bands come in a series,
// each primed from the one saved before it (same sex and description, the
// minimum one above its maximum); a maximum below the minimum is raised to
// it; the sex must be 0 or a sex of the sex table, chosen in the sex picker
// when the typed one is not there.
#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/Pickers.h"

namespace vlks1 {

namespace {

using classlib::Level;

// Edits one ZTB12 band and carries values from each saved band to the next new one. Save keeps the
// sex, the description and the next minimum in members, and PrimeRecord copies them into the
// record together with the breed code from the ZTB10 buffer, which must hold the breed.
// TakeAccepted passes the sex on only after checkSex, and Reset looks up its description. Both
// lookups overwrite the shared ZKS03 buffer.
class EditCorrectionFactorsWindow : public vlk02::CodeFormWindow {
  public:
    explicit EditCorrectionFactorsWindow(const vlk02::CodeFormDesign& design) : CodeFormWindow(design) {
        sex_ = entry("B12:SEX");
        window[sex_].acceptWhenLeft = true;
        sexDescription_ = window.add(classlib::ControlType::String, "?CS03:DESCRIPTION");
        // The control shows description_ itself, so describeSex only has to assign the member.
        window.setUse(sexDescription_, classlib::UseBinding::of(description_));
        window[sexDescription_].picture = "@s40";
        PrimeRecord = [this] {
            dict::B12().BREEDCODE = dict::B10().BREEDCODE;
            dict::B12().SEX = lastSex_;
            dict::B12().DESCRIPTION = lastDescription_;
            dict::B12().MINIMUMCALVINGAGE = nextMinimum_;
            return true;
        };
    }

    void OpenFiles() override { dict::relate(dict::file::ZKS03).Open(); }
    void CloseFiles() override { dict::relate(dict::file::ZKS03).Close(); }

    Level TakeAccepted() override {
        // A refused sex returns before the base class handles the field, and the cursor goes back
        // to it.
        if (window.field() == sex_ && !checkSex()) {
            window.select(sex_);
            return Level::Notify;
        }
        return CodeFormWindow::TakeAccepted();
    }

    void Reset(bool force) override {
        if (!AcceptingAll()) describeSex();
        CodeFormWindow::Reset(force);
    }

    bool Save() override {
        dict::ZTB12Record& band = dict::B12();
        // Done before the base Save so that the raised value is the one written: 24 to 20 is
        // stored as 24 to 24.
        if (band.MAXIMUMCALVINGAGE < band.MINIMUMCALVINGAGE) band.MAXIMUMCALVINGAGE = band.MINIMUMCALVINGAGE;
        if (!CodeFormWindow::Save()) return false;
        // Reached only after a successful save, so a failed one leaves the priming values alone. A
        // saved band of 24 to 35 primes the next with 36.
        lastSex_ = band.SEX;
        lastDescription_ = band.DESCRIPTION.clipped();
        nextMinimum_ = static_cast<std::uint16_t>(band.MAXIMUMCALVINGAGE + 1);
        return true;
    }

  private:
    // Sex 0 passes; any other must be in the sex table or be chosen there.
    bool checkSex() {
        // The tests below read the record, so the typed value has to be there first.
        window.update(sex_);
        if (dict::B12().SEX == 0) return true;
        dict::Access::ZKS03().ClearBuffer();
        dict::CS03().SEX = dict::B12().SEX;
        if (dict::Access::ZKS03().TryFetch(0) == 0) return true;
        // The picker runs under its own request; the form's request is put back whether or not a
        // sex was chosen.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        shared::SelectSex();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
        dict::B12().SEX = dict::CS03().SEX;
        // Shows the description of the sex just picked.
        Reset(false);
        return true;
    }
    void describeSex() {
        dict::Access::ZKS03().ClearBuffer();
        dict::CS03().SEX = dict::B12().SEX;
        // A sex without a row, which can include the accepted 0, gets an empty description instead
        // of keeping the previous one.
        description_ =
            dict::Access::ZKS03().TryFetch(0) == 0 ? dict::CS03().DESCRIPTION.clipped() : std::string();
    }

    int sex_ = 0, sexDescription_ = 0;
    std::string description_;
    std::uint16_t lastSex_ = 0;
    std::string lastDescription_;
    std::uint16_t nextMinimum_ = 0;
};

}  // namespace

void EditCorrectionFactors() {
    using vlk02::CodeFormDesign;
    static const CodeFormDesign design{
        .procedure = "EditCorrectionFactors",
        .file = dict::file::ZTB12,
        .title = "Edit Breed Correction Factors",
        .fields = {{"B12:BREEDCODE", "&Breed Code .:", "@s3", "The breed code"},
                   {"B12:DESCRIPTION", "&Description .:", "@s40"},
                   {"B12:SEX", "Sex .:", "@n1", "The sex code"},
                   {"B12:MINIMUMCALVINGAGE", "Mi&nimum Calving Age (in months) .:", "@n3",
                    "The minimum calving age of animal"},
                   {"B12:MAXIMUMCALVINGAGE", "&Maximum Calving Age (months) .:", "@n3",
                    "The minimum age in months"},
                   {"B12:CORRECTIONFACTOR", "Correction &Factor (kg.) .:", "@n-10.3",
                    "The correction factor"}},
        .insertSeries = true,
    };
    // A new window for each call, so the first band added starts from sex 0, no description and
    // minimum 0.
    EditCorrectionFactorsWindow window(design);
    window.Run();
}

}  // namespace vlks1
