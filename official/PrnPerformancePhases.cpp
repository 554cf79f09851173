// PrnPerformancePhases: the window "Print Performance Testing Report" — a
// performance phase (from the phases' drop list), a birth group (typed, or
// picked from the birth groups when the typed code is not on file) and the
// cows' supplementary-feeding code (a feed-status code; its picker opens when
// the field gets the cursor with a code not on file). Print lists every
// animal of the group with a performance record of the phase, whatever its
// status, into the thread's work file, prints the weigh list and empties the
// work file; the window then closes.
//
// The rows are written in one transaction on the work file: a transaction
// that cannot start or a row that cannot be written is said ("Transaction
// Error - "), nothing stays of the fill and nothing prints.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/SetupControls.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewDropList.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnPerformancePhasesWindow : public shared::SetUpWindow {
  public:
    PrnPerformancePhasesWindow() : SetUpWindow("PrnPerformancePhases", "Print Performance Testing Report") {
        window.add(ControlType::Prompt, "?LOC:DESCRIPTION:PROMPT", "&Performance Phase .:");
        phase_ = window.add(ControlType::DropList, "?LOC:DESCRIPTION");
        window.setUse(phase_, classlib::UseBinding::of(phaseDescription_));
        window[phase_].picture = "@s25";
        window.add(ControlType::Prompt, "?LOC:GROUPCODE:PROMPT", "&Group Code .:");
        group_ = entry("?LOC:GROUPCODE", groupCode_, "@s3");
        window[group_].tip = "The group code";
        const int description = shown("?G10:GROUPDESCRIPTION", groupDescription_, "@s40");
        window[description].tip = "The group description";
        window.add(ControlType::Prompt, "?LOC:COWSSUPPFEEDCODE:PROMPT",
                   "Supplemental Feeding Code for Cows .:");
        feed_ = entry("?LOC:COWSSUPPFEEDCODE", feedCode_, "@s2");
        print_ = window.add(ControlType::Button, "?PRINT", "&Print");
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        for (int file : kRelated) dict::relate(file).Open();
        for (int file : kRead) dict::access(file).Open();
    }
    void CloseFiles() override {
        for (int file : kRead) dict::access(file).Close();
        for (int file : kRelated) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = SetUpWindow::Init();
        if (!Opened) return level;
        classlib::RelationManagerView phases(dict::relate(dict::file::ZKS40),
                                             {shared::fieldIndex("CS40:DESCRIPTION")});
        phases.setOrder({{0, false}});
        classlib::fillDropList(window, phase_, phases, 0, 0);
        return level;
    }

    Level TakeSelected() override {
        if (window.field() == feed_) lookUpFeed(false);
        return SetUpWindow::TakeSelected();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == phase_) {
            window.update(phase_);
            takePhase();
        } else if (field == group_) {
            window.update(group_);
            if (!takeBirthGroup(groupCode_, groupDescription_)) window.select(group_);
            window.display();
        } else if (field == feed_) {
            window.update(feed_);
            lookUpFeed(true);
            window.display();
        }
        return SetUpWindow::TakeAccepted();
    }

    void Print() override {
        if (fillBusy([this] { return fill(); }) && dict::Access::ZTW50().Records() > 0) {
            PrintPerformanceTestingReport();
            shared::FCCLEARW50();
        }
    }

  private:
    static constexpr int kRelated[] = {dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTW50,
                                       dict::file::ZKS15, dict::file::ZKS40};
    static constexpr int kRead[] = {dict::file::ZKS41, dict::file::ZTG10, dict::file::ZTP10,
                                    dict::file::ZTC15, dict::file::ZTC16};

    // The phase number of the chosen phase (its record left in the buffer).
    void takePhase() {
        phaseNumber_ = 0;
        if (rt::clip(phaseDescription_).empty()) return;
        if (readInto(dict::Access::ZKS40(), "CS40:DESCRIPTIONKEY",
                     [&] { dict::CS40().DESCRIPTION = rt::clip(phaseDescription_); }))
            phaseNumber_ = dict::CS40().PHASENUMBER;
    }

    // The feed code in the field, looked up; one not on file opens the feed
    // statuses' picker, whose choice goes into the field. When the code was
    // typed (accepted), a blank stays blank and a cancelled picker puts the
    // cursor back on the field.
    void lookUpFeed(bool typed) {
        const std::string code = rt::clip(feedCode_);
        if (typed && code.empty()) return;
        if (readInto(dict::Access::ZKS15(), "CS15:BREEDINGSTATUSKEY", [&] { dict::CS15().CODE = code; })) {
            feedCode_ = dict::CS15().CODE.clipped();
            return;
        }
        if (pickRegistered("MaintFeedStatus")) {
            feedCode_ = dict::CS15().CODE.clipped();
            window.display(feed_);
        } else if (typed) {
            window.select(feed_);
        }
    }

    // The work row of the animal in the ZTC10 buffer and its performance record in ZTP10.
    bool addRow() const {
        const dict::ZTC10Record& animal = dict::C10();
        const dict::ZTP10Record& phase = dict::P10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALNUMBER = animal.ANIMALNUMBER;
        row.HERDCODE = animal.HERDCODE.view();
        row.BREEDCODE = animal.BREEDCODE.view();
        row.PHASENUMBER = phaseNumber_;
        row.ANIMALCODE = animal.HERDDESIGNATIONMARK.clipped() + animal.YEARLETTER.clipped() +
                         rt::format(animal.SEQUENCENUMBER, "@n04");
        row.SIRECODE = std::string(animal.BREEDCODE.view()) + std::string(animal.YEARLETTER.view()) +
                       std::to_string(animal.SEQUENCENUMBER);
        const std::string mrid = animal.MRIDNUMBER.clipped();
        row.REGISTRATIONNUMBER = mrid.empty() ? animal.REGISTRATIONNUMBER.clipped() : mrid;
        row.INDEXGROUP = animal.INDEXGROUP.view();
        row.BIRTHMASS =
            phaseNumber_ == 1 || phaseNumber_ == 2 ? static_cast<std::uint16_t>(animal.BIRTHDAMMASS) : 0;
        row.DAMMASS = phaseNumber_ == 2 ? phase.DAMMASS : 0;
        row.MASS = phase.MASS;
        row.LASTCALVINGDATE = phase.RECORDDATE;
        row.CLIENTCODE = phase.FEEDSTATUS.view();
        row.ADD1 = phase.REARSTATUS.view();
        row.ADD2 = phase.UNRELIABLE.view();
        row.STAFFCODE = rt::clip(feedCode_);
        return rows.TryInsert() == 0;
    }

    // Every animal of the group with a record of the phase into the emptied
    // work file, in one transaction; a failed add undoes it all and stops.
    bool fill() {
        shared::FCCLEARW50();
        const std::string group = rt::clip(groupCode_);
        if (group.empty() || phaseNumber_ == 0) return false;
        return inCheckedWorkFileTransaction([this, &group] {
            dict::FileAccessClass& animals = dict::Access::ZTC10();
            const dict::ZTC10Record& animal = dict::C10();
            animals.ClearBuffer();
            dict::C10().GROUPCODE = group;
            animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
            while (animals.TryNext() == 0 && rt::equalNoCase(animal.GROUPCODE.clipped(), group)) {
                const std::uint32_t number = animal.ANIMALNUMBER;
                if (!readInto(dict::Access::ZTP10(), "P10:ANIMALNUMBERKEY", [&] {
                        dict::P10().ANIMALNUMBER = number;
                        dict::P10().PHASENUMBER = phaseNumber_;
                    }))
                    continue;
                if (!addRow()) return false;
            }
            return true;
        });
    }

    std::string phaseDescription_, groupCode_, groupDescription_, feedCode_;
    std::uint16_t phaseNumber_ = 0;
    int phase_ = 0, group_ = 0, feed_ = 0;
};

}  // namespace

void PrnPerformancePhases() {
    PrnPerformancePhasesWindow window;
    window.Run();
}

}  // namespace vlk3b
