// EditCycles: one heat, service or embryo-transfer record of the cow in the
// ZTC10 buffer. A new record is primed from the cow's earlier records of the
// lactation (the date 21 days on, the next service number, the last bull,
// type, observer, inseminator and straws).
//
// Guarantees: the record and the cow's condition score are written by OK in
// one transaction over ZTA10 and ZTC10, so a half-entered record never
// reaches the file (Cancel and the close box have nothing to remove); a
// failed write rolls back, is said, and the form stays open. However the
// form closes, the lactation's cycle days and the cow's service fields are
// re-posted.
#include <chrono>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
namespace Event = classlib::Event;
using classlib::Level;

// Names the two pickers are registered under. enableLookUps greys the matching "..." buttons when
// a name is not registered.
constexpr const char* kStaffPicker = "HerdStaff";
constexpr const char* kSirePicker = "SelectAllSires";

// The entry fields are bound straight to the shared ZTA10 buffer, so typing changes the record
// itself, while the bull, the donor and the names beside the codes live in members and are
// translated by hand. TakeAccepted handles one field at a time, TakeCompleted tidies the dates and
// saves, and Kill re-reads the cow and re-posts. Lookups pass their result through the buffer of
// the file they read, so the take... methods must run while that row is still there.
class EditCyclesWindow : public classlib::WindowManager {
  public:
    // Request 1 makes a new record; any other value changes the one already in the ZTA10 buffer.
    // The lactation is used only to prime a new record.
    EditCyclesWindow(std::uint8_t request, std::uint16_t lactation)
        : WindowManager("EditCycles", "Animal Cycling Dates for"),
          insert_(request == 1),
          lactation_(lactation) {
        StyleKind = 2;
        lactNumber_ = entry("A10:LACTNUMBER", "Calving &Number .:", "@n2");
        // The calving dates that bound the chosen lactation. They are bound to members because
        // checkLactation works them out; neither is stored in the record.
        for (auto [variable, equate] :
             {std::pair{&minimumDate_, "?LOC:MINIMUMDATE"}, std::pair{&maximumDate_, "?LOC:MAXIMUMDATE"}}) {
            const int id = window.add(ControlType::String, equate);
            window.setUse(id, classlib::UseBinding::of(*variable));
            window[id].picture = "@d17b";
        }
        cycleDate_ = entry("A10:CYCLEDATE", "&Cycle Date .:", "@d17");
        type_ = entry("A10:TYPEOFCYCLE", "&Type of Cycle .:", "@n2");
        window[type_].tip = "The type of cycle (0=Heat 1=Natural Own 2=Nat 3=AI 4=Embryo)";
        typeLookup_ = window.add(ControlType::Button, "?LOOKUPTYPEOFCYCLE", "...");
        const int typeName = window.add(ControlType::String, "?CS10:DESCRIPTION");
        window.setUse(typeName, vlk02::fieldBinding("CS10:DESCRIPTION"));
        window[typeName].picture = "@s40";
        observer_ = entry("A10:OBSERVERCODE", "&Observer Code .:", "@s4", true);
        observerLookup_ = window.add(ControlType::Button, "?LOOKUPOBSERVER", "...");
        name(observerName_, "?LOC:OBSERVER", "@s40");

        group_ = window.add(ControlType::Group, "?GROUP1", "Breeding / AI Data");
        breedingNumber_ = entry("A10:BREEDINGNUMBER", "Breeding Numbe&r .:", "@n3", false, group_);
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "B&ull .:", group_);
        // Bound to sireCode_, not to the record: the user types an animal code, but the record
        // keeps SIRENUMBER. takeSire turns the one into the other, and showCodes does the reverse
        // for an existing record.
        sire_ = window.add(ControlType::Entry, "?LOC:SIRECODE", {}, group_);
        window.setUse(sire_, classlib::UseBinding::of(sireCode_));
        window[sire_].picture = "@s14";
        window[sire_].upper = true;
        sireLookup_ = window.add(ControlType::Button, "?LOOKUPSIRE", "...", group_);
        name(sireName_, "?LOC:SIRENAME", "@s50", group_);
        inseminator_ = entry("A10:INSEMINATORCODE", "Inse&minator Code .:", "@s4", true, group_);
        inseminatorLookup_ = window.add(ControlType::Button, "?LOOKUPINSEMINATOR", "...", group_);
        name(inseminatorName_, "?LOC:INSEMINATOR", "@s40", group_);
        breedingDate_ = entry("A10:INSEMINATIONDATE", "Br&eeding Date .:", "@d17", false, group_);
        outDate_ = entry("A10:BREEDINGOUTDATE", "Date Out .:", "@d17", false, group_);
        straws_ = entry("A10:NUMBEROFSTRAWS", "Number o&f Straws .:", "@n3.1", false, group_);
        window.add(ControlType::Prompt, "?LOC:DONATOR:Prompt", "Don&ator .:", group_);
        // Also a code held in a member. TakeAccepted looks it up and stores the animal number in
        // DONATORNUMBER.
        donor_ = window.add(ControlType::Entry, "?LOC:DONATOR", {}, group_);
        window.setUse(donor_, classlib::UseBinding::of(donorCode_));
        window[donor_].picture = "@s14";
        window[donor_].upper = true;
        batch_ = entry("A10:BATCHNUMBER", "&Batch Number .:", "@s10", true, group_);
        cowMass_ = entry("A10:COWMASS", "Co&w Mass .:", "@n4");
        score_ = entry("A10:CONDITIONSCORE", "Condition &Score .:", "@n3.1");
        embryos_ = entry("A10:NUMBEROFEMBRYO", "&How many Embryo's .:", "@n3");
        entry("A10:VETERINARY", "&Veterinary .:", "@s40");
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        dict::relate(dict::file::ZTC10A).Open();
        for (int file :
             {dict::file::ZTC10, dict::file::ZTS20, dict::file::ZTC15, dict::file::ZTC10S, dict::file::ZKS10})
            dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZTC10A).Close();
        dict::relate(dict::file::ZTA10).Close();
    }

    Level Init() override {
        // The cow is copied before anything else, since ZTC10 is a shared buffer. Later steps go
        // back to this copy instead of relying on what the buffer holds by then.
        cow_ = dict::C10();
        // Primed ahead of the base Init, so the window opens on a filled record. That is why
        // primeRecord calls UseFile for the calvings itself.
        if (insert_) primeRecord();
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + cow_.ANIMALCODE.clipped() + ") " + cow_.NAME.clipped());
        if (!insert_) showCodes();
        // Off at the start whatever the type; takeType turns it on once type 4 is accepted.
        window.disable(embryos_);
        window.disable(donor_, dict::A10().TYPEOFCYCLE != 4);
        // Comes after the other enabling and disabling, so a button without a registered picker
        // ends up off.
        enableLookUps();
        window.display();
        return level;
    }

    Level Kill() override {
        if (Opened) {
            // The copy supplies the animal number for the read by key, which brings back the row
            // as it now stands on file. This has to come before the re-posting, which is handed
            // only a lactation number and no cow.
            dict::C10() = cow_;
            fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
            shared::FCREPOSTCYCLES(dict::A10().LACTNUMBER);
        }
        return WindowManager::Kill();
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        if (w.event() == Event::Selected) {
            // Touching these two on selection lets their checks run even when the user leaves the
            // value as it was: checkLactation then fills in the date range, and takeType sets up
            // the fields for the type.
            if (w.field() == lactNumber_ || w.field() == type_) window.touch(w.field());
            // This is where a heat closes the breeding group. takeType ends by selecting the
            // observer, so type 0 disables the whole group here and another type opens it again.
            if (w.field() == observer_) window.disable(group_, dict::A10().TYPEOFCYCLE == 0);
        }
        return WindowManager::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // The lookup buttons are dealt with before window.update, as they have no typed value to
        // bring into the record.
        if (field == typeLookup_) return lookUpType();
        if (field == observerLookup_ || field == inseminatorLookup_)
            return lookUpStaff(field == observerLookup_ ? observer_ : inseminator_);
        if (field == sireLookup_) return lookUpSire();
        if (field == OkControl || field == CancelControl) return WindowManager::TakeAccepted();
        window.update(field);
        // Placed before the AcceptingAll test, so the lactation number is checked on OK's pass as
        // well as when the field is left.
        if (field == lactNumber_) return checkLactation();
        // OK's pass must not reach the branches below: takeType would renumber or clear parts of
        // the record, and each take... method moves the focus. checkCode only looks the codes up.
        if (AcceptingAll()) return checkCode(field);
        if (field == cycleDate_) {
            dict::ZTA10Record& cycle = dict::A10();
            // On a new record the breeding date is pulled forward with the cycle date but never
            // back. Primed with day 80021 in both, a cycle date of 80030 moves the breeding date
            // to 80030, while 80015 leaves it at 80021.
            if (insert_ && cycle.INSEMINATIONDATE < cycle.CYCLEDATE) cycle.INSEMINATIONDATE = cycle.CYCLEDATE;
            window.display();
        } else if (field == type_) {
            dict::Access::ZKS10().ClearBuffer();
            dict::CS10().TYPEOFCYCLE = dict::A10().TYPEOFCYCLE;
            if (!fetchBy(dict::Access::ZKS10(), "CS10:TYPEOFCYCLEKEY")) return lookUpType();
            return takeType();
        } else if (field == observer_ || field == inseminator_) {
            // A blank staff code is allowed and needs no lookup.
            if (rt::clip(codeOf(field)).empty()) return WindowManager::TakeAccepted();
            dict::Access::ZTS20().ClearBuffer();
            dict::S20().STAFFCODE = rt::clip(codeOf(field));
            if (!fetchBy(dict::Access::ZTS20(), "S20:STAFFCODEKEY")) return lookUpStaff(field);
            return takeStaff(field);
        } else if (field == sire_) {
            if (rt::clip(sireCode_).empty()) return WindowManager::TakeAccepted();
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALCODE = rt::clip(sireCode_);
            if (fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALCODEKEY")) return takeSire();
            const bool picked = pickSire();
            if (picked) return takeSire();
            const bool warned = checkOnce();
            if (warned) window.select(sire_);
            return Level::Notify;
        } else if (field == donor_) {
            if (!rt::clip(donorCode_).empty()) {
                // The donor is read through ZTC10A, which leaves the cow in ZTC10 and the bull in
                // ZTC10S undisturbed.
                dict::Access::ZTC10A().ClearBuffer();
                dict::C10A().ANIMALCODE = rt::clip(donorCode_);
                if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY"))
                    dict::A10().DONATORNUMBER = dict::C10A().ANIMALNUMBER;
            }
        }
        return WindowManager::TakeAccepted();
    }

    Level TakeCompleted() override {
        dict::ZTA10Record& cycle = dict::A10();
        // The heat's dates are cleared before the next step, so that step copies a 0 and a heat is
        // stored without either date.
        if (cycle.TYPEOFCYCLE == 0) {
            cycle.INSEMINATIONDATE = 0;
            cycle.BREEDINGOUTDATE = 0;
        }
        // A blank date out means the service ended the day it began: a breeding date of 80030 with
        // no date out is stored as 80030 in both.
        if (cycle.BREEDINGOUTDATE == 0) cycle.BREEDINGOUTDATE = cycle.INSEMINATIONDATE;
        // The base handling, which completes the form, is reached only after save has returned 0.
        if (const int rc = save()) {
            shared::transactionError(rc);
            window.display();
            return Level::Notify;
        }
        return WindowManager::TakeCompleted();
    }

  private:
    // Adds the prompt and then its entry field, bound by name to the dictionary buffer. The
    // returned id is what the event methods compare with window.field(), so it must be kept for a
    // field that needs handling.
    int entry(const std::string& field, const std::string& prompt, const std::string& picture,
              bool upper = false, int parent = 0) {
        window.add(ControlType::Prompt, "?" + field + ":Prompt", prompt, parent);
        const int id = window.add(ControlType::Entry, "?" + field, {}, parent);
        window.setUse(id, vlk02::fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        return id;
    }
    void name(std::string& variable, const std::string& equate, const std::string& picture, int parent = 0) {
        const int id = window.add(ControlType::String, equate, {}, parent);
        window.setUse(id, classlib::UseBinding::of(variable));
        window[id].picture = picture;
    }
    // Any field other than the observer is taken for the inseminator, so callers test the field
    // first.
    std::string codeOf(int field) const {
        return field == observer_ ? dict::A10().OBSERVERCODE.clipped()
                                  : dict::A10().INSEMINATORCODE.clipped();
    }

    // The new record, primed from the cow's earlier records of the lactation
    // (pregnancy checks and other types from 5 on left out).
    void primeRecord() {
        // Ends up as the date the 21 days are counted from: the calving that opened the lactation,
        // replaced by the latest cycle if there is one. A calving on day 80000 alone gives 80021;
        // with a last cycle on 80060 the result is 80081.
        std::int32_t lastDate = 0;
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        calvings.UseFile();
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = cow_.ANIMALNUMBER;
        dict::C15().LACTNUMBER = lactation_;
        calvings.SetOrderFromBuffer(shared::keyIndex("C15:ANIMALNUMBERKEY"));
        // Reading in key order from the buffer's values can land on a neighbouring row when the
        // wanted one is missing, so both cow and lactation are compared before the date is used.
        if (calvings.TryNext() == 0 && dict::C15().ANIMALNUMBER == cow_.ANIMALNUMBER &&
            dict::C15().LACTNUMBER == lactation_)
            lastDate = dict::C15().CALVINGDATE;

        // Zeroed, so a cow with no earlier cycle in the lactation gets type 0 (heat), no bull and
        // no straws.
        dict::ZTA10Record last{};
        std::uint16_t lastBreedingNumber = 0;
        forEachCycle(cow_.ANIMALNUMBER, lactation_, [&](const dict::ZTA10Record& cycle) {
            if (cycle.TYPEOFCYCLE >= 5) return;
            lastDate = cycle.CYCLEDATE;
            // Heats carry number 0 and must not reset the count. Services 1 and 2 followed by a
            // heat leave 2 here, and the new record gets 3.
            if (cycle.BREEDINGNUMBER != 0) lastBreedingNumber = cycle.BREEDINGNUMBER;
            // Each accepted cycle replaces the one before, so the last one visited supplies the
            // bull, type, staff and straws.
            last = cycle;
        });
        // Safe to clear only because last is a full copy and not a reference into the buffer.
        dict::Access::ZTA10().ClearBuffer();
        dict::ZTA10Record& cycle = dict::A10();
        cycle.ANIMALNUMBER = cow_.ANIMALNUMBER;
        cycle.LACTNUMBER = lactation_;
        cycle.CYCLEDATE = lastDate + 21;
        cycle.INSEMINATIONDATE = lastDate + 21;
        // A first proposal only: when type 1, 2 or 3 is accepted on a new record, takeType
        // replaces it with a number taken from the cow.
        cycle.BREEDINGNUMBER = static_cast<std::uint16_t>(lastBreedingNumber + 1);
        cycle.SIRENUMBER = last.SIRENUMBER;
        cycle.TYPEOFCYCLE = last.TYPEOFCYCLE;
        cycle.OBSERVERCODE = last.OBSERVERCODE;
        cycle.INSEMINATORCODE = last.INSEMINATORCODE;
        cycle.NUMBEROFSTRAWS = last.NUMBEROFSTRAWS;
        // Mass and score come from the cow's own latest figures, not from the previous cycle.
        cycle.COWMASS = cow_.LASTMASS;
        cycle.CONDITIONSCORE = cow_.LASTCONDITIONSCORE;
    }

    // OK's pass over the fields: a code that is no longer known opens its
    // picker (which ends the pass); known codes change nothing.
    Level checkCode(int field) {
        if (field == type_) {
            dict::Access::ZKS10().ClearBuffer();
            dict::CS10().TYPEOFCYCLE = dict::A10().TYPEOFCYCLE;
            if (!fetchBy(dict::Access::ZKS10(), "CS10:TYPEOFCYCLEKEY")) return lookUpType();
        } else if ((field == observer_ || field == inseminator_) && !rt::clip(codeOf(field)).empty()) {
            dict::Access::ZTS20().ClearBuffer();
            dict::S20().STAFFCODE = rt::clip(codeOf(field));
            if (!fetchBy(dict::Access::ZTS20(), "S20:STAFFCODEKEY")) return lookUpStaff(field);
        } else if (field == sire_ && !rt::clip(sireCode_).empty()) {
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALCODE = rt::clip(sireCode_);
            if (!fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALCODEKEY")) return lookUpSire();
        }
        // Known codes, blank codes and the fields that hold no code all end here and get the base
        // handling.
        return WindowManager::TakeAccepted();
    }

    // The names beside the codes of a record being changed.
    void showCodes() {
        const dict::ZTA10Record& cycle = dict::A10();
        dict::Access::ZKS10().ClearBuffer();
        dict::CS10().TYPEOFCYCLE = cycle.TYPEOFCYCLE;
        // The type's description is bound to the CS10 buffer, so reading the row is enough to show
        // it; no member needs to be set.
        fetchBy(dict::Access::ZKS10(), "CS10:TYPEOFCYCLEKEY");
        observerName_ = staffName(cycle.OBSERVERCODE.clipped());
        inseminatorName_ = staffName(cycle.INSEMINATORCODE.clipped());
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = cycle.SIRENUMBER;
        // The record holds the bull by number, so this read uses the number key where typed codes
        // use the code key. Number 0 means no bull and is not looked up.
        if (cycle.SIRENUMBER != 0 && fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY")) {
            sireCode_ = dict::C10S().ANIMALCODE.clipped();
            sireName_ = bullName();
        }
    }
    static std::string staffName(const std::string& code) {
        // A blank code returns an empty name without a read, and so does a code that is not on
        // file after one.
        if (code.empty()) return {};
        dict::Access::ZTS20().ClearBuffer();
        dict::S20().STAFFCODE = code;
        return fetchBy(dict::Access::ZTS20(), "S20:STAFFCODEKEY") ? dict::S20().NAME.clipped()
                                                                  : std::string();
    }
    // Reads whatever is in the ZTC10S buffer, so the bull must have been fetched or picked just
    // before.
    static std::string bullName() {
        return dict::C10S().PREFIX.clipped() + " " + dict::C10S().NAME.clipped();
    }

    // Finds the dates that bound the entered lactation and refuses a number above the recorded
    // calvings. With calvings 1, 2 and 3, entering 2 gives the dates of calvings 2 and 3; entering
    // 4 leaves highest at 3, so the user is told and the field goes back to 3.
    Level checkLactation() {
        std::uint16_t highest = 0;
        const std::uint16_t wanted = dict::A10().LACTNUMBER;
        minimumDate_ = 0;
        maximumDate_ = 0;
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        // With the lactation cleared to 0, the walk starts at the cow's first calving.
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = cow_.ANIMALNUMBER;
        calvings.SetOrderFromBuffer(shared::keyIndex("C15:ANIMALNUMBERKEY"));
        while (calvings.TryNext() == 0 && dict::C15().ANIMALNUMBER == cow_.ANIMALNUMBER) {
            const dict::ZTC15Record& calving = dict::C15();
            if (calving.LACTNUMBER == wanted) minimumDate_ = calving.CALVINGDATE;
            // The next calving closes the range, so nothing after it is needed. The sum is an int,
            // so the comparison cannot wrap at the top of the 16-bit range.
            if (calving.LACTNUMBER == wanted + 1) {
                maximumDate_ = calving.CALVINGDATE;
                break;
            }
            if (calving.LACTNUMBER > highest) highest = calving.LACTNUMBER;
        }
        // With no calving for the number, as for lactation 0 of a heifer, the range starts at
        // birth. Without a following calving it runs up to today.
        if (minimumDate_ == 0) minimumDate_ = cow_.DATEOFBIRTH;
        if (maximumDate_ == 0) maximumDate_ = static_cast<std::int32_t>(rt::today());
        if (highest < wanted) {
            const std::string number = std::to_string(highest);
            rt::message(
                shared::GLO().LANGUAGENO == 2 ? "Die laaste laktasie nommer aangeteken is " + number +
                                                    "...|Verstel u Laktasie # terug asb."
                                              : "The last recorded lactation number is " + number +
                                                    "...|Set your Lactation # back please",
                inLanguage("Lactation Number exceeds Calvings!", "Laktasie Nommer is meer as Kalwings!"));
            dict::A10().LACTNUMBER = highest;
            window.display();
            // Going back to the field makes TakeEvent touch it again, so the range, still that of
            // the refused number, is worked out anew for the corrected one.
            window.select(lactNumber_);
            return Level::Notify;
        }
        window.display();
        return WindowManager::TakeAccepted();
    }

    Level lookUpType() {
        // The picker leaves the chosen type in the CS10 buffer. Without a choice the typed value
        // stays and the focus returns to it.
        if (pickShared(shared::SelectTypeOfCycle)) {
            dict::A10().TYPEOFCYCLE = dict::CS10().TYPEOFCYCLE;
            return takeType();
        }
        window.display();
        window.select(type_);
        return Level::Notify;
    }

    // What a type leaves to enter: a heat nothing of a service, an embryo
    // transfer the number of embryos and the donor instead.
    Level takeType() {
        dict::ZTA10Record& cycle = dict::A10();
        const int type = cycle.TYPEOFCYCLE;
        window.disable(donor_, type != 4);
        // The controls that an embryo transfer switches off one by one. Types 1 to 3 switch the
        // same list on again, so the user can go from 4 back to a service.
        const int service[] = {breedingDate_, breedingNumber_,    observer_, observerLookup_,
                               inseminator_,  inseminatorLookup_, sire_,     sireLookup_,
                               straws_,       cowMass_,           score_,    batch_};
        if (type >= 1 && type <= 3) {
            if (cycle.INSEMINATIONDATE == 0) cycle.INSEMINATIONDATE = cycle.CYCLEDATE;
            // Only a new record is numbered from the cow's last service: LASTBREDNUMBER 2 gives 3.
            // A record being changed keeps its own number.
            if (insert_) cycle.BREEDINGNUMBER = static_cast<std::uint16_t>(cow_.LASTBREDNUMBER + 1);
            for (int id : service) window.enable(id);
            window.disable(embryos_);
        } else if (type == 4) {
            cycle.INSEMINATIONDATE = 0;
            cycle.BREEDINGNUMBER = 0;
            cycle.SIRENUMBER = 0;
            cycle.COWMASS = 0;
            cycle.CYCLEDAYS = 0;
            cycle.NUMBEROFSTRAWS = 0;
            cycle.CONDITIONSCORE = 0;
            cycle.OBSERVERCODE = "";
            cycle.INSEMINATORCODE = "";
            cycle.BATCHNUMBER = "";
            // The bull's code and the names are members apart from the record, so clearing the
            // record's fields alone would leave them on the screen. The donor code stays, as this
            // type uses it.
            sireCode_.clear();
            sireName_.clear();
            observerName_.clear();
            inseminatorName_.clear();
            for (int id : service) window.disable(id);
            window.enable(embryos_);
        } else {
            // Heats and types from 5 on carry no service number, which is what lets primeRecord
            // pass over them when it counts.
            cycle.BREEDINGNUMBER = 0;
        }
        // Has to follow the loops above: for types 1 to 3 they switch on every lookup button in
        // the list, including one whose picker is not registered.
        enableLookUps();
        window.display();
        window.select(observer_);
        return Level::Notify;
    }

    // Serves observer and inseminator alike; the field passed in decides where the choice goes and
    // where the focus returns.
    Level lookUpStaff(int field) {
        if (pickRegistered(kStaffPicker)) return takeStaff(field);
        window.display();
        window.select(field);
        return Level::Notify;
    }
    // Expects the staff row in the S20 buffer, put there by the key read or by the picker. The
    // focus then moves on: from the observer to the breeding number, from the inseminator to the
    // breeding date.
    Level takeStaff(int field) {
        if (field == observer_) {
            dict::A10().OBSERVERCODE = dict::S20().STAFFCODE;
            observerName_ = dict::S20().NAME.clipped();
        } else {
            dict::A10().INSEMINATORCODE = dict::S20().STAFFCODE;
            inseminatorName_ = dict::S20().NAME.clipped();
        }
        window.display();
        window.select(field == observer_ ? breedingNumber_ : breedingDate_);
        return Level::Notify;
    }

    bool pickSire() { return pickRegistered(kSirePicker); }
    Level lookUpSire() {
        if (pickSire()) return takeSire();
        window.display();
        window.select(sire_);
        return Level::Notify;
    }
    Level takeSire() {
        // The code must be set before checkOnce, which passes it to the ancestry check.
        sireCode_ = dict::C10S().ANIMALCODE.clipped();
        dict::A10().SIRENUMBER = dict::C10S().ANIMALNUMBER;
        sireName_ = bullName();
        window.display();
        // A warning only sends the focus back. The bull is already in the record, and accepting
        // him again goes through, because the check does not run a second time.
        if (checkOnce()) {
            window.select(sire_);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

    // Only the form's first bull is compared with the cow's ancestry.
    bool checkOnce() {
        if (checked_) return false;
        // Set before the check runs, so it counts as done whatever the answer.
        checked_ = true;
        // inbreedingCheck is given only the bull's code, so the cow it is compared with has to be
        // in the ZTC10 buffer.
        dict::C10() = cow_;
        return inbreedingCheck(rt::clip(sireCode_));
    }

    // Only ever disables. It therefore belongs after any step that may have enabled the buttons.
    void enableLookUps() {
        if (!classlib::isRegistered(kStaffPicker)) {
            window.disable(observerLookup_);
            window.disable(inseminatorLookup_);
        }
        if (!classlib::isRegistered(kSirePicker)) window.disable(sireLookup_);
    }

    // The record and the cow's condition score in one transaction: 0, or the
    // error of the write that failed (everything rolled back).
    int save() {
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // Both files written below are named here, so that they are committed or rolled back
        // together. If the transaction cannot start, nothing has been written and there is nothing
        // to undo.
        storage::KeyedFile* const files[] = {cycles.File(), animals.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        // Once a new record has been committed, a further save must update it, as a second insert
        // would add it twice.
        const int written = insert_ && !saved_ ? cycles.TryInsert() : cycles.TryUpdate();
        if (written != 0) return rolledBack(cycles);
        const dict::ZTA10Record cycle = dict::A10();
        dict::C10() = cow_;
        // The cow is read afresh, so the update changes her score on the row as it is on file now
        // and does not write back the older copy made in Init.
        if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) return rolledBack(animals);
        dict::C10().LASTCONDITIONSCORE = cycle.CONDITIONSCORE;
        if (animals.TryUpdate() != 0) return rolledBack(animals);
        if (const int rc = commitWrites()) return rc;
        // Set only after the commit: a rolled-back insert left no record, so the next OK must
        // insert again.
        saved_ = true;
        // Keeps the copy in step with the file, since Kill puts it back into the buffer.
        cow_ = dict::C10();
        return 0;
    }

    const bool insert_;
    const std::uint16_t lactation_;
    // The form's own copy of the cow, taken in Init and renewed after each successful save.
    dict::ZTC10Record cow_{};
    // Control ids, filled in by the constructor and used to recognise the field an event belongs
    // to.
    int lactNumber_ = 0, cycleDate_ = 0, type_ = 0, typeLookup_ = 0, observer_ = 0, observerLookup_ = 0;
    int group_ = 0, breedingNumber_ = 0, sire_ = 0, sireLookup_ = 0, inseminator_ = 0, inseminatorLookup_ = 0;
    int breedingDate_ = 0, outDate_ = 0, straws_ = 0, donor_ = 0, batch_ = 0, cowMass_ = 0, score_ = 0;
    int embryos_ = 0;
    // Day numbers; checkLactation uses 0 for a calving not found before it falls back to birth or
    // today.
    std::int32_t minimumDate_ = 0, maximumDate_ = 0;
    // Text shown on the form but not stored: the record keeps staff codes and animal numbers.
    std::string observerName_, inseminatorName_, sireCode_, sireName_, donorCode_;
    bool checked_ = false, saved_ = false;
};

}  // namespace

// The caller must have the cow in the ZTC10 buffer and, for a change, the record in the ZTA10
// buffer; neither is passed or fetched here.
void EditCycles(std::uint8_t request, std::uint16_t lactation) {
    EditCyclesWindow window(request, lactation);
    window.Run();
}

}  // namespace vlk05
