// NonHerdAnimals and EditNotHerdAnimals: the animals kept in the animal file
// that are no part of the herd (class 101, breeding status 9).
//
// What it guarantees: the form always stores the animal as a non-herd animal
// (class 101, status 9) with its notes flag following its notes; a blank sire
// code takes the sire out. Deleting goes through the animal file's relation
// manager, so every related record follows by the file's rules in one
// transaction. Recall makes a female a cow and a male a bull (status 0), and
// redoes the code split whatever the sex.
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/classlib/WindowServices.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// One constant feeds both the registration test in enableLists and the call made by the list's
// update procedure, so the two cannot come to name different forms.
constexpr const char* kPerformanceForm = "EditAnimalPerformance";

// Clipped prefix, a blank and the name; the name alone without a prefix.
std::string fullName(const dict::ZTC10Record& animal) {
    // Both parts are clipped before joining, so prefix "ABC" and name "MAX" give "ABC MAX". A
    // prefix with a blank name leaves a trailing blank.
    const std::string prefix = animal.PREFIX.clipped();
    return prefix.empty() ? animal.NAME.clipped() : prefix + " " + animal.NAME.clipped();
}

// Recalls the animal in the ZTC10 buffer into the herd and rewrites it.
void recallAnimal() {
    // Works on whatever record the ZTC10 buffer holds, so the row to recall must be loaded there
    // before the button's action runs. A failed update is reported, and the changed values then
    // stay in the buffer only.
    dict::recallNonHerdAnimal(dict::C10());
    if (dict::Access::ZTC10().TryUpdate() != 0) classlib::errorObject().report(rt::Msg::UpdateError);
}

// Adds to the general code table what the design cannot express: a notes tick, and the sire's code
// in place of his number. The sire is read through ZTC10S, a second access to the animal file, so
// the ZTC10 buffer the list works with is left alone.
class NonHerdAnimalsWindow : public vlk02::CodeTableWindow {
  public:
    // The tip is attached by name, so the base constructor must already have made the ?Recall
    // button from the design.
    explicit NonHerdAnimalsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        window[window.find("?Recall")].tip = "Recall this bull to live animals";
    }
    void OpenFiles() override {
        // Opened ahead of the base because the row callback below looks sires up in this file.
        // CloseFiles goes the other way round, so the list stops before its look-up file closes.
        dict::relate(dict::file::ZTC10S).Open();
        CodeTableWindow::OpenFiles();
        window[list_].iconTable = {"~SmallTik.Ico"};
        list().ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // These are column numbers counted from one, while row.fields counts from zero: the
            // notes flag is fields[5] and the sire number fields[6]. They depend on the column
            // order in the design, so moving a column there means changing them here.
            enum { Notes = 6, Sire = 7 };
            // Icon 1 is the one entry of the icon table. A blank flag gives 0, and a flag with any
            // text in it gives 1.
            list().SetIcon(shown, Notes, rt::clip(row.fields[Notes - 1]).empty() ? 0 : 1);
            // The row carries the sire's number; just the displayed cell is replaced by the code
            // found under that number.
            list().SetCell(shown, Sire,
                           lookUp(dict::file::ZTC10S, "ANIMALNUMBERKEY", "C10S:ANIMALNUMBER",
                                  row.fields[Sire - 1], "C10S:ANIMALCODE"));
        };
    }
    void CloseFiles() override {
        CodeTableWindow::CloseFiles();
        dict::relate(dict::file::ZTC10S).Close();
    }
};

// The form's files: the look-ups, and the animal's performance records and notes.
constexpr int kFormFiles[] = {dict::file::ZTC10S, dict::file::ZTC10A, dict::file::ZKS03, dict::file::ZTB10,
                              dict::file::ZTB15,  dict::file::ZKS40,  dict::file::ZTP10, dict::file::ZTC13};


// The order of the bases matters. C++ builds them as listed, so the relations are open before
// CodeFormFile sets up formView_, and that view exists before FormManager receives it. Destruction
// runs in reverse, which keeps the files open until the form is gone.
class EditNotHerdAnimalsWindow : private OpenRelations,
                                 private vlk02::CodeFormFile,
                                 public classlib::FormManager {
  public:
    EditNotHerdAnimalsWindow()
        : OpenRelations(kFormFiles),
          CodeFormFile(dict::file::ZTC10),
          FormManager("EditNotHerdAnimals", "Edt Non Herd Animals", *formView_) {
        StyleKind = 2;
        const int sheet = window.add(ControlType::Sheet, "?CurrentTab");
        const int general = window.add(ControlType::Tab, "?Tab:1", "General", sheet);
        const int performance = window.add(ControlType::Tab, "?Tab:2", "&Performance", sheet);
        const int notes = window.add(ControlType::Tab, "?Tab:3", "&Notes", sheet);

        // Ids are kept for the fields that TakeAccepted has to recognise; the other entries need
        // no handling of their own.
        code_ = entry(general, "C10:ANIMALCODE", "Animal &Code .:", "@s14", true);
        entry(general, "C10:PREFIX", "&Prefix .:", "@s25");
        entry(general, "C10:NAME", "&Name .:", "@s25");
        sex_ = entry(general, "C10:SEX", "Se&x .:", "@n1b");
        entry(general, "C10:DATEOFBIRTH", "Date of &Birth .:", "@d17");
        entry(general, "C10:BIRTHMASS", "Birth &Mass .:", "@n3b");
        breed_ = entry(general, "C10:BREEDCODE", "Br&eed Code .:", "@s3", true);
        breedType_ = entry(general, "C10:BREEDTYPE", "Breed &Type .:", "@s3", true);
        entry(general, "C10:REGISTRATIONNUMBER", "&Registration Number .:", "@s12", true);
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "Sire &Code .:", general);
        sire_ = window.add(ControlType::Entry, "?LOC:SIRECODE", "", general);
        // The record stores the sire as a number, so this entry is bound to a text member instead
        // of a record field. readSire fills the text from the number, and sireAccepted turns a
        // typed code back into a number.
        window.setUse(sire_, classlib::UseBinding::of(sireCode_));
        window[sire_].picture = "@s14";
        window[sire_].upper = true;
        window[sire_].acceptWhenLeft = true;
        const int sireName = window.add(ControlType::String, "?LOC:SIRENAME", "", general);
        window.setUse(sireName, classlib::UseBinding::of(sireName_));
        dam_ = entry(general, "C10:DAMCODE", "&Dam Code .:", "@s14", true);
        const int damName = window.add(ControlType::Entry, "?C10:DAMNAME", "", general);
        window.setUse(damName, fieldBinding("C10:DAMNAME"));
        window[damName].picture = "@s50";
        // This entry is built by hand because it has no prompt, so it needs the history
        // registration that entry() does for the others.
        AddHistoryField(damName);
        for (int id : {sex_, breed_, breedType_, dam_}) window[id].acceptWhenLeft = true;

        performanceList_ = window.add(ControlType::List, "?Browse:2", "", performance);
        // The format describes nine columns, in the order of the first nine fields of the
        // performance view below. A column added or moved here needs the same change there.
        window.setFormat(performanceList_,
                         "100L(2)|M~Description~@s25@24R(2)|M~Dam Mass~L@n4@40R(2)|M~Date~C(0)@d17@"
                         "24R(2)|M~Mass~L@n4@24R(2)|M~Age~L@n4@[24R(2)|M~Mass~L@n4@28R(2)|M~ADG~L@n-6.3@"
                         "28R(2)|M~ADA~L@n-6.3@]|M~Corrected~24R(2)|M~Off Index~L@n4@");
        insertPerformance_ = window.add(ControlType::Button, "?Insert:2", "&Insert", performance);
        changePerformance_ = window.add(ControlType::Button, "?Change:2", "&Edit", performance);
        deletePerformance_ = window.add(ControlType::Button, "?Delete:2", "&Delete", performance);

        notesList_ = window.add(ControlType::List, "?Browse:3", "", notes);
        window.setFormat(notesList_, "48R(2)|M~Date~C(0)@d17@400L(2)|M~Remarks~@s128@");
        const int insertNote = window.add(ControlType::Button, "?Insert:3", "&Insert", notes);
        const int changeNote = window.add(ControlType::Button, "?Change:3", "&Edit", notes);
        const int deleteNote = window.add(ControlType::Button, "?Delete:3", "&Delete", notes);

        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);

        // The performance records, each with its phase's description.
        enum { Phase, Description = 1, Number = 9 };
        // Field positions count from zero, cells from one. Phase is field 0 and appears in cell 1,
        // which is why Description is 1. The animal number is field 9, the tenth, and serves the
        // range and the sort order without being shown.
        performanceView_ = viewOver(
            dict::file::ZTP10, {"P10:PHASENUMBER", "P10:DAMMASS", "P10:RECORDDATE", "P10:MASS", "P10:MASSDAYS",
                                "P10:CORRECTEDMASS", "P10:CORRECTEDADG", "P10:CORRECTEDADA",
                                "P10:OFFICIALINDEX", "P10:ANIMALNUMBER"});
        performance_ = std::make_unique<classlib::BrowseList>(*this, performanceList_, *performanceView_);
        // Stops at nine so that the animal number at position 9 stays out of the list.
        for (int field = 0; field < 9; ++field) performance_->AddColumn({field, false});
        // The animal number leads the order because Init limits the view by that one value; within
        // the animal the rows follow the phase number.
        performance_->AddSortOrder({{Number, false}, {Phase, false}}, classlib::LocatorKind::Step);
        performance_->SetButtons(insertPerformance_, changePerformance_, deletePerformance_);
        performance_->Deleting = classlib::DeleteMode::ByForm;
        // Counts the procedures given to AddUpdateProcedure from one, so it means the performance
        // form registered below. Registering another procedure ahead of it would shift the number.
        performance_->UpdateProcedure = 1;
        // Puts the phase's description over the phase number in the first cell; the row's own
        // field keeps the number.
        performance_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            performance_->SetCell(shown, Description,
                                  lookUp(dict::file::ZKS40, "PHASENUMBERKEY", "CS40:PHASENUMBER",
                                         row.fields[Phase], "CS40:DESCRIPTION"));
        };
        // The form is reached by its registered name, not by a direct call. enableLists keeps the
        // buttons that lead here disabled while that name is unknown.
        AddUpdateProcedure([] { classlib::callProcedure(kPerformanceForm); });

        // The notes, edited in place; a note's blank date becomes today.
        notesView_ = viewOver(dict::file::ZTC13, {"C13:NOTEDATE", "C13:REMARKS", "C13:ANIMALNUMBER"});
        notes_ = std::make_unique<classlib::BrowseList>(*this, notesList_, *notesView_);
        setUpNotesList(*notes_, insertNote, changeNote, deleteNote);
    }

    Level Init() override {
        // A new animal has no records yet.
        const bool inserting = classlib::GlobalRequest() == classlib::InsertRecord;
        // Both lists are limited to one animal number. Editing animal 57 gives the range "57"; an
        // insert gives "0" whatever number the buffer holds, so another animal's records do not
        // show up under the new one. The ranges are set before FormManager::Init runs.
        const std::vector<std::string> animal{std::to_string(inserting ? 0 : dict::C10().ANIMALNUMBER)};
        performanceView_->setRange(animal);
        notesView_->setRange(animal);
        const Level level = FormManager::Init();
        if (!Opened) return level;
        // Only the sire's number comes with the record, so his code and name have to be read
        // before the window is displayed.
        readSire(dict::C10().SIRENUMBER);
        enableLists();
        window.display();
        return level;
    }

    Level TakeEvent() override {
        const Level level = FormManager::TakeEvent();
        // Worked out again after each event, since the list's page may have become empty or filled
        // while the event was handled.
        if (Opened) enableLists();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // The sire goes its own way before the base handler, because its text is no record field.
        // For the other fields the base runs first and window.update brings the screen values into
        // the record, so the checks below see what was just typed.
        if (field == sire_) return sireAccepted();
        const Level level = FormManager::TakeAccepted();
        window.update();
        if (field == code_) return codeAccepted();
        if (field == dam_) return damAccepted();
        // Sex is numeric, so zero means not given; the breed code is text, so there a blank means
        // the same. The caller decides this, which lets codeChecked serve both kinds.
        if (field == sex_) return codeChecked(dict::C10().SEX != 0, dict::file::ZKS03, "SEXKEY", "CS03:SEX",
                                              "C10:SEX", shared::SelectSex, sex_);
        if (field == breed_)
            return codeChecked(!dict::C10().BREEDCODE.clipped().empty(), dict::file::ZTB10, "BREEDCODEKEY",
                               "B10:BREEDCODE", "C10:BREEDCODE", vlks1::Breeds, breed_);
        if (field == breedType_) return breedTypeAccepted();
        return level;
    }

    Level TakeCompleted() override {
        dict::ZTC10Record& animal = dict::C10();
        // The fields are set before the base completes the form, so the values written are these
        // and not what the buffer held on opening.
        animal.ANIMALCLASS = 101;
        animal.BREEDINGSTATUS = 9;
        // Number 0 means the animal has no stored identity yet, so the notes file is not asked and
        // the flag becomes blank. Otherwise the flag is derived anew from the notes present,
        // whatever it was before.
        animal.ISNOTES = animal.ANIMALNUMBER != 0 && animalHasNotes(animal.ANIMALNUMBER) ? "1" : "";
        return FormManager::TakeCompleted();
    }

  private:
    // Names the controls after the field, so "C10:SEX" yields "?C10:SEX:Prompt" and "?C10:SEX".
    // The id returned is that of the entry, not of its prompt.
    int entry(int tab, const char* field, const char* prompt, const char* picture, bool upper = false) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt, tab);
        const int id = window.add(ControlType::Entry, std::string("?") + field, "", tab);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        AddHistoryField(id);
        return id;
    }

    // The lists belong to a stored animal; the performance form works once
    // its library has registered it.
    void enableLists() {
        // Both tests are needed: a number alone does not make the animal stored while the request
        // is still an insert.
        const bool stored = dict::C10().ANIMALNUMBER != 0 && Request != classlib::InsertRecord;
        const bool form = stored && classlib::isRegistered(kPerformanceForm);
        window.disable(insertPerformance_, !form);
        // Edit and Delete are only ever switched off here, when the form cannot be called or the
        // page has no row. Switching them on is left to the browse list. Insert is set both ways,
        // as it needs no row.
        if (!form || performance_->Page().empty()) {
            window.disable(changePerformance_);
            window.disable(deletePerformance_);
        }
        // The note buttons are found by name because their ids are local to the constructor.
        if (!stored)
            for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"}) window.disable(window.find(button));
    }

    void readSire(std::uint32_t number) {
        // Cleared first, so that a number of zero or a sire that is not found shows blanks and not
        // the previous sire.
        sireCode_.clear();
        sireName_.clear();
        if (number == 0) return;
        // The shared ZTC10S buffer is put back afterwards, found or not, so a caller that relies
        // on its content is not disturbed.
        const dict::ZTC10Record kept = dict::C10S();
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = number;
        if (fetchBy(dict::file::ZTC10S, "ANIMALNUMBERKEY")) {
            sireCode_ = dict::C10S().ANIMALCODE.clipped();
            sireName_ = fullName(dict::C10S());
        }
        dict::C10S() = kept;
    }

    void warn(const char* english, const char* afrikaans) {
        // Language 2 selects the Afrikaans text and title together; any other number gives
        // English.
        const bool inAfrikaans = shared::GLO().LANGUAGENO == 2;
        rt::message(inAfrikaans ? afrikaans : english, inAfrikaans ? "Waarskuwing!" : "Warning!",
                    rt::Icon::Exclamation);
    }

    Level codeAccepted() {
        // The duplicate test applies to new animals only: when a stored animal is changed, its own
        // record would be found under its code.
        if (Request != classlib::InsertRecord) return Level::Benign;
        const std::string code = dict::C10().ANIMALCODE.clipped();
        if (code.empty()) return Level::Benign;
        // The search uses ZTC10A because the record being entered sits in the ZTC10 buffer and
        // must survive the look-up.
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = code;
        if (!fetchBy(dict::file::ZTC10A, "ANIMALCODEKEY")) return Level::Benign;
        warn("That Code has already been used ...", "Daardie kode is alreeds in gebruik ...");
        dict::C10().ANIMALCODE = "";
        window.display();
        window.select(code_);
        return Level::Notify;
    }

    Level sireAccepted() {
        // The base handler has not run for this field, so the typed text must be fetched into
        // sireCode_ here before it is read.
        window.update(sire_);
        const std::string code = rt::clip(sireCode_);
        if (code.empty()) {
            dict::C10().SIRENUMBER = 0;  // no sire any more
            sireName_.clear();
            window.display();
            return Level::Benign;
        }
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALCODE = code;
        if (!fetchBy(dict::file::ZTC10S, "ANIMALCODEKEY")) {
            warn("That Sire MUST be placed on record first ...", "Die Vaar MOET eers op rekord geplaas word ...");
            sireCode_.clear();
            sireName_.clear();
            window.display();
            return Level::Notify;
        }
        // Number, code and name are all taken from the record found, so the three describe the
        // same animal.
        dict::C10().SIRENUMBER = dict::C10S().ANIMALNUMBER;
        sireCode_ = dict::C10S().ANIMALCODE.clipped();
        sireName_ = fullName(dict::C10S());
        window.display();
        return Level::Benign;
    }

    Level damAccepted() {
        // Unlike the sire, the dam is kept by code and name. A dam that is found therefore has her
        // full name copied into the record, and no number is stored.
        const std::string code = dict::C10().DAMCODE.clipped();
        if (code.empty()) return Level::Benign;
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = code;
        if (!fetchBy(dict::file::ZTC10A, "ANIMALCODEKEY")) {
            warn("That Dam MUST be placed on record first ...", "Die Moer MOET eers op rekord geplaas word ...");
            dict::C10().DAMCODE = "";
        } else {
            dict::C10().DAMNAME = fullName(dict::C10A());
        }
        window.display();
        return Level::Benign;
    }

    // When the record is only being viewed the picker does not open, and callers see the same
    // false as after a cancel.
    bool pick(void (*picker)()) { return Request != classlib::ViewRecord && runPicker(picker); }

    // A code that is given is looked up in its file; missing, its picker
    // opens: a choice replaces it, a cancel gives the field the cursor back.
    Level codeChecked(bool given, int file, const char* key, const char* keyField, const char* formField,
                      void (*picker)(), int control) {
        if (!given) return Level::Benign;
        dict::access(file).ClearBuffer();
        // The value travels as text, so one routine covers numeric and text keys: sex 2 becomes
        // "2" and is set into CS03:SEX before the fetch.
        setFieldText(keyField, fieldText(formField));
        if (fetchBy(file, key)) return Level::Benign;
        if (pick(picker)) {
            // The copy now runs the other way: the picker leaves its choice in the look-up file's
            // buffer, and its key goes back to the form.
            setFieldText(formField, fieldText(keyField));
        } else {
            window.select(control);
        }
        window.display();
        return Level::Benign;
    }

    Level breedTypeAccepted() {
        if (dict::C10().BREEDTYPE.clipped().empty()) return Level::Benign;
        dict::Access::ZTB15().ClearBuffer();
        // A breed type is identified by breed and type together, so both form values go into the
        // key.
        dict::B15().BREEDCODE = dict::C10().BREEDCODE.clipped();
        dict::B15().BREEDTYPE = dict::C10().BREEDTYPE.clipped();
        if (fetchBy(dict::file::ZTB15, "KEYBREEDCODETYPE")) return Level::Benign;
        if (pick(vlks1::BreedTypes)) {
            // A choice replaces the breed code as well as the type, because the picked record may
            // belong to another breed than the one entered.
            dict::C10().BREEDCODE = dict::B15().BREEDCODE.clipped();
            dict::C10().BREEDTYPE = dict::B15().BREEDTYPE.clipped();
        } else {
            window.select(breedType_);
        }
        window.display();
        return Level::Benign;
    }

    int code_ = 0, sex_ = 0, breed_ = 0, breedType_ = 0, sire_ = 0, dam_ = 0;
    int performanceList_ = 0, insertPerformance_ = 0, changePerformance_ = 0, deletePerformance_ = 0;
    int notesList_ = 0;
    // The window binds its sire controls to these members, so they must live as long as it does.
    // They mirror SIRENUMBER and are not stored themselves.
    std::string sireCode_, sireName_;
    // Declared before the lists, which are built on these views. Members are destroyed in reverse
    // order, so each list goes before the view it uses.
    std::unique_ptr<classlib::RelationManagerView> performanceView_, notesView_;
    std::unique_ptr<classlib::BrowseList> performance_, notes_;
};

}  // namespace

// Takes no arguments: the animal comes in through the shared ZTC10 buffer and the action through
// the global request.
void EditNotHerdAnimals() {
    EditNotHerdAnimalsWindow window;
    window.Run();
}

void NonHerdAnimals() {
    // Built on the first call and kept for later ones. The range value "101" applies to the animal
    // class, the leading field of the tab's order; class and number are hidden columns, carried
    // without being shown. ISNOTES and SIRENUMBER must stay sixth and seventh for the window's row
    // callback.
    static const vlk02::CodeTableDesign design{
        .procedure = "NonHerdAnimals",
        .file = dict::file::ZTC10,
        .title = "Non Herd Animals",
        .columns = {{"C10:ANIMALCODE"},
                    {"C10:NAME"},
                    {"C10:BREEDCODE"},
                    {"C10:SEX"},
                    {"C10:DATEOFBIRTH"},
                    {"C10:ISNOTES"},
                    {"C10:SIRENUMBER"},
                    {"C10:DAMCODE"}},
        .hidden = {"C10:ANIMALCLASS", "C10:ANIMALNUMBER"},
        .format = "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@16C|M~Brd~@s3@12C|M~Sx~@n1@"
                  "40R(2)|M~Birth Date~C(0)@d17@12CI|M~Nt~@s1@56L(2)|M~Sire~@s14@56L(2)|M~Dam~@s14@",
        .tabs = {{"&All", {"C10:ANIMALCLASS", "C10:ANIMALCODE"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditNotHerdAnimals,
        .range = [] { return std::vector<std::string>{"101"}; },
        .buttons = {{"?Recall", "&Recall", recallAnimal}},
    };
    NonHerdAnimalsWindow window(design);
    window.Run();
}

}  // namespace vlk04
