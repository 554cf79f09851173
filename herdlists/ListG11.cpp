// ListG11: the window "Print Breeding Groups" — a range of breeding groups,
// each typed or picked; Print puts one work row per animal carrying a group
// of the range (departed ones too) into the thread's work file, prints the
// breeding-group list and empties the work file again. A range without
// animals prints and says nothing.
#include <algorithm>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

// Asks for a range of breeding groups and turns it into a printed list by way of the work file
// ZTW50. Init proposes the first and last group by key; a code typed or picked later goes through
// the ZTG11 buffer, from which took copies code and description into the strings bound to the
// window. Accepting Print makes print clear the work file, let addGroup write rows group by group
// inside one transaction, call PrintG11 if there are rows, and clear again. Proposal, lookup and
// printing share the ZTG11 buffer, so a record must be used before the next read replaces it.
class ListG11Window : public classlib::WindowManager {
  public:
    ListG11Window() : WindowManager("ListG11", "Print Breeding Groups") {
        StyleKind = 2;
        from_ = groupField("FROM", "&From Breeding Group .:", fromCode_, fromDesc_, lookUpFrom_,
                           "From Breeding Group lookup button", "Press to select the From Breeding Group");
        to_ = groupField("TO", "&To Breeding Group .:", toCode_, toDesc_, lookUpTo_, "To Breeding Code lookup button",
                         "Press to select the To Breeding Code");
        print_ = window.add(ControlType::Button, "?PRINT", "Print");
        window[print_].message = "Print button";
        window[print_].tip = "Print the report";
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window[cancel_].message = "Cancel Print button";
        window[cancel_].tip = "Cancel the report";
        window.setCancelButton(cancel_);
        percent_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(percent_, classlib::UseBinding::of(percentValue_));
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTG11, dict::file::ZTC10S}) dict::access(file).UseFile();
    }
    void CloseFiles() override {
        // Closed in the reverse of the order in which OpenFiles opened them.
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // If the base class could not open the window, no group is read and no control is touched.
        if (!Opened) return level;
        window.hide(percent_);
        // The whole range of groups is proposed: the first by code and the last.
        dict::FileAccessClass& groups = dict::Access::ZTG11();
        groups.ClearBuffer();
        groups.SetOrder(shared::keyIndex("G11:BREEDINGGROUPKEY"));
        if (groups.TryNext() == 0) take(fromCode_, fromDesc_);
        groups.ClearBuffer();
        groups.SetOrder(shared::keyIndex("G11:BREEDINGGROUPKEY"));
        // With the order just set and nothing read since, TryPrevious starts from the end of the
        // key and gives the last group. If ZTG11 is empty, both reads fail and both ends of the
        // range stay blank.
        if (groups.TryPrevious() == 0) take(toCode_, toDesc_);
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        // Both ends of the range share the same handlers; the flag is true for the From end and
        // selects which code and description are filled.
        if (field == from_ || field == to_) return codeAccepted(field == from_);
        if (field == lookUpFrom_ || field == lookUpTo_) return lookUp(field == lookUpFrom_);
        if (field == print_) {
            print();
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
    // Builds the controls for one end of the range and returns the entry's id, with the lookup
    // button's id handed back through lookUp. The name goes into the control names: "FROM" gives
    // ?LOC:FROMGROUP, ?LOOKUPFROMGROUP and ?LOC:FROMDESC. Code and description are bound by
    // reference, so they must be members that live as long as the window uses them.
    int groupField(const std::string& name, const char* prompt, std::string& code, std::string& description,
                   int& lookUp, const char* message, const char* tip) {
        window.add(ControlType::Prompt, "?LOC:" + name + "GROUP:Prompt", prompt);
        const int id = window.add(ControlType::Entry, "?LOC:" + name + "GROUP");
        window.setUse(id, classlib::UseBinding::of(code));
        window[id].picture = "@s4";
        window[id].upper = true;
        lookUp = window.add(ControlType::Button, "?LOOKUP" + name + "GROUP");
        window[lookUp].icon = "Find.ico";
        window[lookUp].message = message;
        window[lookUp].tip = tip;
        const int shown = window.add(ControlType::String, "?LOC:" + name + "DESC");
        window.setUse(shown, classlib::UseBinding::of(description));
        window[shown].picture = "@s25";
        return id;
    }
    static void take(std::string& code, std::string& description) {
        code = dict::G11().BREEDINGGROUP.clipped();
        description = dict::G11().DESCRIPTION.clipped();
    }
    // The group in the ZTG11 buffer becomes one end of the range; the cursor moves on.
    void took(bool first) {
        take(first ? fromCode_ : toCode_, first ? fromDesc_ : toDesc_);
        window.display();
        // After the From group the cursor goes to the To entry, after the To group to Print.
        window.select(first ? to_ : print_);
    }

    Level codeAccepted(bool first) {
        std::string& code = first ? fromCode_ : toCode_;
        // The clipped text is written back to the bound string, so trailing blanks neither count
        // as a code nor reach the key lookup.
        code = rt::clip(code);
        if (code.empty()) return Level::Benign;
        dict::Access::ZTG11().ClearBuffer();
        dict::G11().BREEDINGGROUP = code;
        // An unknown code opens the picker instead of being refused; a known one is now in the
        // ZTG11 buffer, where took expects it.
        if (!shared::fetchBy(dict::Access::ZTG11(), "G11:BREEDINGGROUPKEY")) return lookUp(first);
        took(first);
        return Level::Benign;
    }
    // The breeding-group picker; a cancelled choice keeps the typed code.
    Level lookUp(bool first) {
        // The request is global to the thread's windows, so the caller's value is saved, set to
        // SelectRecord for the picker and put back afterwards. On completion took reads the chosen
        // group from the ZTG11 buffer.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        SelectBreedingGroups();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() == classlib::RequestCompleted)
            took(first);
        else
            window.display();
        return Level::Benign;
    }

    void print() {
        window.setBusy(true);
        window.unhide(percent_);
        // Rows left from an earlier list would be printed with this one, so the work file is
        // emptied before filling as well as after printing.
        shared::FCCLEARW50();
        dict::FileAccessClass& groups = dict::Access::ZTG11();
        const long total = groups.Records();
        // The upper limit is compared in upper case on both sides, so letter case does not decide
        // where the range ends.
        const std::string last = rt::upper(rt::clip(toCode_));
        groups.ClearBuffer();
        dict::G11().BREEDINGGROUP = rt::clip(fromCode_);
        // Reading starts at the From code held in the buffer, so the buffer must be filled before
        // this call. The code need not exist: the loop takes whatever group follows in key order.
        groups.SetOrderFromBuffer(shared::keyIndex("G11:BREEDINGGROUPKEY"));
        shared::inWorkFileTransaction([&] {
            long read = 0;
            while (groups.TryNext() == 0) {
                ++read;
                // The share is of all groups in the file, not of the range: the fifth group read
                // out of 40 shows 500 / 40 = 12. The cap holds it at 100, and a count of zero
                // avoids the division.
                percentValue_ = total > 0 ? static_cast<int>(std::min(read * 100 / total, 100L)) : 100;
                window.display(percent_);
                // Keys come in order, so the first group beyond the To code ends the loop; the To
                // group itself is still included.
                if (rt::upper(dict::G11().BREEDINGGROUP.clipped()) > last) break;
                if (!addGroup()) return false;
            }
            return true;
        });
        window.setBusy(false);
        if (dict::Access::ZTW50().Records() > 0) PrintG11(rt::clip(fromCode_), rt::clip(toCode_));
        shared::FCCLEARW50();
    }

    // Every animal carrying the group in the ZTG11 buffer; false when a row could not be written.
    static bool addGroup() {
        // These references look into the file buffers, so animal changes with each TryNext while
        // group stays on the group print has read.
        const dict::ZTG11Record& group = dict::G11();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        animals.ClearBuffer();
        dict::C10().BREEDINGGROUP = group.BREEDINGGROUP.view();
        animals.SetOrderFromBuffer(shared::keyIndex("C10:BREEDINGGROUPKEY"));
        while (animals.TryNext() == 0 &&
               rt::equalNoCase(animal.BREEDINGGROUP.clipped(), group.BREEDINGGROUP.clipped())) {
            // Clearing first keeps values of the previous row out of fields that are not set
            // below.
            rows.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.BREEDINGGROUP = group.BREEDINGGROUP.view();
            row.DESCRIPTION = group.DESCRIPTION.view();
            row.BREEDINGDATE = group.DATEIN;
            row.BREEDINGOUTDATE = group.DATEOUT;
            // The number is that of the group's sire, while SIRECODE below is the code of the
            // animal's own sire.
            row.SIRENUMBER = group.SIRENUMBER;
            row.ANIMALCODE = animal.ANIMALCODE.view();
            row.DAMCODE = animal.DAMCODE.view();
            // The sire is read through ZTC10S, which has its own buffer, so the animal being read
            // in ZTC10 is not overwritten. An animal with sire number 0 gets a blank code from the
            // cleared buffer.
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = animal.SIRENUMBER;
            if (animal.SIRENUMBER != 0) shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            row.SIRECODE = dict::C10S().ANIMALCODE.view();
            if (rows.TryInsert() != 0) return false;
        }
        return true;
    }

    std::string fromCode_, fromDesc_, toCode_, toDesc_;
    int percentValue_ = 0;
    int from_ = 0, to_ = 0, lookUpFrom_ = 0, lookUpTo_ = 0, print_ = 0, cancel_ = 0, percent_ = 0;
};

}  // namespace

void ListG11() {
    ListG11Window window;
    window.Run();
}

}  // namespace vlk3a
