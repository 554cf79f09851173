// InspectAddBirthGroup: "Add Birth Group to Inspection Animals" — a breed and
// a birth group, each typed or picked (the breeds and the groups by name; a
// cancelled pick keeps the cursor on the code). OK enters every animal of
// the group of that breed still in the herd for the inspection in the ZTB21
// buffer, each once: an animal already entered is passed by, so adding a
// group twice changes nothing. The rows are written in one transaction; a
// row that cannot be written rolls them all back and is said. A blank code
// selects the animals whose breed or group is blank.
#include <chrono>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/PickByName.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;

class InspectAddBirthGroupWindow : public classlib::WindowManager {
  public:
    InspectAddBirthGroupWindow() : WindowManager("InspectAddBirthGroup", "Add Birth Group to Inspection Animals") {
        StyleKind = 1;
        breed_ = codeEntry("?LOC:BREEDCODE", "&Breed Code .:", breedCode_, "?B10:BREEDDESCRIPTION",
                           classlib::UseBinding::of(dict::B10().BREEDDESCRIPTION), "@s40");
        group_ = codeEntry("?LOC:GROUPCODE", "&Group Code .:", groupCode_, "?G10:GROUPDESCRIPTION",
                           classlib::UseBinding::of(dict::G10().GROUPDESCRIPTION), "@s40");
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window[ok_].icon = "Ok.ico";
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window[cancel_].icon = "Cancel.ico";
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        dict::Relate::ZTB10().SetOpenRelated();
        dict::Relate::ZTB10().Open();
        for (int file : {dict::file::ZTG10, dict::file::ZTB21, dict::file::ZTB22, dict::file::ZTC10})
            dict::access(file).UseFile();
    }
    void CloseFiles() override { dict::Relate::ZTB10().Close(); }
    Level Init() override {
        dict::Access::ZTB10().ClearBuffer();
        dict::Access::ZTG10().ClearBuffer();
        return WindowManager::Init();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == breed_)
            return accepted(breed_, breedCode_, dict::Access::ZTB10(), "B10:BREEDCODEKEY", "Breeds",
                            [] { return dict::B10().BREEDCODE.clipped(); },
                            [](const std::string& code) { dict::B10().BREEDCODE = code; });
        if (field == group_)
            return accepted(group_, groupCode_, dict::Access::ZTG10(), "G10:GROUPCODEKEY", "Groups",
                            [] { return dict::G10().GROUPCODE.clipped(); },
                            [](const std::string& code) { dict::G10().GROUPCODE = code; });
        if (field == ok_) {
            window.setBusy(true);
            addGroup();
            window.setBusy(false);
            CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        }
        if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    int codeEntry(const char* equate, const char* prompt, std::string& value, const char* description,
                  classlib::UseBinding describe, const char* picture) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = "@s3";
        window[id].upper = true;
        const int text = window.add(ControlType::String, description);
        window.setUse(text, std::move(describe));
        window[text].picture = picture;
        return id;
    }

    // A code on file, or one picked; a cancelled pick keeps the cursor on it.
    template <class Get, class Set>
    Level accepted(int entry, std::string& code, dict::FileAccessClass& file, const char* key, const char* picker,
                   Get chosen, Set put) {
        code = rt::clip(code);
        if (code.empty()) {
            file.ClearBuffer();
            window.display();
            return Level::Benign;
        }
        file.ClearBuffer();
        put(code);
        if (!shared::fetchBy(file, key)) {
            if (!pickByName(picker)) {
                window.display();
                window.select(entry);
                return Level::Notify;
            }
            code = chosen();
        }
        window.display();
        return Level::Benign;
    }

    // The group's animals of the breed in the herd, each entered once.
    void addGroup() {
        dict::FileAccessClass& rows = dict::Access::ZTB22();
        storage::KeyedFile* const enlisted[] = {rows.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        const std::uint32_t inspection = dict::B21().INSPECTIONNUMBER;
        const std::string group = rt::clip(groupCode_), breed = rt::clip(breedCode_);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        animals.ClearBuffer();
        dict::C10().GROUPCODE = group;
        animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
        while (animals.TryNext() == 0 && rt::equalNoCase(animal.GROUPCODE.clipped(), group)) {
            if (!rt::equalNoCase(animal.BREEDCODE.clipped(), breed) || animal.BREEDINGSTATUS == 9) continue;
            rows.ClearBuffer();
            dict::B22().INSPECTIONNUMBER = inspection;
            dict::B22().ANIMALCODE = animal.ANIMALCODE.view();
            if (rows.TryFetch(shared::keyIndex("B22:KEYINSPECTIONANIMALCODE")) == 0) continue;
            rows.ClearBuffer();
            dict::ZTB22Record& row = dict::B22();
            row.INSPECTIONNUMBER = inspection;
            row.ANIMALNUMBER = animal.ANIMALNUMBER;
            row.ANIMALCODE = animal.ANIMALCODE.view();
            row.BREEDCODE = animal.BREEDCODE.view();
            if (rows.TryInsert() != 0) {
                shared::transactionError(shared::rolledBack(rows));
                return;
            }
        }
        if (const int rc = storage::commit(); rc != 0) shared::transactionError(rc);
    }

    std::string breedCode_, groupCode_;
    int breed_ = 0, group_ = 0, ok_ = 0, cancel_ = 0;
};

}  // namespace

void InspectAddBirthGroup() {
    InspectAddBirthGroupWindow window;
    window.Run();
}

}  // namespace vlk07
