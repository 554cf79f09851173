// PrnBirthGroups: the window "Print Birth Groups / Calving Seasons" — a range
// of birth groups, each typed or picked, and whether index groups get their
// own sub-totals; Print puts one work row per herd animal of the groups (its
// phase masses, its gain to the highest phase with a mass, and the lactation
// and dam's mass of the calving it was born of) into the thread's work file,
// prints the birth-group list and empties the work file again.
//
// Guarantees: the rows are written in one transaction; when a row cannot be
// written everything is undone, the user is told ("Transaction Error - ")
// and nothing is printed. A range without animals prints and says nothing.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnBirthGroupsWindow : public shared::SetUpWindow {
  public:
    PrnBirthGroupsWindow() : SetUpWindow("PrnBirthGroups", "Print Birth Groups / Calving Seasons") {
        from_ = groupField("FROM", "&From Birth Group .:", fromCode_, fromDesc_, lookUpFrom_,
                           "From Birth Group lookup button", "Press to select the first Birth Group");
        to_ = groupField("TO", "&To Birth Group .:", toCode_, toDesc_, lookUpTo_, "To Birth Group looup button",
                         "Press to select the last Birth Group");
        const int subTotals = window.add(ControlType::Check, "?LOC:INDEXGROUPSUBTOTALS", "Sub-Totals on Index Groups");
        window.setUse(subTotals, classlib::UseBinding::of(subTotals_));
        printAndCancel({.equate = "?PRINT", .text = "Print", .tip = "Print the Report", .message = "Print button"},
                       {.equate = "?CANCEL", .text = "Cancel", .tip = "Cancel the Report",
                        .message = "Cancel Print button"},
                       true);
    }

    void OpenFiles() override {
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTG10, dict::file::ZTC10, dict::file::ZTC15, dict::file::ZTC16,
                         dict::file::ZTP10, dict::file::ZTC10S})
            dict::access(file).UseFile();
    }
    void CloseFiles() override { dict::Relate::ZTW50().Close(); }

    Level Init() override {
        const Level level = SetUpWindow::Init();
        if (!Opened) return level;
        // The whole range of groups is proposed: the first by code and the last.
        dict::FileAccessClass& groups = dict::Access::ZTG10();
        groups.ClearBuffer();
        groups.SetOrder(shared::keyIndex("G10:GROUPCODEKEY"));
        if (groups.TryNext() == 0) take(fromCode_, fromDesc_);
        groups.ClearBuffer();
        groups.SetOrder(shared::keyIndex("G10:GROUPCODEKEY"));
        if (groups.TryPrevious() == 0) take(toCode_, toDesc_);
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == from_ || field == to_) return codeAccepted(field == from_);
        if (field == lookUpFrom_ || field == lookUpTo_) return lookUp(field == lookUpFrom_);
        return SetUpWindow::TakeAccepted();
    }

  private:
    int groupField(const std::string& name, const char* prompt, std::string& code, std::string& description,
                   int& lookUp, const char* message, const char* tip) {
        window.add(ControlType::Prompt, "?LOC:" + name + "GROUP:Prompt", prompt);
        const int id = entry("?LOC:" + name + "GROUP", code, "@s3");
        window[id].upper = true;
        lookUp = lookUpButton("?LOOKUP" + name + "GROUP", tip, message);
        shown("?LOC:" + name + "DESC", description, "@s25");
        return id;
    }
    static void take(std::string& code, std::string& description) {
        code = dict::G10().GROUPCODE.clipped();
        description = dict::G10().GROUPDESCRIPTION.clipped().substr(0, 25);
    }

    Level codeAccepted(bool first) {
        std::string& code = first ? fromCode_ : toCode_;
        code = rt::clip(code);
        if (code.empty()) return Level::Benign;
        dict::Access::ZTG10().ClearBuffer();
        dict::G10().GROUPCODE = code;
        if (!shared::fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY")) return lookUp(first);
        take(code, first ? fromDesc_ : toDesc_);
        window.display();
        return Level::Benign;
    }
    // The birth-group picker; a cancelled choice keeps the typed code.
    Level lookUp(bool first) {
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        SelectGroups();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() == classlib::RequestCompleted)
            take(first ? fromCode_ : toCode_, first ? fromDesc_ : toDesc_);
        window.display();
        return Level::Benign;
    }

    void Print() override {
        window.setBusy(true);
        showProgress();
        shared::FCCLEARW50();
        const int rc = fill();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            shared::FCCLEARW50();
            return;
        }
        if (dict::Access::ZTW50().Records() == 0) return;
        PrintBirthGroups(rt::clip(fromCode_), rt::clip(toCode_), static_cast<std::uint8_t>(subTotals_ != 0));
        shared::FCCLEARW50();
    }

    // Every group of the range with its animals, in one transaction: 0, or the error that undid it.
    int fill() {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.UseFile();
        storage::KeyedFile* const enlisted[] = {rows.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted)) return rc;
        dict::FileAccessClass& groups = dict::Access::ZTG10();
        const long total = groups.Records();
        long read = 0;
        const std::string last = rt::upper(rt::clip(toCode_));
        groups.ClearBuffer();
        dict::G10().GROUPCODE = rt::clip(fromCode_);
        groups.SetOrderFromBuffer(shared::keyIndex("G10:GROUPCODEKEY"));
        while (groups.TryNext() == 0) {
            ++read;
            progress(read, total);
            if (rt::upper(dict::G10().GROUPCODE.clipped()) > last) break;
            if (!addGroup()) return shared::rolledBack(rows);
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            return rc;
        }
        return 0;
    }

    // The herd animals of the group in the ZTG10 buffer; false when a row could not be written.
    bool addGroup() {
        const dict::ZTG10Record& group = dict::G10();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        animals.ClearBuffer();
        dict::C10().GROUPCODE = group.GROUPCODE.view();
        animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
        while (animals.TryNext() == 0) {
            if (animal.ANIMALCLASS > 100 || animal.BREEDINGSTATUS == 9) continue;
            if (!rt::equalNoCase(animal.GROUPCODE.clipped(), group.GROUPCODE.clipped())) break;
            if (!addAnimal()) return false;
        }
        return true;
    }

    bool addAnimal() const {
        const dict::ZTG10Record& group = dict::G10();
        const dict::ZTC10Record& animal = dict::C10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.GROUPCODE = group.GROUPCODE.view();
        row.DESCRIPTION = group.GROUPDESCRIPTION.view();
        row.BREEDINGDATE = group.STARTINGDATE;
        row.BREEDINGOUTDATE = group.ENDINGDATE;
        row.ANIMALCODE = animal.ANIMALCODE.view();
        row.BIRTHDATE = animal.DATEOFBIRTH;
        row.SIRENUMBER = animal.SIRENUMBER;
        row.DAMCODE = animal.DAMCODE.view();
        row.SEX = animal.SEX;
        row.BIRTHMASS = animal.BIRTHMASS;
        row.LASTMASS = animal.LASTMASS;
        row.LACTATIONNUMBER = animal.LACTATIONNUMBER;
        phaseMasses(row);
        birthCalving(row);
        std::string sort = std::string(animal.GROUPCODE.view());
        if (subTotals_) {
            row.INDEXGROUP = animal.INDEXGROUP.view();
            sort += std::string(animal.INDEXGROUP.view());
        }
        row.SORTFIELD = sort + std::string(animal.ANIMALCODE.view());
        return rows.TryInsert() == 0;
    }

    // Phases 1 to 4 to their masses; the gain and its days from the highest phase with a mass.
    static void phaseMasses(dict::ZTW50Record& row) {
        const dict::ZTC10Record& animal = dict::C10();
        dict::FileAccessClass& phases = dict::Access::ZTP10();
        const dict::ZTP10Record& phase = dict::P10();
        phases.ClearBuffer();
        dict::P10().ANIMALNUMBER = animal.ANIMALNUMBER;
        phases.SetOrderFromBuffer(shared::keyIndex("P10:ANIMALNUMBERKEY"));
        while (phases.TryNext() == 0 && phase.ANIMALNUMBER == animal.ANIMALNUMBER) {
            if (phase.PHASENUMBER < 1 || phase.PHASENUMBER > 4) continue;
            auto& mass = phase.PHASENUMBER == 1   ? row.PREWEAN
                         : phase.PHASENUMBER == 2 ? row.WEANMASS
                         : phase.PHASENUMBER == 3 ? row.MASS12M
                                                  : row.MASS18M;
            mass = phase.CORRECTEDMASS;
            if (phase.CORRECTEDMASS == 0) continue;
            const std::int32_t days = phase.RECORDDATE - animal.DATEOFBIRTH;
            row.CICDATE = days;
            const rt::Decimal gain = days == 0 ? rt::Decimal()
                                               : (rt::Decimal(phase.CORRECTEDMASS) - rt::Decimal(animal.BIRTHMASS)) /
                                                     rt::Decimal(days);
            row.SHOULDERHEIGHT = static_cast<float>(gain.toDouble());
        }
    }

    // The lactation and the dam's mass of the calving the animal was born of.
    static void birthCalving(dict::ZTW50Record& row) {
        dict::Access::ZTC16().ClearBuffer();
        dict::C16().CALFCODE = dict::C10().ANIMALCODE.view();
        if (dict::C10().ANIMALCODE.clipped().empty() || !shared::fetchBy(dict::Access::ZTC16(), "C16:CALFCODEKEY"))
            return;
        dict::Access::ZTC15().ClearBuffer();
        dict::C15().CALVINGNUMBER = dict::C16().CALVINGNUMBER;
        if (!shared::fetchBy(dict::Access::ZTC15(), "C15:CALVINGNUMBERKEY")) return;
        row.CALVINGNUMBER = dict::C15().LACTNUMBER;
        row.MASS = dict::C15().COWMASS;
    }

    std::string fromCode_, fromDesc_, toCode_, toDesc_;
    int subTotals_ = 0;
    int from_ = 0, to_ = 0, lookUpFrom_ = 0, lookUpTo_ = 0;
};

}  // namespace

void PrnBirthGroups() {
    PrnBirthGroupsWindow window;
    window.Run();
}

}  // namespace vlk3a
