// PrnWeighForms: the window "Set Up Weighing Forms" — a birth group and,
// when wanted, one paddock (each typed or picked), the weigh date, and
// whether to print in weigh groups, with ages, with dams; Print puts one work
// row per animal of the group (status not 9, classes 0 to 99, not marked
// fatal) into the thread's work file, with one row per dam when dams are
// asked for (a dam once, however many calves she has there; a calf without a
// dam code adds none), prints the chosen form and empties the work file.
//
// The age is the days from birth to the weigh date, 0 (printed blank) when
// the animal has no date of birth or was born after the weigh date. A dam's
// row is a female's (sex 1).
#include <algorithm>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

// Gathers the group, paddock, weigh date and options, then turns them into work rows for a printed
// form. A code typed or picked ends up in the birth group or paddock record buffer, from which
// tookGroup and tookPaddock copy it back into the window's own strings. Print walks the animals by
// group code, and addAnimal and addDam turn the current animal buffer into rows of the work file,
// which the form then reads. The work file is cleared before the walk and again after printing, so
// rows of one run don't reach the next.
class PrnWeighFormsWindow : public shared::SetUpWindow {
  public:
    PrnWeighFormsWindow() : SetUpWindow("PrnWeighForms", "Set Up Weighing Forms") {
        window.add(ControlType::Prompt, "?LOC:GROUPCODE:Prompt", "&Birth Group Code .:");
        group_ = codeEntry("?LOC:GROUPCODE", groupCode_, "@s3");
        window[group_].tip = "The Birth Group Code";
        lookUpGroup_ = lookUpButton("?LOOKUPGROUPS");
        // Bound to the record buffer itself, not to a copy: the text follows whatever group was
        // last read once the window is displayed again.
        described("?G10:GROUPDESCRIPTION", dict::G10().GROUPDESCRIPTION, "@s40", "The group description");
        window.add(ControlType::Prompt, "?LOC:PADDOCK:Prompt", "Paddock .:");
        paddock_ = codeEntry("?LOC:PADDOCK", paddockCode_, "@s5");
        lookUpPaddock_ = lookUpButton("?LOOKUPPADDOCKS");
        described("?P60:DESCRIPTION", dict::P60().DESCRIPTION, "@s30", "The paddock description");
        weighGroups_ = box("?LOC:WEIGHGROUPS", "Print in Weigh Groups", inWeighGroups_);
        window[weighGroups_].tip = "Whether to print in weighing groups";
        window.add(ControlType::Prompt, "?LOC:WEIGHDATE:Prompt", "Weigh Date .:");
        const int date = window.add(ControlType::Entry, "?LOC:WEIGHDATE");
        window.setUse(date, classlib::UseBinding::of(weighDate_));
        window[date].picture = "@d17";
        box("?LOC:WITHDAM", "Print with Dam", withDam_);
        box("?LOC:WITHAGE", "Print with Ages", withAge_);
        printAndCancel({.equate = "?PRINT", .text = "&Print", .icon = "Print.ico"},
                       {.equate = "?CANCEL", .text = "Cancel"}, true);
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTG10, dict::file::ZTP60}) dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }
    Level Init() override {
        weighDate_ = static_cast<std::int32_t>(rt::today());
        // The two descriptions are bound to these buffers, so clearing them keeps a record read
        // earlier in the thread from showing beside an empty code.
        dict::Access::ZTG10().ClearBuffer();
        dict::Access::ZTP60().ClearBuffer();
        return SetUpWindow::Init();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // Brings the typed value into its variable first; the tests below read groupCode_ and
        // paddockCode_, not the control. An empty code skips the fetch, and an empty paddock later
        // means every paddock of the group.
        window.update(field);
        if (field == group_ && !rt::clip(groupCode_).empty()) {
            dict::Access::ZTG10().ClearBuffer();
            dict::G10().GROUPCODE = rt::clip(groupCode_);
            // A code on file is taken at once. An unknown one posts the look-up button's own
            // event, so the picker opens by the same branch as when the button is pressed.
            if (shared::fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY"))
                tookGroup();
            else
                window.post(classlib::Event::Accepted, lookUpGroup_);
        } else if (field == paddock_ && !rt::clip(paddockCode_).empty()) {
            dict::Access::ZTP60().ClearBuffer();
            dict::P60().PADDOCKCODE = rt::clip(paddockCode_);
            if (shared::fetchBy(dict::Access::ZTP60(), "P60:KEYPADDOCKCODE"))
                tookPaddock();
            else
                window.post(classlib::Event::Accepted, lookUpPaddock_);
        } else if (field == lookUpGroup_) {
            if (pick(SelectGroups)) tookGroup();
        } else if (field == lookUpPaddock_) {
            if (pick(shared::SelectPaddocks)) tookPaddock();
        }
        return SetUpWindow::TakeAccepted();
    }

  private:
    int codeEntry(const std::string& equate, std::string& value, const char* picture) {
        const int id = entry(equate, value, picture);
        window[id].upper = true;
        return id;
    }
    // A record's description beside its code.
    template <class Field>
    void described(const std::string& equate, Field& field, const char* picture, const char* tip) {
        const int id = window.add(ControlType::String, equate);
        window.setUse(id, classlib::UseBinding::of(field));
        window[id].picture = picture;
        window[id].tip = tip;
    }
    int box(const std::string& equate, const char* text, int& value) {
        const int id = window.add(ControlType::Check, equate, text);
        window.setUse(id, classlib::UseBinding::of(value));
        return id;
    }
    static bool pick(void (*picker)()) {
        // The request is global to the windows, so it is lent to the picker as a selection and
        // then put back for this window. The response is left as the picker set it and tells
        // whether a record was chosen.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        picker();
        classlib::GlobalRequest() = request;
        return classlib::GlobalResponse() == classlib::RequestCompleted;
    }
    void tookGroup() {
        // Takes the code as the record holds it, so that typing and picking end in the same state,
        // then redisplays to bring up the description.
        groupCode_ = dict::G10().GROUPCODE.clipped();
        window.display();
        window.select(paddock_);
    }
    void tookPaddock() {
        paddockCode_ = dict::P60().PADDOCKCODE.clipped();
        window.display();
        window.select(weighGroups_);
    }

    void Print() override {
        Update();
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        shared::FCCLEARW50();
        showProgress();
        // The paddock is compared in capitals on both sides, here and in the walk; the group is
        // compared without regard to case instead.
        const std::string group = rt::clip(groupCode_), paddock = rt::upper(rt::clip(paddockCode_));
        animals.ClearBuffer();
        dict::C10().GROUPCODE = group;
        // The order starts from the buffer's contents, so the group code must be set after the
        // clearing and before this call. The walk then begins at the group instead of at the start
        // of the file.
        animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
        shared::inWorkFileTransaction([&] {
            long read = 0;
            const dict::ZTC10Record& animal = dict::C10();
            while (animals.TryNext() == 0) {
                ++read;
                progress(read, total);
                // Tested before the group, so a row passed over here never ends the walk; the
                // first other row with a different group code does.
                if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS >= 100) continue;
                if (!rt::equalNoCase(animal.GROUPCODE.clipped(), group)) break;
                if (!paddock.empty() && rt::upper(animal.PADDOCKCODE.clipped()) != paddock) continue;
                if (animal.FATALMARK != 0) continue;
                // A row that can't be inserted stops the walk and makes the transaction's work
                // return false. The dam is tried only when asked for and after her calf's row went
                // in.
                if (!addAnimal() || (withDam_ && !addDam())) return false;
            }
            return true;
        });
        window.setBusy(false);
        // Without rows no form is printed. The dam form comes first because it has an age column
        // of its own, so dams and ages can be asked for together; the age form serves ages alone.
        if (dict::Access::ZTW50().Records() > 0) {
            if (withDam_)
                PrintDamGroupWeighForm(weighDate_);
            else if (withAge_)
                PrintAgeGroupWeighForm(weighDate_);
            else
                PrintGroupWeighForm(weighDate_);
        }
        shared::FCCLEARW50();
    }

    bool addAnimal() const {
        const dict::ZTC10Record& animal = dict::C10();
        dict::Access::ZTW50().ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALCODE = animal.ANIMALCODE.view();
        row.SEX = animal.SEX;
        // With weigh groups off each animal gets 0, so the form, which breaks on this field,
        // doesn't split the animals by their real weigh groups.
        row.WEIGHGROUP = inWeighGroups_ ? animal.WEIGHGROUP : 0;
        if (withDam_) row.DAMCODE = animal.DAMCODE.view();
        // Dates are day numbers: born on 80000 and weighed on 80250 gives 250. The test also keeps
        // the subtraction from going below zero, which the unsigned age would turn into a huge
        // number. Birth on the weigh date itself gives 0 and so prints blank too.
        const bool aged = animal.DATEOFBIRTH != 0 && animal.DATEOFBIRTH <= weighDate_;
        if (withAge_ && aged) row.CALVINGNUMBER = static_cast<std::uint32_t>(weighDate_ - animal.DATEOFBIRTH);
        return dict::Access::ZTW50().TryInsert() == 0;
    }
    // The calf's dam gets a row of her own the first time she is met.
    static bool addDam() {
        const std::string dam = dict::C10().DAMCODE.clipped();
        // No dam code counts as success, since false would end the whole walk.
        if (dam.empty()) return true;
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::W50().ANIMALCODE = dam;
        // The search is by animal code over all rows, so it finds a dam entered for an earlier
        // calf and also one already listed as an animal of the group.
        if (shared::fetchBy(rows, "W50:ANIMALCODEKEY")) return true;
        // The buffer served the search, so it is cleared and filled afresh before the insert. Only
        // code and sex are set: a dam's row carries no weigh group, age or dam taken from the
        // calf.
        rows.ClearBuffer();
        dict::W50().ANIMALCODE = dam;
        dict::W50().SEX = 1;
        return rows.TryInsert() == 0;
    }

    std::string groupCode_, paddockCode_;
    std::int32_t weighDate_ = 0;
    // The check boxes' values, kept as int because they are bound directly to the controls;
    // nonzero means ticked.
    int inWeighGroups_ = 0, withDam_ = 0, withAge_ = 0;
    int group_ = 0, lookUpGroup_ = 0, paddock_ = 0, lookUpPaddock_ = 0, weighGroups_ = 0;
};

}  // namespace

void PrnWeighForms() {
    PrnWeighFormsWindow window;
    window.Run();
}

}  // namespace vlk3a
