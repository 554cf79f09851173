// BreedingGroups and EditBreedingGroups: a bull put in with a group of cows
// for a time. The list shows each group's bull by his code and doubles as the
// picker of breeding groups; the form takes the bull by his code, refuses an
// animal that is no male, and stores his animal number whole (a blank bull
// code takes the bull out of the group).
#include <string>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// The code of the animal numbered `number`.
std::string bullCode(std::uint32_t number) {
    // Goes in by the animal-number key, the reverse of bullAccepted, which finds an animal by its
    // code.
    return lookUp(dict::file::ZTC10S, "ANIMALNUMBERKEY", "C10S:ANIMALNUMBER", std::to_string(number),
                  "C10S:ANIMALCODE");
}

// The group record holds only the bull's number, so the list swaps in his code as each row is
// shown; the stored field stays as it is.
class BreedingGroupsWindow : public vlk02::CodeTableWindow {
  public:
    using CodeTableWindow::CodeTableWindow;
    void OpenFiles() override {
        // The animal file must be open before rows are shown, because ShowRow looks up a bull in
        // it for each one.
        dict::relate(dict::file::ZTC10S).Open();
        CodeTableWindow::OpenFiles();
        list().ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // Cells count from 1 but row.fields counts from 0, so cell 3 is filled from fields[2],
            // G11:SIRENUMBER. Moving that column in the design below means changing this number
            // too.
            enum { Bull = 3 };
            list().SetCell(shown, Bull, bullCode(rt::takenAsNumber<std::uint32_t>(row.fields[Bull - 1])));
        };
    }
    void CloseFiles() override {
        // Undoes OpenFiles in reverse: the list closes first, then the animal file its rows depend
        // on.
        CodeTableWindow::CloseFiles();
        dict::relate(dict::file::ZTC10S).Close();
    }
};

constexpr int kFormFiles[] = {dict::file::ZTC10S, dict::file::ZKS10};


// Bases are constructed in the order listed here, whatever the initializer list says.
// FormManager's constructor is handed the inherited formView_, so it has to stay behind the base
// that supplies it.
class EditBreedingGroupsWindow : private OpenRelations,
                                 private vlk02::CodeFormFile,
                                 public classlib::FormManager {
  public:
    EditBreedingGroupsWindow()
        : OpenRelations(kFormFiles),
          CodeFormFile(dict::file::ZTG11),
          FormManager("EditBreedingGroups", "Edit Breeding Groups", *formView_) {
        StyleKind = 2;
        entry("G11:BREEDINGGROUP", "Breeding Group &Code .:", "@s4", true);
        entry("G11:DESCRIPTION", "&Description .:", "@s25");
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "&Bull Code .:");
        bull_ = window.add(ControlType::Entry, "?LOC:SIRECODE");
        // The box is bound to this window's own text, not to a field of G11. What is typed here
        // reaches the record only through bullAccepted or takeBull, and a change to SIRENUMBER has
        // to be copied back into bullCode_ by hand.
        window.setUse(bull_, classlib::UseBinding::of(bullCode_));
        window[bull_].picture = "@s14";
        window[bull_].upper = true;
        bullButton_ = window.add(ControlType::Button, "?LookupBull", "...");
        window[bullButton_].tip = "Press to select a Bull Code";
        const int name = window.add(ControlType::String, "?C10S:NAME");
        window.setUse(name, classlib::UseBinding::of(bullName_));
        dateIn_ = entry("G11:DATEIN", "Date &In .:", "@d17");
        window[dateIn_].tip = "The date this bull went in to the cows";
        const int dateOut = entry("G11:DATEOUT", "Date &Out .:", "@d17");
        window[dateOut].tip = "The date this bull was withdrawn";
        cycle_ = entry("G11:TYPEOFCYCLE", "&Type Of Cycle .:", "@n2b");
        cycleButton_ = window.add(ControlType::Button, "?LookupCycle", "...");
        window[cycleButton_].tip = "Press to select a Type of Cycle";
        const int description = window.add(ControlType::String, "?CS10:DESCRIPTION");
        // Bound straight to the cycle-type record, so whatever describe() leaves in CS10 is what
        // the form shows.
        window.setUse(description, fieldBinding("CS10:DESCRIPTION"));
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok_);
        SetCancelControl(cancel);
    }

    Level Init() override {
        const Level level = FormManager::Init();
        // Without an opened form, the bull's code and name are not looked up.
        if (!Opened) return level;
        bullCode_ = bullCode(dict::G11().SIRENUMBER);
        describe();
        return level;
    }

    // The bull box and the two lookup buttons are handled here alone. Everything else passes
    // through FormManager first; the cycle entry then gets its own check, and its level replaces
    // the base's.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == bull_) return bullAccepted();
        if (field == bullButton_) return bullLookup();
        if (field == cycleButton_) return cycleTaken(false);
        const Level level = FormManager::TakeAccepted();
        window.update();
        if (field == cycle_) return cycleAccepted();
        describe();
        return level;
    }

  private:
    // Adds a prompt and an entry bound to a record field and returns the entry's id. "G11:DATEIN",
    // for instance, yields the controls "?G11:DATEIN:Prompt" and "?G11:DATEIN".
    int entry(const char* field, const char* prompt, const char* picture, bool upper = false) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, std::string("?") + field);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        AddHistoryField(id);
        return id;
    }
    // Leaves the focus alone while the form is accepting all its controls in one pass.
    void moveTo(int control) {
        if (!AcceptingAll()) window.select(control);
    }

    // The bull's name and the type's description, read again.
    void describe() {
        // Fetching the bull's name overwrites the animal record, so the caller's copy is kept and
        // put back afterwards.
        const dict::ZTC10Record kept = dict::C10S();
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = dict::G11().SIRENUMBER;
        // A number of 0 means no bull: the fetch is skipped and the name goes blank, as it does
        // when the number is not on file.
        bullName_ = dict::G11().SIRENUMBER != 0 && fetchBy(dict::file::ZTC10S, "ANIMALNUMBERKEY")
                        ? dict::C10S().NAME.clipped()
                        : "";
        dict::C10S() = kept;
        // Unlike the animal record, CS10 is not put back, since the window displays from it. For
        // type 0 the buffer just stays cleared.
        dict::Access::ZKS10().ClearBuffer();
        dict::CS10().TYPEOFCYCLE = dict::G11().TYPEOFCYCLE;
        if (dict::G11().TYPEOFCYCLE != 0) fetchBy(dict::file::ZKS10, "TYPEOFCYCLEKEY");
        window.display();
    }

    // Expects the chosen animal in C10S, left there by the fetch in bullAccepted or by the picker.
    // Code and number are both taken from that record, so they belong to the same animal.
    void takeBull() {
        bullCode_ = dict::C10S().ANIMALCODE.clipped();
        dict::G11().SIRENUMBER = dict::C10S().ANIMALNUMBER;
        describe();
        moveTo(dateIn_);
    }

    Level bullAccepted() {
        // Brings the typed text into bullCode_ before it is read below.
        window.update(bull_);
        const std::string code = rt::clip(bullCode_);
        if (code.empty()) {
            dict::G11().SIRENUMBER = 0;  // no bull in the group any more
            describe();
            return Level::Benign;
        }
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALCODE = code;
        // A code that is not on file opens the picker instead of giving an error.
        if (!fetchBy(dict::file::ZTC10S, "ANIMALCODEKEY")) return bullLookup();
        // Sex 2 is the male. An animal with SEX 1 gets the message ending "Sex = 1", the box is
        // emptied and selected again, and takeBull is not reached, so its number is not stored.
        if (dict::C10S().SEX != 2) {
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            const std::string sex = std::to_string(dict::C10S().SEX);
            rt::message(afrikaans ? "Oops! Hy het nie die nodige gereedskap nie ...|Geslag = " + sex
                                  : "Oops! He does not have the required tools ...|Sex = " + sex,
                        afrikaans ? "Waarskuwing! Dragtigheids Probleme" : "Warning! Pregnancy Problems",
                        rt::Icon::Exclamation);
            bullCode_.clear();
            window.display();
            window.select(bull_);
            return Level::Notify;
        }
        takeBull();
        return Level::Benign;
    }

    Level bullLookup() {
        if (!lookUpWith(Request, vlks1::SelectSires)) {
            // Nothing picked: the code is rebuilt from the stored number, so an unknown code just
            // typed gives way to that of the bull the group already had.
            bullCode_ = bullCode(dict::G11().SIRENUMBER);
            describe();
            return Level::Benign;
        }
        takeBull();
        return Level::Benign;
    }

    Level cycleAccepted() {
        // Type 0 counts as no type, so neither the fetch nor the picker is tried.
        if (dict::G11().TYPEOFCYCLE == 0) {
            describe();
            return Level::Benign;
        }
        dict::Access::ZKS10().ClearBuffer();
        dict::CS10().TYPEOFCYCLE = dict::G11().TYPEOFCYCLE;
        return cycleTaken(fetchBy(dict::file::ZKS10, "TYPEOFCYCLEKEY"));
    }
    // Shared by the entry, which passes the result of its fetch, and the button, which passes
    // false so that the choice is left to the picker.
    Level cycleTaken(bool onFile) {
        const bool taken = foundOrPicked(onFile, Request, shared::SelectTypeOfCycle);
        // Must come before describe(), which clears CS10 and fetches it again by the type held in
        // G11.
        if (taken) dict::G11().TYPEOFCYCLE = dict::CS10().TYPEOFCYCLE;
        describe();
        if (taken) moveTo(ok_);
        return Level::Benign;
    }

    int bull_ = 0, bullButton_ = 0, dateIn_ = 0, cycle_ = 0, cycleButton_ = 0, ok_ = 0;
    std::string bullCode_, bullName_;
};

}  // namespace

// Takes no arguments because the form works on the shared G11 record; the list below names it as
// its form.
void EditBreedingGroups() {
    EditBreedingGroupsWindow window;
    window.Run();
}

void BreedingGroups() {
    // Built once, on the first call, and used again by later ones. The third column is a number in
    // the file, yet its format is text, @s14, because ShowRow puts the bull's code there.
    static const vlk02::CodeTableDesign design{
        .procedure = "BreedingGroups",
        .file = dict::file::ZTG11,
        .title = "Breeding Groups",
        .columns = {{"G11:BREEDINGGROUP"},
                    {"G11:DESCRIPTION"},
                    {"G11:SIRENUMBER"},
                    {"G11:TYPEOFCYCLE"},
                    {"G11:DATEIN"},
                    {"G11:DATEOUT"}},
        .format =
            "24L(2)|M~Cd~@s4@100L(2)|M~Description~@s25@60L(2)|M~Bull~@s14@20R(2)|M~ToC~L@n1@"
            "48R(2)|M~Date In~L@d17@48R(2)|M~Date Out~L@d17@",
        .tabs = {{"&Group Code", {"G11:BREEDINGGROUP"}},
                 {"&Bull", {"G11:SIRENUMBER"}},
                 {"&Type of Cycle", {"G11:TYPEOFCYCLE"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditBreedingGroups,
    };
    BreedingGroupsWindow window(design);
    window.Run();
}

}  // namespace vlk04
