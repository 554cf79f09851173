// GroupBreeding: one service for every animal of a breeding group, dated on
// the day the group's bull went in, with each animal's last-service fields
// brought up to date.
//
// Guarantees: the services and the animals' updates are written in one
// transaction over ZTA10 and ZTC10, so a failed write leaves none of the run
// behind (the error is shown and the window stays open). "&Start" works only
// once a group was found or picked: a blank code would otherwise take every
// animal without a group. A service dated before the last service or calving
// gets 0 cycle days, never a wrapped count.
#include <chrono>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Registered name of the picker window. While nothing is registered under it, the lookup button is
// disabled and a group can only be typed.
constexpr const char* kGroupPicker = "BreedingGroups";

// The group's record stays in the ZTG11 buffer, and found_ tells whether that buffer holds a real
// group. Typing a code or using the lookup button both end in takeGroup or in a cleared found_,
// and startRun hands a copy of the record to breed.
class GroupBreedingWindow : public classlib::WindowManager {
  public:
    GroupBreedingWindow() : WindowManager("GroupBreeding", "Group Breeding") {
        const int box = window.add(ControlType::Group, "?Group1", "Breeding Group");
        window.add(ControlType::Prompt, "?LOC:BREEDINGGROUP:Prompt", "&Breeding Group .:", box);
        group_ = window.add(ControlType::Entry, "?LOC:BREEDINGGROUP", {}, box);
        window.setUse(group_, classlib::UseBinding::of(groupCode_));
        window[group_].picture = "@s4";
        window[group_].upper = true;
        lookup_ = window.add(ControlType::Button, "?LookupBreedingGroups", "...", box);
        window[lookup_].tip = "Press to select a Breeding Group";
        const int description = window.add(ControlType::String, "?G11:DESCRIPTION", {}, box);
        window.setUse(description, vlk02::fieldBinding("G11:DESCRIPTION"));
        window[description].picture = "@s25";
        window.add(ControlType::Prompt, "?G11:DATEIN:Prompt", "For Dates .:", box);
        for (auto [field, tip] : {std::pair{"G11:DATEIN", "The date this bull went in to the cows"},
                                  std::pair{"G11:DATEOUT", "The date this bull was withdrawn"}}) {
            const int date = window.add(ControlType::Entry, std::string("?") + field, {}, box);
            window.setUse(date, vlk02::fieldBinding(field));
            window[date].picture = "@d17";
            // The two dates come straight from the group's record and are for reading only; the
            // run takes them from the same record.
            window[date].readOnly = true;
            window[date].skip = true;
            window[date].tip = tip;
        }
        window.add(ControlType::Prompt, "?C10S:NAME:Prompt", "Bull .:", box);
        const int bull = window.add(ControlType::String, "?C10S:NAME", {}, box);
        window.setUse(bull, vlk02::fieldBinding("C10S:NAME"));
        window[bull].picture = "@s25";
        start_ = window.add(ControlType::Button, "?Start", "&Start");
        window[start_].tip = "Start calculating the Breeding Group";
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTG11, dict::file::ZTC10S})
            dict::access(file).UseFile();
        // Both buffers are bound to controls of the window, so they are emptied to keep an earlier
        // record from showing before a group is chosen.
        dict::Access::ZTG11().ClearBuffer();
        dict::Access::ZTC10S().ClearBuffer();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTA10).Close(); }

    Level Init() override {
        const Level level = WindowManager::Init();
        // The buttons are set here only if the window opened; after that TakeEvent sets them again
        // following each event.
        if (Opened) enableButtons();
        return level;
    }

    Level TakeEvent() override {
        const Level level = WindowManager::TakeEvent();
        enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_) return groupAccepted();
        if (field == lookup_) return lookUpGroup();
        if (field == start_) return startRun();
        return WindowManager::TakeAccepted();
    }

  private:
    // found_ is cleared before anything else, so Start cannot go on using the previous group while
    // the new code is unproven. A blank code empties the group and bull shown; an unknown code
    // leads on to the picker.
    Level groupAccepted() {
        window.update(group_);
        found_ = false;
        if (rt::clip(groupCode_).empty()) {
            dict::Access::ZTG11().ClearBuffer();
            dict::Access::ZTC10S().ClearBuffer();
            window.display();
            return Level::Benign;
        }
        dict::Access::ZTG11().ClearBuffer();
        dict::G11().BREEDINGGROUP = rt::clip(groupCode_);
        if (fetchBy(dict::Access::ZTG11(), "G11:BREEDINGGROUPKEY")) return takeGroup();
        return lookUpGroup();
    }

    // Reached from the button and from a typed code that matched no group. When nothing is picked,
    // the group buffer is not relied on: it is cleared and read again from the typed code, and the
    // cursor goes back to the entry.
    Level lookUpGroup() {
        if (pickRegistered(kGroupPicker)) return takeGroup();
        // The group of the code as it stands, if there is one.
        dict::Access::ZTG11().ClearBuffer();
        dict::G11().BREEDINGGROUP = rt::clip(groupCode_);
        // The blank test comes first, so no read is tried with an empty code and found_ ends
        // false.
        found_ = !rt::clip(groupCode_).empty() && fetchBy(dict::Access::ZTG11(), "G11:BREEDINGGROUPKEY");
        readBull();
        window.display();
        window.select(group_);
        return Level::Notify;
    }

    // Expects the chosen group in the ZTG11 buffer. The code is copied back from the record, so
    // the entry shows it as stored and not as typed.
    Level takeGroup() {
        groupCode_ = dict::G11().BREEDINGGROUP.clipped();
        found_ = true;
        readBull();
        window.display();
        enableButtons();
        window.select(start_);
        return Level::Benign;
    }

    // found_ must be set before this call. When it is false the bull's buffer stays cleared except
    // for the number, and the window shows no name.
    void readBull() {
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = dict::G11().SIRENUMBER;
        if (found_) fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
    }

    void enableButtons() {
        window.disable(lookup_, !classlib::isRegistered(kGroupPicker));
        window.disable(start_, !found_);
    }

    Level startRun() {
        // A copy, so the run keeps the same dates and sire whatever later happens to the shared
        // buffer.
        const dict::ZTG11Record group = dict::G11();
        // Repeats the condition of the button, and also refuses a found record whose own code is
        // blank.
        if (!found_ || group.BREEDINGGROUP.blank()) return Level::Benign;
        window.setBusy(true);
        int count = 0;
        const int rc = breed(group, count);
        // Busy is switched off before the result is examined, so neither message appears over a
        // busy window.
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        const std::string number = std::to_string(count);
        rt::message(shared::GLO().LANGUAGENO == 2 ? "Het " + number + " dek rekords geskep ..."
                                                  : "Created " + number + " breeding records ...",
                    inLanguage("Breeding Records", "Dek Rekords"), rt::Icon::Information);
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

    // The run in one transaction: 0, or the error of the write that failed
    // (everything rolled back).
    static int breed(const dict::ZTG11Record& group, int& count) {
        // Both accessors work on shared record buffers: animal and cycle below are references to
        // them, so assigning a field prepares the next write.
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        storage::KeyedFile* const files[] = {cycles.File(), animals.File()};
        // Both files join the transaction before the first animal is read. An error here returns
        // before anything was written, so there is nothing to roll back.
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        static const int byGroup = shared::keyIndex("C10:BREEDINGGROUPKEY");
        dict::ZTC10Record& animal = dict::C10();
        animals.ClearBuffer();
        // With the rest of the buffer cleared, the group code alone sets where reading along the
        // key starts.
        animal.BREEDINGGROUP = group.BREEDINGGROUP;
        animals.SetOrderFromBuffer(byGroup);
        // The key runs on into the next group, so the code is compared after each read. Clipping
        // and ignoring case let "ab" and "AB " count as the same group.
        while (animals.TryNext() == 0 &&
               rt::equalNoCase(animal.BREEDINGGROUP.clipped(), group.BREEDINGGROUP.clipped())) {
            ++count;
            dict::ZTA10Record& cycle = dict::A10();
            // Cleared for each animal, so a field not assigned below cannot carry over from the
            // animal before.
            cycles.ClearBuffer();
            cycle.ANIMALNUMBER = animal.ANIMALNUMBER;
            cycle.LACTNUMBER = animal.LACTATIONNUMBER;
            cycle.CYCLEDATE = group.DATEIN;
            cycle.INSEMINATIONDATE = group.DATEIN;
            cycle.BREEDINGOUTDATE = group.DATEOUT;
            // A last number of 2 makes this service number 3, and the same 3 is written back to
            // the animal below.
            cycle.BREEDINGNUMBER = static_cast<std::uint16_t>(animal.LASTBREDNUMBER + 1);
            cycle.SIRENUMBER = group.SIRENUMBER;
            cycle.TYPEOFCYCLE = group.TYPEOFCYCLE;
            cycle.COWMASS = animal.LASTMASS;
            cycle.CONDITIONSCORE = animal.LASTCONDITIONSCORE;
            // Signed and wide, so a date before the last event gives a negative difference for
            // cycleDays to handle.
            const std::int64_t in = group.DATEIN;
            // Days count from the last service if it came after the last calving, otherwise from
            // that calving. With calving on day 1000, service on day 1060 and the bull in on day
            // 1081, the result is 21; had the last service been on day 950, it would be 81. An
            // animal that never calved counts from a service later than its birth, or gets 0.
            if (animal.LASTCALVINGDATE != 0)
                cycle.CYCLEDAYS =
                    cycleDays(animal.LASTBREDDATE != 0 && animal.LASTBREDDATE > animal.LASTCALVINGDATE
                                  ? in - animal.LASTBREDDATE
                                  : in - animal.LASTCALVINGDATE);
            else
                cycle.CYCLEDAYS =
                    cycleDays(animal.LASTBREDDATE != 0 && animal.LASTBREDDATE > animal.DATEOFBIRTH
                                  ? in - animal.LASTBREDDATE
                                  : 0);
            if (cycles.TryInsert() != 0) return rolledBack(cycles);
            // These fields may change only now: the cycle days and service number above were
            // worked out from their old values. BREEDINGGROUP is left alone, so the animal stays
            // in its group.
            animal.LASTBREDDATE = group.DATEIN;
            animal.LASTBREDOUTDATE = group.DATEOUT;
            animal.LASTBREDSIRENUMBER = group.SIRENUMBER;
            animal.TYPEOFCYCLE = group.TYPEOFCYCLE;
            animal.LASTBREDNUMBER = cycle.BREEDINGNUMBER;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        // A group without animals also gets here and is reported as 0 records.
        return commitWrites();
    }

    int group_ = 0, lookup_ = 0, start_ = 0;
    std::string groupCode_;
    // True only while the ZTG11 buffer holds the group that was typed or picked.
    bool found_ = false;
};

}  // namespace

void GroupBreeding() {
    GroupBreedingWindow window;
    window.Run();
}

}  // namespace vlk05
