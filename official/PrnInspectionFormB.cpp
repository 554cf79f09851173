// PrnInspectionFormB: the window "Inspection Form B" — a birth group (typed,
// or picked from the birth groups when the typed code is not on file) and
// heifers, bulls or both (neither box ticked means both). Print lists the
// group's animals still in the herd into the thread's work file, with their
// parents' codes and calf-book numbers and their weaning, 12- and 18-month
// indices (the official index where there is one, else the own), prints the
// form and empties the work file; the window then closes.
//
// The rows are written in one transaction on the work file: a transaction
// that cannot start or a row that cannot be written is said ("Transaction
// Error - ") and nothing prints.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/SetupControls.h"
#include "official/Vlk3b.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnInspectionFormBWindow : public shared::SetUpWindow {
  public:
    PrnInspectionFormBWindow() : SetUpWindow("PrnInspectionFormB", "Inspection Form B") {
        window.add(ControlType::Prompt, "?LOC:GROUPCODE:PROMPT", "Group Code .:");
        group_ = entry("?LOC:GROUPCODE", groupCode_, "@s3");
        const int description = shown("?G10:GROUPDESCRIPTION", description_, "@s40");
        window[description].tip = "The group description";
        heifers_ = checkBox(window, "?LOC:HEIFERS", "Heifers", heifersValue_);
        bulls_ = checkBox(window, "?LOC:BULLS", "Bulls", bullsValue_);
        printAndCancel({.equate = "?OKBUTTON", .text = "&Print"}, {.equate = "?CANCELBUTTON", .text = "&Cancel"},
                       false);
    }

    void OpenFiles() override {
        for (int file : {dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTW50}) dict::relate(file).Open();
        for (int file : kRead) dict::access(file).Open();
    }
    void CloseFiles() override {
        for (int file : kRead) dict::access(file).Close();
        for (int file : {dict::file::ZTW50, dict::file::ZTC10A, dict::file::ZTC10})
            dict::relate(file).Close();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_) {
            window.update(field);
            takeGroup();
            window.display();
        } else if (field == heifers_ || field == bulls_) {
            window.update(field);
        }
        return SetUpWindow::TakeAccepted();
    }

    void Print() override {
        if (fillBusy([this] { return fill(); }) && dict::Access::ZTW50().Records() > 0) {
            PrintInspectionFormB(titleText());
            shared::FCCLEARW50();
        }
    }

  private:
    static constexpr int kRead[] = {dict::file::ZTG10, dict::file::ZTC10S, dict::file::ZTP10,
                                    dict::file::ZKS40};

    // A typed group on file is taken; another opens the birth-group picker
    // (while it is there), whose cancel puts the cursor back on the code.
    void takeGroup() {
        if (!takeBirthGroup(groupCode_, description_)) window.select(group_);
    }

    std::string titleText() const {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        if (bullsValue_ == 1 && heifersValue_ != 1) return afrikaans ? "Bulle" : "Bulls";
        if (heifersValue_ == 1 && bullsValue_ != 1) return afrikaans ? "Verse" : "Heifers";
        return afrikaans ? "Verse & Bulle" : "Heifers & Bulls";
    }
    bool wanted(std::uint16_t sex) const {
        if (bullsValue_ == 1 && heifersValue_ != 1) return sex == 2;
        if (heifersValue_ == 1 && bullsValue_ != 1) return sex == 1;
        return true;
    }

    // The index of the animal's performance record of phase 2, 3 or 4.
    static void indices(std::uint32_t animal, dict::ZTW50Record& row) {
        dict::FileAccessClass& phases = dict::Access::ZTP10();
        const dict::ZTP10Record& phase = dict::P10();
        phases.ClearBuffer();
        dict::P10().ANIMALNUMBER = animal;
        phases.SetOrderFromBuffer(shared::keyIndex("P10:ANIMALNUMBERKEY"));
        while (phases.TryNext() == 0 && phase.ANIMALNUMBER == animal) {
            const std::uint16_t index = phase.OFFICIALINDEX != 0 ? phase.OFFICIALINDEX : phase.PHASEINDEX;
            if (phase.PHASENUMBER == 2) row.WEANMASS = index;
            if (phase.PHASENUMBER == 3) row.MASS12M = index;
            if (phase.PHASENUMBER == 4) row.MASS18M = index;
        }
    }

    bool addRow() const {
        const dict::ZTC10Record animal = dict::C10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALCODE = animal.ANIMALCODE.view();
        row.HERDCODE = animal.HERDCODE.view();
        row.REGISTRATIONNUMBER = animal.CALFBOOKNUMBER.view();
        row.GEN1NAME = animal.GENERATION.view();
        row.BIRTHDATE = animal.DATEOFBIRTH;
        row.BIRTHMASS = animal.BIRTHMASS;
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = animal.SIRENUMBER;
        if (shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY")) {
            row.SIRECODE = dict::C10S().ANIMALCODE.view();
            row.SIREREGISTRATIONNO = dict::C10S().CALFBOOKNUMBER.view();
        }
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = animal.DAMCODE.view();
        if (!rt::clip(std::string(animal.DAMCODE.view())).empty() &&
            shared::fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) {
            row.DAMCODE = dict::C10A().ANIMALCODE.view();
            row.DAMREGISTRATIONNO = dict::C10A().CALFBOOKNUMBER.view();
        }
        indices(animal.ANIMALNUMBER, row);
        return rows.TryInsert() == 0;
    }

    // The group's animals in the herd into the emptied work file, in one transaction.
    bool fill() {
        shared::FCCLEARW50();
        return inCheckedWorkFileTransaction([this] {
            const std::string group = rt::clip(groupCode_);
            dict::FileAccessClass& animals = dict::Access::ZTC10();
            const dict::ZTC10Record& animal = dict::C10();
            animals.ClearBuffer();
            dict::C10().GROUPCODE = group;
            animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
            while (!group.empty() && animals.TryNext() == 0 &&
                   rt::equalNoCase(animal.GROUPCODE.clipped(), group)) {
                if (animal.BREEDINGSTATUS == 9 || !wanted(animal.SEX)) continue;
                const std::string position = animals.Position();
                if (!addRow()) return false;
                animals.TryReget(position);
            }
            return true;
        });
    }

    std::string groupCode_, description_;
    int heifersValue_ = 0, bullsValue_ = 0;
    int group_ = 0, heifers_ = 0, bulls_ = 0;
};

}  // namespace

void PrnInspectionFormB() {
    PrnInspectionFormBWindow window;
    window.Run();
}

}  // namespace vlk3b
