// EditBullChoices: one planned mating of the cow in the ZTC10 buffer, a bull
// with its place in her order of choices and the date of the planning. The
// first bull accepted or picked in the form is compared with her ancestry;
// the warning informs only, the bull stays. Writes go through the relation
// manager of ZTA11, so a failed write is reported and the form stays open.
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kSirePicker = "SelectBreedingSires";

// CodeFormFile has to stay the first base: bases are constructed in declaration order, and the
// FormManager constructor already dereferences formView_.
class EditBullChoicesWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditBullChoicesWindow()
        : CodeFormFile(dict::file::ZTA11),
          FormManager("EditBullChoices", "Edit Bull Breeding Choices for ", *formView_) {
        StyleKind = 2;
        action_ = window.add(ControlType::String, "?ActionMessage");
        window.setUse(action_, classlib::UseBinding::of(actionText_));
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "&Bull .:");
        sireCode_ = window.add(ControlType::Entry, "?LOC:SIRECODE");
        // The entry is bound to a local text, not to a field of ZTA11, because the planning record
        // stores the bull's number while the user types a code. takeBull and Init keep the two in
        // step.
        window.setUse(sireCode_, classlib::UseBinding::of(sireCodeText_));
        window[sireCode_].picture = "@s14";
        window[sireCode_].upper = true;
        lookup_ = window.add(ControlType::Button, "?LookupBull", "...");
        window[lookup_].tip = "Press to select a Sire";
        const int name = window.add(ControlType::String, "?C10SP:NAME");
        window.setUse(name, vlk02::fieldBinding("C10SP:NAME"));
        window[name].picture = "@s25";
        window.add(ControlType::Prompt, "?A11:CHOICESEQUENCE:Prompt", "Choice Se&quence .:");
        const int sequence = window.add(ControlType::Entry, "?A11:CHOICESEQUENCE");
        window.setUse(sequence, vlk02::fieldBinding("A11:CHOICESEQUENCE"));
        window[sequence].tip = "The choice sequence";
        AddHistoryField(sequence);
        window.add(ControlType::Prompt, "?A11:PLANNEDDATE:Prompt", "&Date Entered .:");
        const int date = window.add(ControlType::Entry, "?A11:PLANNEDDATE");
        window.setUse(date, vlk02::fieldBinding("A11:PLANNEDDATE"));
        window[date].picture = "@d17";
        window[date].tip = "The date this planning took place";
        AddHistoryField(date);
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
        // A new planning starts with the cow's number and today's date; the bull's number is left
        // for takeBull to fill in.
        PrimeRecord = [] {
            dict::A11().ANIMALNUMBER = dict::C10().ANIMALNUMBER;
            dict::A11().PLANNEDDATE = rt::today();
            return true;
        };
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10SP).Open();
        dict::Access::ZTC10().UseFile();
        dict::Access::ZTC10S().UseFile();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTC10SP).Close(); }

    Level Init() override {
        const Level level = FormManager::Init();
        // Without an opened window there is nothing to title or fill, so the level goes straight
        // back to the caller.
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + dict::C10().ANIMALCODE.clipped() + ") " +
                        dict::C10().NAME.clipped());
        actionText_ = Request == classlib::ViewRecord ? inLanguage("View Record", "Bekyk Rekord")
                      : Request == classlib::InsertRecord
                          ? inLanguage("Record Will Be Added", "Rekord Word Bygevoeg")
                          : inLanguage("Record Will Be Changed", "Rekord Word Verander");
        // For a stored planning the code is looked up through the bull's number. If no bull is
        // found the entry stays blank. Filling it here does not count as the form's first bull, so
        // checked_ stays false.
        if (readChosenBull()) sireCodeText_ = dict::C10SP().ANIMALCODE.clipped();
        enableLookUp();
        window.display();
        return level;
    }

    Level TakeEvent() override {
        const Level level = FormManager::TakeEvent();
        enableLookUp();
        return level;
    }

    Level TakeAccepted() override {
        // The code entry and the lookup button are handled entirely here; other controls go on to
        // FormManager.
        if (window.field() == sireCode_) return sireCodeAccepted();
        if (window.field() == lookup_) return lookUpBull();
        return FormManager::TakeAccepted();
    }

    // The bull's name always shows the bull chosen (not while OK checks every field).
    void Reset(bool force) override {
        if (!AcceptingAll()) readChosenBull();
        FormManager::Reset(force);
    }

  private:
    // Loads the ZTC10SP buffer from the number stored in A11, replacing whatever bull a lookup
    // left there. The result tells whether that bull exists.
    bool readChosenBull() {
        dict::FileAccessClass& sires = dict::Access::ZTC10SP();
        sires.ClearBuffer();
        dict::C10SP().ANIMALNUMBER = dict::A11().SIRENUMBER;
        return fetchBy(sires, "C10SP:ANIMALNUMBERKEY");
    }

    Level sireCodeAccepted() {
        window.update(sireCode_);
        // A blank entry ends here, without a lookup and without using up the one ancestry
        // comparison.
        if (rt::clip(sireCodeText_).empty()) return Level::Benign;
        dict::FileAccessClass& sires = dict::Access::ZTC10SP();
        sires.ClearBuffer();
        dict::C10SP().ANIMALCODE = rt::clip(sireCodeText_);
        // The picker opens only when the typed code is not found. Either way takeBull reads the
        // bull from the ZTC10SP buffer.
        if (fetchBy(sires, "C10SP:ANIMALCODEKEY") || pick()) return takeBull();
        // The typed code stays and counts as the form's first bull all the same.
        checkOnce();
        // The failed search has disturbed the ZTC10SP buffer, so Reset reads the stored bull back
        // and the name shown matches A11 again, although the entry still holds the typed code.
        Reset(false);
        window.select(sireCode_);
        return Level::Notify;
    }

    Level lookUpBull() {
        if (pick()) return takeBull();
        Reset(false);
        return Level::Benign;
    }

    // In view mode the first test fails and the picker is never called, so callers get the same
    // false as when no bull is picked.
    bool pick() { return Request != classlib::ViewRecord && pickRegistered(kSirePicker); }

    Level takeBull() {
        sireCodeText_ = dict::C10SP().ANIMALCODE.clipped();
        // The number must be stored before Reset, which reloads the bull from A11; the other way
        // round the previous bull's name would come back.
        dict::A11().SIRENUMBER = dict::C10SP().ANIMALNUMBER;
        const bool warned = checkOnce();
        Reset(false);
        if (!warned) return Level::Benign;
        // After a warning the cursor returns to the code entry, so another bull can be entered at
        // once; the one just taken is already in A11.
        window.select(sireCode_);
        return Level::Notify;
    }

    // Only the form's first bull is compared with the cow's ancestry.
    bool checkOnce() {
        if (checked_) return false;
        // Set before the comparison and whatever its outcome. If the first code accepted is A1, it
        // is compared; a later B2 returns false above, so takeBull reports Benign without a
        // warning.
        checked_ = true;
        return inbreedingCheck(rt::clip(sireCodeText_));
    }

    void enableLookUp() {
        window.disable(lookup_, Request == classlib::ViewRecord || !classlib::isRegistered(kSirePicker));
    }

    int action_ = 0, sireCode_ = 0, lookup_ = 0;
    std::string actionText_, sireCodeText_;
    // Belongs to the window object, and EditBullChoices builds a new one on each call, so every
    // opening of the form allows one comparison.
    bool checked_ = false;
};

}  // namespace

void EditBullChoices() {
    EditBullChoicesWindow window;
    window.Run();
}

}  // namespace vlk05
