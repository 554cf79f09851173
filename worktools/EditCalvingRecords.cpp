// EditCalvingRecords: the calving and calf fields of one row of the calving
// record list. Saving brings the calf's own animal record in line with the
// row and works the dam's inter-calving periods out again.
//
// Guarantees: only changes and views; an insert request is refused before
// the window takes input. OK writes the calving, the calf row, the calf's
// animal and the dam's re-posted periods in one transaction over ZTC15,
// ZTC16 and ZTC10: a failure rolls everything back, is said, and the form
// stays open. The calf's animal is the one that had the row's calf code when
// the form opened; a changed code renames that animal (its code text, number
// and history code follow), never an animal that already has the new code:
// such a code is refused with the duplicate warning.
#include <chrono>
#include <cstdint>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

class EditCalvingRecordsWindow : public classlib::WindowManager {
  public:
    EditCalvingRecordsWindow() : WindowManager("EditCalvingRecords", "Edit Calving Records") {
        StyleKind = 2;
        entry("C15:CALVINGDATE", "Calving Date .:", "@d17");
        entry("C15:NUMBEROFSERVES", "Number Serves .:", "@n2");
        entry("C15:COWMASS", "Cow Mass .:", "@n4");
        entry("C15:CONDITIONSCORE", "Condition Score .:", "@n3.1");
        remarks_ = dropList("?LOC:BIRTHREMARKS", "Birth &Remarks .:", "C15:BIRTHREMARKS", "~Birth Remarks~");
        status_ = dropList("?LOC:BIRTHSTATUS", "Birth &Status .:", "C15:BIRTHSTATUS", "~Birth Status~");
        ease_ = dropList("?LOC:EASEOFCALVING", "&Ease of Calving .:", "C15:EASEOFCALVING", "~Ease of Calving~");
        calfCode_ = entry("C16:CALFCODE", "&Calf Code .:", "@s14");
        window[calfCode_].upper = true;
        sex_ = dropList("?LOC:SEX", "Se&x .:", "C16:SEX", "~Sex~");
        entry("C16:BIRTHMASS", "Birth Mass .:", "@n3");
        entry("C16:YEARLETTER", "Year Letter .:", "@s4");
        entry("C16:SEQUENCENUMBER", "Sequence No. .::", "@n6");
        check("C16:PRINTBIRTHNOTIFICATION", "Print a Birth Notification");
        check("C16:FORREGISTRATION", "For Registration");
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        dict::relate(dict::file::ZKS09).Open();
        for (int file : {dict::file::ZTC15, dict::file::ZTC16, dict::file::ZTC10S, dict::file::ZKS02,
                         dict::file::ZKS03, dict::file::ZKS07, dict::file::ZKS08})
            dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZKS09).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level PrimeUpdate() override {
        if (Request == classlib::InsertRecord) {
            classlib::errorObject().report(rt::Msg::InvalidRequest);
            Response = classlib::RequestCancelled;
            return Level::Fatal;
        }
        // The row's calving as stored (the list holds only the fields it shows).
        openedCalf_ = dict::C16();
        dict::Access::ZTC15().ClearBuffer();
        dict::C15().CALVINGNUMBER = openedCalf_.CALVINGNUMBER;
        fetchBy(dict::Access::ZTC15(), "C15:CALVINGNUMBERKEY");
        return Level::Benign;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        setDropItems(window, remarks_, codeItems(dict::file::ZKS07, "CS07:BIRTHREMARKSKEY", "CS07:BIRTHREMARKS",
                                            "CS07:DESCRIPTION"));
        setDropItems(window, status_, codeItems(dict::file::ZKS08, "CS08:BIRTHSTATUSKEY", "CS08:BIRTHSTATUS",
                                           "CS08:DESCRIPTION"));
        setDropItems(window, ease_, codeItems(dict::file::ZKS09, {}, "CS09:EASEOFCALVING", "CS09:DESCRIPTION"));
        setDropItems(window, sex_, codeItems(dict::file::ZKS03, "CS03:SEXKEY", "CS03:SEX", "CS03:DESCRIPTION"));
        if (Request == classlib::ViewRecord)
            for (const classlib::Control& control : window.controls())
                if (control.type == ControlType::Entry || control.type == ControlType::DropList ||
                    control.type == ControlType::Check)
                    window.disable(control.id);
        window.display();
        return level;
    }

    Level TakeCompleted() override {
        if (Request == classlib::ViewRecord) return WindowManager::TakeCompleted();
        if (!newCodeFree()) {
            window.select(calfCode_);
            return Level::Notify;
        }
        if (const int rc = save()) {
            shared::transactionError(rc);
            window.display();
            return Level::Notify;
        }
        return WindowManager::TakeCompleted();
    }

  private:
    int entry(const std::string& field, const std::string& prompt, const std::string& picture) {
        return fieldControl(window, ControlType::Entry, field, prompt, picture);
    }
    int dropList(const std::string& equate, const std::string& prompt, const std::string& field,
                 const std::string& heading) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::DropList, equate);
        window.setUse(id, vlk02::fieldBinding(field));
        window.setFormat(id, "160L(2)|M" + heading + "@s40@");
        return id;
    }
    void check(const std::string& field, const std::string& caption) {
        const int id = window.add(ControlType::Check, "?" + field, caption);
        window.setUse(id, vlk02::fieldBinding(field));
    }

    // The animal that had the row's calf code when the form opened; false
    // (buffer cleared) when there is none.
    static bool fetchAnimalByCode(std::string_view code) {
        dict::Access::ZTC10().ClearBuffer();
        if (rt::clip(code).empty()) return false;
        dict::C10().ANIMALCODE = rt::clip(code);
        return fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY");
    }

    // A changed calf code another animal already has is refused.
    bool newCodeFree() {
        const std::string wanted = dict::C16().CALFCODE.clipped();
        const std::string had = openedCalf_.CALFCODE.clipped();
        if (rt::equalNoCase(wanted, had) || wanted.empty()) return true;
        const dict::ZTC16Record calf = dict::C16();
        const dict::ZTC15Record calving = dict::C15();
        bool free = true;
        if (fetchAnimalByCode(had)) {
            const std::uint32_t renamed = dict::C10().ANIMALNUMBER;
            free = !fetchAnimalByCode(wanted) || dict::C10().ANIMALNUMBER == renamed;
        }
        dict::C16() = calf;
        dict::C15() = calving;
        if (!free)
            rt::message(inLanguage("That Calf Code is already in use (Active) ...",
                                   "Daardie Kalfkode is alreeds in gebruik (Aktief) ..."),
                        inLanguage("Warning! Duplicate", "Pasop! Duplikaat"), rt::Icon::Information);
        return free;
    }

    // The four writes in one transaction: 0, or the error of the write that
    // failed (everything rolled back).
    int save() {
        const dict::ZTC15Record calving = dict::C15();
        const dict::ZTC16Record calf = dict::C16();
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        storage::KeyedFile* const files[] = {calvings.File(), calves.File(), animals.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;

        if (!fetchBy(calvings, "C15:CALVINGNUMBERKEY")) return rolledBack(calvings);
        dict::C15() = calving;
        if (calvings.TryUpdate() != 0) return rolledBack(calvings);

        if (!fetchOpenedCalf()) return rolledBack(calves);
        dict::C16() = calf;
        if (calves.TryUpdate() != 0) return rolledBack(calves);

        if (fetchAnimalByCode(openedCalf_.CALFCODE.clippedView())) {
            dict::ZTC10Record& animal = dict::C10();
            if (!rt::equalNoCase(animal.ANIMALCODE.clipped(), calf.CALFCODE.clipped()) &&
                !calf.CALFCODE.clipped().empty()) {
                animal.ANIMALCODE = calf.CALFCODE.clipped();
                dict::applyCodeSplitOnSave(animal);
            }
            animal.DATEOFBIRTH = calving.CALVINGDATE;
            animal.SEX = calf.SEX;
            animal.BIRTHMASS = calf.BIRTHMASS;
            animal.YEARLETTER = calf.YEARLETTER;
            animal.SEQUENCENUMBER = calf.SEQUENCENUMBER;
            if (calf.SEX == 2 || calf.SEX == 3) {
                animal.LASTCALVINGDATE = 0;
                animal.TYPEOFCYCLE = 0;
                animal.LASTBREDDATE = 0;
                animal.LASTBREDOUTDATE = 0;
                animal.LASTBREDNUMBER = 0;
                animal.LASTBREDSIRENUMBER = 0;
                animal.CICDATE = 0;
                animal.EXPECTEDCALVINGDATE = 0;
                animal.EXPECTEDDRYOFFDATE = 0;
                animal.EXPECTEDICP = 0;
                animal.AVEICP = 0;
                animal.AVEBIRTHMASS = 0;
            }
            if (animal.ANIMALCLASS > 100) animal.BREEDINGSTATUS = 9;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }

        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = calving.ANIMALNUMBER;
        if (fetchBy(animals, "C10:ANIMALNUMBERKEY")) shared::FCCALCICP();
        if (const int rc = storage::commit()) return rc;
        openedCalf_ = calf;
        dict::C15() = calving;
        dict::C16() = calf;
        return 0;
    }

    // The stored calf row the form was opened on.
    bool fetchOpenedCalf() {
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        calves.ClearBuffer();
        dict::C16().CALVINGNUMBER = openedCalf_.CALVINGNUMBER;
        dict::C16().CALFCODE = openedCalf_.CALFCODE;
        if (calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY")) != 0) return false;
        return calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == openedCalf_.CALVINGNUMBER &&
               dict::C16().CALFCODE == openedCalf_.CALFCODE;
    }

    int remarks_ = 0, status_ = 0, ease_ = 0, calfCode_ = 0, sex_ = 0;
    dict::ZTC16Record openedCalf_{};
};

}  // namespace

void EditCalvingRecords() {
    EditCalvingRecordsWindow window;
    window.Run();
}

}  // namespace vlk06
