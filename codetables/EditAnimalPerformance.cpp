// EditAnimalPerformance: one performance-phase record of the animal in the
// caller's ZTC10 buffer. The phase is chosen in the phase picker, which limits
// the weighing date to the phase's age window; the days of age follow the date
// and a preview of the corrected mass follows the mass. After each save the
// record is completed and written again: the age-of-dam band of the dam's breed
// and the animal's sex (none when the dam, her birth date or a band is
// missing: band and factor 0), the corrected mass at the phase's standard age
// (0 without days of age) and its daily accumulation.
#include <algorithm>
#include <string>

#include "codetables/CodeForm.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/CorrectedMass.h"
#include "shared/DamAgeCorrection.h"
#include "shared/StraightWrite.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Runs a form over one ZTP10 record whose animal comes from the ZTC10 buffer. Accepted controls
// put values into the record buffer and the derived fields follow. readPhase copies the phase's
// ZKS40 row into members that limitDate, showPreview and Save then use, so it has to run before
// them whenever the phase number may have changed. Save writes the record twice: first as entered,
// then with the corrected values.
class EditAnimalPerformanceWindow : private CodeFormFile, public classlib::FormManager {
  public:
    // CodeFormFile stands first among the bases because FormManager's constructor is given
    // *formView_, which must exist by then.
    EditAnimalPerformanceWindow()
        : CodeFormFile(dict::file::ZTP10),
          FormManager("EditAnimalPerformance", "Edit Animal Performance Data", *formView_) {
        StyleKind = 2;
        // The code is copied once here, so the caller's ZTC10 buffer must already hold the animal
        // when the window is constructed.
        animalCode_ = dict::C10().ANIMALCODE.clipped();
        shown("?LOC:ANIMALCODE", "&Animal Code .:", "@s14", classlib::UseBinding::of(animalCode_));
        shown("?CS40:DESCRIPTION", "&Performance Phase .:", "@s25", classlib::UseBinding::of(description_));
        lookup_ = window.add(ControlType::Button, "?LookupPhase", "...");
        window[lookup_].tip = "Select a performance phase";
        date_ = entry("P10:RECORDDATE", "&Recorded date .:", "@d17");
        mass_ = entry("P10:MASS", "&Mass .:", "@n4");
        const int preview = window.add(ControlType::String, "?LOC:CORRECTEDMASS");
        window.setUse(preview, classlib::UseBinding::of(preview_));
        window[preview].picture = "@n4";
        days_ = entry("P10:MASSDAYS", "Days Age .:", "@n4");
        const int damMass = entry("P10:DAMMASS", "&Dam Mass .:", "@n4");
        window[damMass].tip = window[damMass].message = "The dams mass at event, if required";
        entry("P10:OFFICIALINDEX", "&Official Index .:", "@n4");
        // Date and mass are accepted on leaving the field, so TakeAccepted can refresh the days of
        // age and the preview.
        window[date_].acceptWhenLeft = true;
        window[mass_].acceptWhenLeft = true;
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
        // A new record is tied to the animal before the form shows it; the phase number is left
        // for choosePhase to fill.
        PrimeRecord = [] {
            dict::P10().ANIMALNUMBER = dict::C10().ANIMALNUMBER;
            dict::P10().BREEDCODE = dict::C10().BREEDCODE;
            dict::P10().SEX = dict::C10().SEX;
            return true;
        };
    }

    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
    }
    void CloseFiles() override {
        for (int file : kFiles) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = FormManager::Init();
        // When the window did not open, the phase is not read and no control is touched.
        if (!Opened) return level;
        if (Request == classlib::ViewRecord) window.disable(lookup_);
        // readPhase goes first: the date range and the preview both depend on the days it loads.
        readPhase();
        limitDate();
        showPreview();
        window.display();
        return level;
    }

    Level TakeSelected() override {
        // The phase comes first: reaching its button without one presses it.
        if (window.field() == lookup_ && dict::P10().PHASENUMBER == 0 && Request != classlib::ViewRecord)
            window.post(classlib::Event::Accepted, lookup_);
        return FormManager::TakeSelected();
    }

    // The phase button is dealt with completely here and never reaches the base class; date and
    // mass do their own work first and then go on to FormManager as usual.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == lookup_) {
            choosePhase();
            return Level::Benign;
        }
        if (field == date_) {
            // The typed date must be moved into the record before the subtraction below reads it.
            window.update(date_);
            dict::ZTP10Record& record = dict::P10();
            const std::int32_t birth = dict::C10().DATEOFBIRTH;
            // An unknown birth date gives 0 days, and so does a date before birth. The subtraction
            // is done in 64 bits and clamped to what MASSDAYS can hold: birth 80000 and date 80205
            // give 205, date 79990 gives 0.
            const std::int64_t days = birth == 0 ? 0 : std::int64_t{record.RECORDDATE} - birth;
            record.MASSDAYS = static_cast<std::uint16_t>(std::clamp<std::int64_t>(days, 0, 65535));
            window.display(days_);
        }
        if (field == mass_) {
            window.update(mass_);
            showPreview();
        }
        return FormManager::TakeAccepted();
    }

    void Reset(bool force) override {
        // While OK is accepting every field the phase is not read again; Save reads it itself.
        if (!AcceptingAll()) readPhase();
        FormManager::Reset(force);
    }

    bool Save() override {
        dict::ZTP10Record& record = dict::P10();
        const dict::ZTC10Record& animal = dict::C10();
        // Breed and sex are taken from the animal at every save, so a changed record also follows
        // the animal's present values.
        record.BREEDCODE = animal.BREEDCODE;
        record.SEX = animal.SEX;
        if (!FormManager::Save()) return false;
        // The record as saved, completed and written again.
        readPhase();
        // The band comes after the first successful write; a refused save leaves the derived
        // fields as they were.
        const shared::DamAgeCorrection band = shared::damAgeCorrection(animal);
        record.MONTHAGE = band.band;
        record.CORRECTIONFACTOR = band.factor;
        record.CORRECTEDMASS = shared::phaseCorrectedMass(rt::Decimal(record.MASS), rt::Decimal(animal.BIRTHMASS),
                                                          record.MASSDAYS, measureDays_, band.factor);
        // Works from the corrected mass assigned just above, so the two assignments cannot change
        // places.
        record.CORRECTEDADA = shared::correctedAda(record.CORRECTEDMASS, measureDays_);
        // The record now exists, so the second write must go as a change; under an insert request
        // it would be added again. The first request is put back for whatever the form does after
        // saving.
        const int request = Request;
        Request = classlib::ChangeRecord;
        FormManager::Save();
        Request = request;
        return true;
    }

  private:
    static constexpr int kFiles[] = {dict::file::ZKS40, dict::file::ZTB12, dict::file::ZTC10};

    void shown(const std::string& equate, const std::string& prompt, const std::string& picture,
               classlib::UseBinding use) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        window[id].readOnly = true;
        window[id].skip = true;
    }
    // Returns the control number, which the constructor keeps for the fields that TakeAccepted has
    // to recognise.
    int entry(const std::string& field, const std::string& prompt, const std::string& picture) {
        window.add(ControlType::Prompt, "?" + field + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, "?" + field);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        AddHistoryField(id);
        return id;
    }

    // The record's phase: its description and days, none when it is not there.
    void readPhase() {
        dict::FileAccessClass& phases = dict::Access::ZKS40();
        static const int byNumber = shared::keyIndex("CS40:PHASENUMBERKEY");
        // The state of ZKS40 is saved and restored around the lookup, so the values wanted are
        // copied to members before RestoreFile.
        int saved = phases.SaveFile();
        phases.ClearBuffer();
        dict::CS40().PHASENUMBER = dict::P10().PHASENUMBER;
        // Phase number 0 means no phase chosen and is not looked up; it ends like a failed fetch,
        // with an empty description and 0 days.
        const bool found = dict::P10().PHASENUMBER != 0 && phases.TryFetch(byNumber) == 0;
        description_ = found ? dict::CS40().DESCRIPTION.clipped() : std::string();
        measureDays_ = found ? dict::CS40().MEASUREDAYS : 0;
        youngest_ = found ? dict::CS40().YOUNGESTDAYSAGE : 0;
        oldest_ = found ? dict::CS40().OLDESTDAYSAGE : 0;
        phaseFound_ = found;
        phases.RestoreFile(saved);
    }

    // Dates from birth + youngest to birth + oldest of the phase.
    void limitDate() {
        if (!phaseFound_) return;
        const std::int32_t birth = dict::C10().DATEOFBIRTH;
        // Birth 80000 with a phase from 150 to 250 days allows dates 80150 to 80250.
        window.setRange(date_, birth + youngest_, birth + oldest_);
    }

    void showPreview() {
        const dict::ZTP10Record& record = dict::P10();
        // The factor passed is a default Decimal, because the dam's age band is worked out only in
        // Save; the stored mass can therefore differ from this preview.
        preview_ = shared::phaseCorrectedMass(rt::Decimal(record.MASS), rt::Decimal(dict::C10().BIRTHMASS),
                                              record.MASSDAYS, measureDays_, rt::Decimal());
        window.display();
    }

    void choosePhase() {
        const int request = classlib::GlobalRequest();
        // The select request makes PhaseClasses act as a picker. The old request is restored
        // before the response is tested, so a cancelled choice restores it too.
        classlib::GlobalRequest() = classlib::SelectRecord;
        PhaseClasses();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() != classlib::RequestCompleted) return;
        dict::ZTP10Record& record = dict::P10();
        // The picker leaves its choice in the CS40 buffer; it must reach the record before
        // readPhase, which looks up the record's own phase number.
        record.PHASENUMBER = dict::CS40().PHASENUMBER;
        readPhase();
        limitDate();
        // Only an empty date is filled in, with the first day of the window; a date already
        // entered is kept.
        if (record.RECORDDATE == 0) record.RECORDDATE = dict::C10().DATEOFBIRTH + youngest_;
        window.display();
        window.select(date_);
    }

    std::string animalCode_, description_;
    std::uint16_t preview_ = 0, measureDays_ = 0, youngest_ = 0, oldest_ = 0;
    bool phaseFound_ = false;
    int lookup_ = 0, date_ = 0, mass_ = 0, days_ = 0;
};

}  // namespace

void EditAnimalPerformance() {
    EditAnimalPerformanceWindow window;
    window.Run();
}

}  // namespace vlk02
