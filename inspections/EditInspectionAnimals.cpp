// EditInspectionAnimals: the form of one animal entered for an inspection
// ("Edit Animal Inspection Results"): which animal (typed, or picked among
// the live animals), its breed, the inspector's remark and whether it
// passed. A new row starts without an animal. An animal typed or picked
// brings its number and breed along; a remark not on file for the breed
// opens the breed's remarks (by name) and a cancelled pick keeps the cursor
// on the remark, so an unknown remark is never saved. On OK a remark on file
// decides the passed flag ("1" when it passes, blank when not); without one
// the check box's value is kept.
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/PickByName.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kRemarkPicker = "BreedRejections";

// The remark of the row's breed and code in the ZTB17 buffer; false (cleared) when there is none.
bool fetchRemark() {
    dict::Access::ZTB17().ClearBuffer();
    dict::B17().BREEDCODE = dict::B22().BREEDCODE.view();
    dict::B17().REJECTIONCODE = dict::B22().REJECTIONCODE.view();
    return !dict::B22().REJECTIONCODE.clipped().empty() &&
           shared::fetchBy(dict::Access::ZTB17(), "B17:KEYBREEDCODEREASON");
}

void fetchBreed() {
    dict::Access::ZTB10().ClearBuffer();
    dict::B10().BREEDCODE = dict::B22().BREEDCODE.view();
    shared::fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
}

class EditInspectionAnimalsWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditInspectionAnimalsWindow()
        : CodeFormFile(dict::file::ZTB22),
          FormManager("EditInspectionAnimals", "Edit Animal Inspection Results", *formView_) {
        StyleKind = 0;
        window.add(ControlType::Prompt, "?C10:ANIMALCODE:Prompt", "Animal Code .:");
        animalCode_ = window.add(ControlType::Entry, "?C10:ANIMALCODE");
        window.setUse(animalCode_, vlk02::fieldBinding("C10:ANIMALCODE"));
        window[animalCode_].picture = "@s14";
        window[animalCode_].tip = "The animal code";
        find_ = window.add(ControlType::Button, "?LookupAnimals");
        window[find_].icon = "Find.ico";
        const int name = window.add(ControlType::String, "?C10:NAME");
        window.setUse(name, vlk02::fieldBinding("C10:NAME"));
        window[name].picture = "@s25";
        window.add(ControlType::Prompt, "?B22:BREEDCODE:Prompt", "Breed Code .:");
        const int breed = window.add(ControlType::Entry, "?B22:BREEDCODE");
        window.setUse(breed, vlk02::fieldBinding("B22:BREEDCODE"));
        window[breed].picture = "@s3";
        window[breed].tip = "The breed code";
        AddHistoryField(breed);
        const int breedName = window.add(ControlType::String, "?B10:BREEDDESCRIPTION");
        window.setUse(breedName, vlk02::fieldBinding("B10:BREEDDESCRIPTION"));
        window[breedName].picture = "@s40";
        const int passed = window.add(ControlType::Check, "?B22:PASSEDINSPECTION", "Passed Inspection");
        window.setUse(passed, vlk02::fieldBinding("B22:PASSEDINSPECTION"));
        window[passed].trueValue = "1";
        window[passed].falseValue = "0";
        window[passed].tip = "The animal passed the inspection";
        AddHistoryField(passed);
        window.add(ControlType::Prompt, "?B22:REJECTIONCODE:Prompt", "&Remarks Code .:");
        remark_ = window.add(ControlType::Entry, "?B22:REJECTIONCODE");
        window.setUse(remark_, vlk02::fieldBinding("B22:REJECTIONCODE"));
        window[remark_].picture = "@s5";
        window[remark_].tip = "The rejection Code";
        AddHistoryField(remark_);
        const int reason = window.add(ControlType::String, "?B17:REJECTIONREASON");
        window.setUse(reason, vlk02::fieldBinding("B17:REJECTIONREASON"));
        window[reason].picture = "@s64";
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        window[ok].icon = "Ok.ico";
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        window[cancel].icon = "Cancel.ico";
        SetOkControl(ok);
        SetCancelControl(cancel);
        // A new row belongs to the list's inspection and starts without an animal.
        PrimeRecord = [] {
            dict::B22().INSPECTIONNUMBER = dict::B21().INSPECTIONNUMBER;
            dict::Access::ZTC10().ClearBuffer();
            return true;
        };
    }

    void OpenFiles() override {
        for (int file : {dict::file::ZTC10, dict::file::ZTB10, dict::file::ZTB17}) dict::access(file).UseFile();
    }

    Level Init() override {
        if (classlib::GlobalRequest() == classlib::InsertRecord) dict::Access::ZTC10().ClearBuffer();
        const Level level = FormManager::Init();
        if (Opened && Request != classlib::InsertRecord) showRowAnimal();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == animalCode_) return animalAccepted();
        if (field == find_) return findAnimal();
        if (field == remark_) return remarkAccepted();
        return FormManager::TakeAccepted();
    }

    // The remark and breed texts always show the row's (not while OK checks every field).
    void Reset(bool force) override {
        if (!AcceptingAll()) {
            fetchRemark();
            fetchBreed();
        }
        FormManager::Reset(force);
    }

    // A remark on file decides the passed flag.
    bool Save() override {
        if (fetchRemark()) dict::B22().PASSEDINSPECTION = dict::B17().THISPASSED == 1 ? "1" : "";
        return FormManager::Save();
    }

  private:
    // The row's animal in the ZTC10 buffer; its stored code when it is gone.
    void showRowAnimal() {
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = dict::B22().ANIMALNUMBER;
        if (!shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY"))
            dict::C10().ANIMALCODE = dict::B22().ANIMALCODE.view();
        Reset(true);
    }

    Level animalAccepted() {
        window.update(animalCode_);
        const std::string code = dict::C10().ANIMALCODE.clipped();
        if (code.empty()) return Level::Benign;
        if (!shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) {
            dict::C10().ANIMALCODE = code;
            return findAnimal();
        }
        return takeAnimal();
    }

    Level findAnimal() {
        if (Request == classlib::ViewRecord) return Level::Benign;
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        classlib::GlobalResponse() = 0;
        shared::SelectLiveAnimals();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() == classlib::RequestCompleted) return takeAnimal();
        showRowAnimal();
        window.select(animalCode_);
        return Level::Notify;
    }

    // The animal in the ZTC10 buffer becomes the row's.
    Level takeAnimal() {
        dict::ZTB22Record& row = dict::B22();
        row.ANIMALCODE = dict::C10().ANIMALCODE.view();
        row.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        row.BREEDCODE = dict::C10().BREEDCODE.view();
        if (AcceptingAll()) return Level::Benign;  // OK checking every field goes on to save
        Reset(true);
        window.select(remark_);
        return Level::Notify;
    }

    Level remarkAccepted() {
        window.update(remark_);
        if (dict::B22().REJECTIONCODE.clipped().empty() || fetchRemark()) {
            Reset(true);
            return Level::Benign;
        }
        fetchBreed();
        if (Request != classlib::ViewRecord && pickByName(kRemarkPicker)) {
            dict::B22().BREEDCODE = dict::B17().BREEDCODE.view();
            dict::B22().REJECTIONCODE = dict::B17().REJECTIONCODE.view();
            Reset(true);
            return Level::Benign;
        }
        window.select(remark_);
        return Level::Notify;
    }

    int animalCode_ = 0, find_ = 0, remark_ = 0;
};

}  // namespace

void EditInspectionAnimals() {
    EditInspectionAnimalsWindow window;
    window.Run();
}

}  // namespace vlk07
