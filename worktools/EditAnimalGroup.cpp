// EditAnimalGroup: the breeding group of the cow ReGroup highlighted (in the
// ZTC10 buffer, her group in the ZTG11 buffer). A typed code is looked up and
// an unknown one opens the breeding-group picker (of the register library,
// through the procedure registry); OK asks the inbreeding question when the
// new group's bull is her sire or a grandsire (a blank group asks nothing)
// and writes her group only, checked: a failure is shown and the form stays
// open. The group she had before her first change is remembered for ReGroup.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/BreedingGroupChanges.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kBreedingGroups = "BreedingGroups";

class EditAnimalGroupWindow : public classlib::WindowManager {
  public:
    EditAnimalGroupWindow() : WindowManager("EditAnimalGroup", "Edit Breeding Group for") {
        StyleKind = 2;
        window.add(ControlType::Prompt, "?C10:BREEDINGGROUP:Prompt", "Breeding &Group Code .:");
        group_ = window.add(ControlType::Entry, "?C10:BREEDINGGROUP");
        window.setUse(group_, classlib::UseBinding::of(dict::C10().BREEDINGGROUP));
        window[group_].picture = "@s4";
        window[group_].upper = true;
        window[group_].tip = "The user mark";
        lookUp_ = window.add(ControlType::Button, "?LookupGroup", "...");
        window[lookUp_].tip = "Press to select a Breeding Group Code";
        const int description = window.add(ControlType::String, "?G11:DESCRIPTION");
        window.setUse(description, classlib::UseBinding::of(dict::G11().DESCRIPTION));
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window[ok_].tip = "Save changes and Close this Window";
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        window[cancel].tip = "Cancel changes and Close this Window";
        SetCancelControl(cancel);
    }

    void OpenFiles() override {
        for (int file : kUsed) dict::relate(file).Open();
        groupBefore_ = dict::C10().BREEDINGGROUP.clipped();
    }
    void CloseFiles() override {
        for (int file : kUsed) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) {
            window.setTitle(window.title() + " (" + dict::C10().ANIMALCODE.clipped() + ")");
            window.disable(lookUp_, !classlib::isRegistered(kBreedingGroups));
        }
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_) return groupAccepted();
        if (field == lookUp_) return lookUp();
        if (field == ok_) return save();
        return WindowManager::TakeAccepted();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC10, dict::file::ZTG11, dict::file::ZTC10S,
                                    dict::file::ZTC10SP};

    bool groupKnown(const std::string& code) {
        return fetchCode(dict::file::ZTG11, "G11:BREEDINGGROUPKEY", "G11:BREEDINGGROUP", code);
    }

    Level groupAccepted() {
        window.update(group_);
        const std::string code = dict::C10().BREEDINGGROUP.clipped();
        if (code.empty()) return Level::Benign;
        if (!groupKnown(code)) return lookUp();
        dict::C10().BREEDINGGROUP = dict::G11().BREEDINGGROUP;
        window.display();
        window.select(ok_);
        return Level::Benign;
    }

    Level lookUp() {
        if (pickRegistered(kBreedingGroups)) {
            dict::C10().BREEDINGGROUP = dict::G11().BREEDINGGROUP;
            window.display();
            window.select(ok_);
            return Level::Benign;
        }
        groupKnown(dict::C10().BREEDINGGROUP.clipped());
        window.display();
        return Level::Benign;
    }

    Level save() {
        window.update();
        const bool blank = dict::C10().BREEDINGGROUP.clipped().empty();
        if (!blank && !inbreedingAllowed()) {
            window.select(group_);
            return Level::Notify;
        }
        if (const int rc = shared::putAnimalStraight({"C10:BREEDINGGROUP"}); rc != 0) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        if (dict::C10().BREEDINGGROUP.clipped() != groupBefore_)
            rememberGroupBeforeChange(dict::C10().ANIMALNUMBER, groupBefore_);
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

    int group_ = 0, lookUp_ = 0, ok_ = 0;
    std::string groupBefore_;
};

}  // namespace

void EditAnimalGroup() {
    EditAnimalGroupWindow window;
    window.Run();
}

}  // namespace vlk06
