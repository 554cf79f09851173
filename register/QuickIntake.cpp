// QuickIntake: a season's new animals entered one after the other on a short
// form, each new form primed with most values of the animal saved before.
//
// What it guarantees: a calf number given for the dam books the birth (a
// calving on the dam and its calf) in the same transaction as the animal's
// insert, after the animal was validated, so a refused animal leaves no
// calving behind; the calving number comes from the calving file's own
// numbering. A calf number whose dam code names no stored animal is refused.
// The sire number stored always belongs to the sire code shown. When the
// window closes, each dam given a calf here gets her highest calf number and
// its date as lactation and last calving, written over her stored record
// field by field.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "codetables/Vlk02.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "register/EditAnimalsRules.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

bool afrikaans() {
    return shared::GLO().LANGUAGENO == 2;
}

// A code field checked against its file, with its numbered picker and the
// description shown beside it.
struct CodeCheck {
    // field is the code on the animal and codeField the key of the file it is checked in. The
    // description control is bound straight to that file's buffer, so fetching the record is
    // enough to change what is shown.
    const char* field;
    int file;
    const char* key;
    const char* codeField;
    const char* description;
    void (*picker)();
};

// The position in this table is used in three more places: the Check numbers, the pickers
// registered with AddUpdateProcedure, and the controls collected in checked_. A row added or moved
// here must be added or moved in all of them.
const std::vector<CodeCheck>& codeChecks() {
    static const std::vector<CodeCheck> checks = {
        {"C10:HERDCODE", dict::file::ZTH10, "HERDCODEKEY", "H10:HERDCODE", "H10:DESCRIPTION", vlks1::Herds},
        {"C10:BREEDCODE", dict::file::ZTB10, "BREEDCODEKEY", "B10:BREEDCODE", "B10:BREEDDESCRIPTION",
         vlks1::Breeds},
        {"C10:SEX", dict::file::ZKS03, "SEXKEY", "CS03:SEX", "CS03:DESCRIPTION", shared::SelectSex},
        {"C10:CONCEIVEDBY", dict::file::ZKS02, "CONCEIVEDBYKEY", "CS02:CONCEIVEDBY", "CS02:DESCRIPTION",
         shared::ConceivedBy},
        {"C10:REGCLASS", dict::file::ZKS05, "REGCLASSKEY", "CS05:REGCLASS", "CS05:DESCRIPTION", RegClasses},
        {"C10:GROUPCODE", dict::file::ZTG10, "GROUPCODEKEY", "G10:GROUPCODE", "G10:GROUPDESCRIPTION", Groups},
        {"C10:COLOURCODE", dict::file::ZTC50, "COLOURCODEKEY", "C50:COLOURCODE", "C50:DESCRIPTION",
         vlk02::Colours},
        {"C10:PATTERNCODE", dict::file::ZTC51, "PATTERNCODEKEY", "C51:PATTERNCODE", "C51:DESCRIPTION",
         vlk02::Patterns},
    };
    return checks;
}
// Starts at one because Run counts the registered procedures from one. Sex is 3, so its table row
// and its control are at index 2.
enum Check { Herd = 1, Breed, Sex, ConceivedBy, RegClass, Group, Colour, Pattern };

// Besides the look-up files this opens three further accesses to the animal file, so that sire,
// dam and general searches each have a buffer and leave the animal being entered alone.
constexpr int kOpened[] = {
    dict::file::ZTC10S, dict::file::ZTC10MD, dict::file::ZTC10A, dict::file::ZTC15, dict::file::ZTC16,
    dict::file::ZTH10,  dict::file::ZTB10,   dict::file::ZKS03,  dict::file::ZKS02, dict::file::ZKS05,
    dict::file::ZTG10,  dict::file::ZTC50,   dict::file::ZTC51,
};

// As the first base of the window it opens the files before the form is built and closes them
// after the form is destroyed, also when Run is left by an exception.
struct OpenFiles {
    OpenFiles() {
        for (int file : kOpened) dict::relate(file).Open();
    }
    ~OpenFiles() {
        for (int file : kOpened) dict::relate(file).Close();
    }
};

// The values each saved animal hands to the next.
struct Carried {
    // Birth date and birth group are not handed on. The sire is missing here because his code
    // stays in sireCodeText_, which a successful save does not clear.
    std::string herd, breed, colour, pattern, dam;
    std::uint16_t sex = 0, conceivedBy = 0, regClass = 0;
};

// Per dam given a calf here: her highest calf number and its birth date.
struct DamEntry {
    // Starts at zero so that the first calf booked for a dam counts as higher.
    std::uint16_t calf = 0;
    std::int32_t date = 0;
};

// The base order opens the files first, then sets up formView_, then hands it to FormManager. The
// form works on the shared ZTC10 buffer, while the helper searches use the other accesses.
class QuickIntakeWindow : private OpenFiles, private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    QuickIntakeWindow()
        : CodeFormFile(dict::file::ZTC10),
          FormManager("QuickIntake", "Quick Take On of Animals", *formView_) {
        StyleKind = 2;
        InsertSeries = true;
        code_ = entry("C10:ANIMALCODE", "Animal &Code .:", "@s14", true);
        window[code_].required = true;
        // The pushes into checked_ must follow the Check order. The birth date between them is
        // left out on purpose: it has no code file and is handled separately.
        checked_.push_back(entry("C10:HERDCODE", "&Herd Code .:", "@s2", true, "H10:DESCRIPTION"));
        checked_.push_back(entry("C10:BREEDCODE", "&Breed Code .:", "@s3", true, "B10:BREEDDESCRIPTION"));
        birth_ = entry("C10:DATEOFBIRTH", "Date of Bir&th .:", "@d17");
        checked_.push_back(entry("C10:SEX", "&Sex .:", "@n1b", false, "CS03:DESCRIPTION"));
        checked_.push_back(entry("C10:CONCEIVEDBY", "Conceived B&y .:", "@n1b", false, "CS02:DESCRIPTION"));
        const int regClass =
            entry("C10:REGCLASS", "&Registration Class .:", "@n1b", false, "CS05:DESCRIPTION");
        window[regClass].tip = "The class of animal (1=SP 2=Appendix 3=Grade)";
        checked_.push_back(regClass);
        checked_.push_back(entry("C10:GROUPCODE", "Birth &Group .:", "@s3", true, "G10:GROUPDESCRIPTION"));
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "S&ire Code .:");
        sireCode_ = window.add(ControlType::Entry, "?LOC:SIRECODE");
        // Bound to a text member, since the animal stores the sire's number. The text also
        // outlasts a save, which lets primeAnimal find the same sire again.
        window.setUse(sireCode_, classlib::UseBinding::of(sireCodeText_));
        window[sireCode_].picture = "@s14";
        window[sireCode_].upper = true;
        const int sireName = window.add(ControlType::String, "?LOC:SIRENAME");
        window.setUse(sireName, classlib::UseBinding::of(sireName_));
        damCode_ = entry("C10:DAMCODE", "&Dam Code .:", "@s14", true);
        entry("C10:DAMNAME", "Dam &Name .:", "@s50");
        window.add(ControlType::Prompt, "?LOC:CALFNUMBER:Prompt", "Cal&f # of Dam .:");
        calfNumber_ = window.add(ControlType::Entry, "?LOC:CALFNUMBER");
        window.setUse(calfNumber_, classlib::UseBinding::of(calfNumberText_));
        window[calfNumber_].picture = "@n2";
        // Disabled until damCode finds a dam; from then on it stays enabled for the rest of the
        // series.
        window.disable(calfNumber_);
        checked_.push_back(entry("C10:COLOURCODE", "C&olour Code .:", "@s3", true, "C50:DESCRIPTION"));
        checked_.push_back(entry("C10:PATTERNCODE", "&Pattern Code .:", "@s2", true, "C51:DESCRIPTION"));
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
        // Registered in table order, so that Run with a Check number opens the picker belonging to
        // that code.
        for (const CodeCheck& c : codeChecks()) AddUpdateProcedure(c.picker);
        PrimeRecord = [this] { return primeAnimal(); };
    }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        // Kept so that Save can add its hint to the original title each time, instead of to a
        // title that already carries it.
        openingTitle_ = window.title();
        showDescriptions();
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // Sire and dam have handlers of their own. The sire's replaces the base handling, while
        // the dam's calls the base itself, so neither may fall through to the call below.
        if (field == sireCode_) return sireCode();
        if (field == damCode_) return damCode();
        const Level level = FormManager::TakeAccepted();
        window.update();
        // Index plus one gives the Check number, which checkCode expects.
        for (std::size_t i = 0; i < checked_.size(); ++i)
            if (field == checked_[i]) return checkCode(static_cast<int>(i) + 1);
        if (field == birth_) {
            groupFromBirthDate();
            // A date may just have chosen a birth group, so the descriptions are read again to
            // show it.
            showDescriptions();
            window.display();
        }
        return level;
    }

    // The tests that can refuse come first, so no transaction is open while a message waits for
    // the user. Then follow the logout, the animal, the birth booking and the commit. Each failure
    // after the logout and before the commit rolls back before returning, so the form does not go
    // on with a transaction open.
    bool Save() override {
        dict::ZTC10Record& animal = dict::C10();
        if (animal.ANIMALCODE.clipped().empty()) {
            window.select(code_);
            return false;
        }
        // Runs after the blank test and before the insert, so the record is written with the split
        // of its final code.
        splitCode(animal);
        const int calf = rt::takenAsNumber<int>(calfNumberText_);
        if (calf != 0) {
            dict::Access::ZTC10A().ClearBuffer();
            // This fetch does more than test the dam: it leaves her in the ZTC10A buffer, where
            // bookBirth and the entry in dams_ read her number later. Nothing in between may load
            // another animal there.
            dict::C10A().ANIMALCODE = animal.DAMCODE.clipped();
            if (animal.DAMCODE.clipped().empty() || !fetchBy(dict::file::ZTC10A, "ANIMALCODEKEY")) {
                rt::message(afrikaans() ? "Die Moer MOET eers op rekord geplaas word ..."
                                        : "That Dam MUST be placed on record first ...",
                            afrikaans() ? "Waarskuwing!" : "Warning!", rt::Icon::Exclamation);
                window.select(damCode_);
                return false;
            }
        }
        // Noted before the insert is tried. If the save is refused, the next attempt simply
        // overwrites the values.
        carried_ = {animal.HERDCODE.clipped(),   animal.BREEDCODE.clipped(),
                    animal.COLOURCODE.clipped(), animal.PATTERNCODE.clipped(),
                    animal.DAMCODE.clipped(),    animal.SEX,
                    animal.CONCEIVEDBY,          animal.REGCLASS};
        window.setTitle(openingTitle_ + (afrikaans() ? " [ Esc / Kanslr wanneer klaar ]"
                                                     : " [ Esc / Cancel when finished ]"));

        // The transaction names the three files it writes: the animal, the calving and its calf.
        // The dam's own record is not among them, as updateDams changes it later.
        storage::KeyedFile* const files[] = {dict::access(dict::file::ZTC10).File(),
                                             dict::access(dict::file::ZTC15).File(),
                                             dict::access(dict::file::ZTC16).File()};
        // A result other than zero means no transaction was started, so there is nothing to roll
        // back.
        if (int rc = storage::logout(std::chrono::seconds(1), files)) {
            rt::message("Transaction Error - " + std::string(storage::errorText(rc)));
            return false;
        }
        if (!FormManager::Save()) {
            storage::rollback();
            return false;
        }
        // False comes back only when the calf could not be added. A calving that could not be
        // added returns true with booked_ false, and the animal is still committed.
        if (calf != 0 && !bookBirth(static_cast<std::uint16_t>(calf))) {
            storage::rollback();
            return false;
        }
        if (int rc = storage::commit()) {
            rt::message("Transaction Error - " + std::string(storage::errorText(rc)));
            return false;
        }
        // Reached only after a successful commit, so a birth that was rolled back does not reach
        // the dam. booked_ is reset by bookBirth alone, and without a calf number it may still
        // hold an earlier answer; hence the test on calf first.
        if (calf != 0 && booked_) {
            DamEntry& entry = dams_[dict::C10A().ANIMALNUMBER];
            // The highest number wins, not the latest entry: after calves 3, 2 and 5 the entry
            // holds 5 and the date of calf 5.
            if (calf > entry.calf) entry = {static_cast<std::uint16_t>(calf), animal.DATEOFBIRTH};
        }
        // Cleared on success only, so after a refused save the number is still there for the next
        // attempt.
        calfNumberText_.clear();
        return true;
    }

    Level Kill() override {
        // The dams are written before the base shuts the form down. A window that did not open has
        // booked nothing.
        if (Opened) updateDams();
        return FormManager::Kill();
    }

  private:
    int entry(const char* field, const char* prompt, const char* picture, bool upper = false,
              const char* description = nullptr) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, std::string("?") + field);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        AddHistoryField(id);
        if (description) {
            const int shown = window.add(ControlType::String, std::string("?") + description);
            window.setUse(shown, fieldBinding(description));
        }
        return id;
    }

    void moveTo(int control) {
        // While the form accepts all fields in one go, the cursor is left alone, so that pass is
        // not diverted.
        if (!AcceptingAll()) window.select(control);
    }

    // The descriptions beside the codes, read again from their files.
    void showDescriptions() {
        for (const CodeCheck& c : codeChecks()) {
            // Clearing comes before the test for a code, so a field without one shows an empty
            // description and not that of the last record read. Numeric fields give "0" as text
            // when empty, which counts as no code.
            dict::access(c.file).ClearBuffer();
            const std::string code = fieldText(c.field);
            if (code.empty() || code == "0") continue;
            setFieldText(c.codeField, code);
            fetchBy(c.file, c.key);
        }
    }

    bool primeAnimal() {
        dict::ZTC10Record& animal = dict::C10();
        // Fills the new record from the last save. On the first form carried_ still has its
        // defaults, so the codes start blank or zero.
        animal.HERDCODE = carried_.herd;
        animal.BREEDCODE = carried_.breed;
        animal.SEX = carried_.sex;
        animal.CONCEIVEDBY = carried_.conceivedBy;
        animal.REGCLASS = carried_.regClass;
        animal.COLOURCODE = carried_.colour;
        animal.PATTERNCODE = carried_.pattern;
        sireName_.clear();
        // The kept code is looked up again to obtain the number, since the new record starts
        // without one. If it is not found, the name stays blank and no number is set.
        if (!rt::clip(sireCodeText_).empty()) {
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALCODE = rt::clip(sireCodeText_);
            if (fetchBy(dict::file::ZTC10S, "ANIMALCODEKEY")) {
                animal.SIRENUMBER = dict::C10S().ANIMALNUMBER;
                sireName_ = dict::parentName(dict::C10S().PREFIX.clipped(), dict::C10S().NAME.clipped());
            }
        }
        if (!carried_.dam.empty()) {
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALCODE = carried_.dam;
            // The dam is taken over only if her code still finds a record; otherwise the new
            // animal starts without one.
            if (fetchBy(dict::file::ZTC10A, "ANIMALCODEKEY")) {
                animal.DAMCODE = dict::C10A().ANIMALCODE.clipped();
                animal.DAMNAME = dict::C10A().NAME.clipped();
            }
        }
        calfNumberText_.clear();
        // Before the window is open nothing can be shown yet; Init reads the descriptions for the
        // first form.
        if (Opened) showDescriptions();
        return true;
    }

    // Runs a picker as a look-up: the request kept, the choice taken on completion.
    bool pick(void (*picker)()) { return Request != classlib::ViewRecord && runPicker(picker); }

    Level checkCode(int number) {
        const CodeCheck& c = codeChecks()[static_cast<std::size_t>(number - 1)];
        const int control = checked_[static_cast<std::size_t>(number - 1)];
        const std::string value = fieldText(c.field);
        // Cleared even when no code was given, so that the herd defaults below do not come from a
        // herd read earlier.
        dict::access(c.file).ClearBuffer();
        if (!value.empty() && value != "0") {
            setFieldText(c.codeField, value);
            if (!fetchBy(c.file, c.key)) {
                // An unknown code opens its picker. Anything but a completed choice returns the
                // cursor to the field and stops with Notify; a choice leaves its record in the
                // file's buffer, and its key replaces what was typed.
                if (Run(number, classlib::SelectRecord) != classlib::RequestCompleted) {
                    window.select(control);
                    return Level::Notify;
                }
                setFieldText(c.field, fieldText(c.codeField));
            }
        }
        // Runs while the herd just checked is in the H10 buffer. Only blank fields are filled, so
        // values typed earlier survive a change of herd; a blank name becomes the animal's code.
        if (number == Herd) {
            dict::ZTC10Record& animal = dict::C10();
            if (animal.PREFIX.clipped().empty()) animal.PREFIX = dict::H10().HERDPREFIX.clipped();
            if (animal.NAME.clipped().empty()) animal.NAME = animal.ANIMALCODE.clipped();
            if (animal.HERDDESIGNATIONMARK.clipped().empty())
                animal.HERDDESIGNATIONMARK = dict::H10().HERDDESIGNATIONMARK.clipped();
        }
        // Skipped when all fields are accepted at once, because this would read eight files again
        // for each code checked.
        if (!AcceptingAll()) showDescriptions();
        window.display();
        return Level::Benign;
    }

    // The birth group whose dates hold the date of birth, when none is given.
    void groupFromBirthDate() {
        dict::ZTC10Record& animal = dict::C10();
        // A group already given is kept, and without a date there is nothing to search for.
        if (!animal.GROUPCODE.clipped().empty() || animal.DATEOFBIRTH == 0) return;
        dict::FileAccessClass& groups = dict::Access::ZTG10();
        groups.ClearBuffer();
        // The search goes by ending date: the first group ending on or after the birth is the one
        // candidate. For a birth on day 100 with groups 61 to 90 and 91 to 120, it stops at the
        // second and takes it. Had that one started on day 105, the birth would fall in a gap and
        // no group would be set.
        dict::G10().ENDINGDATE = animal.DATEOFBIRTH;
        groups.SetOrderFromBuffer(keyIndex(groups.Declaration(), "KEYENDINGDATE"));
        if (groups.TryNext() == 0 && dict::G10().ENDINGDATE >= animal.DATEOFBIRTH &&
            dict::G10().STARTINGDATE <= animal.DATEOFBIRTH)
            animal.GROUPCODE = dict::G10().GROUPCODE.clipped();
    }

    // Code, name, number and look-up buffer are emptied together, so no part of a rejected sire
    // remains.
    void clearSire() {
        sireCodeText_.clear();
        sireName_.clear();
        dict::C10().SIRENUMBER = 0;
        dict::Access::ZTC10S().ClearBuffer();
    }

    Level sireCode() {
        window.update(sireCode_);
        const std::string code = rt::clip(sireCodeText_);
        if (code.empty()) return Level::Benign;
        // A question mark anywhere in the text skips the search and goes straight to the picker.
        if (code.find('?') == std::string::npos) {
            dict::Access::ZTC10S().ClearBuffer();
            // Class and code form the key together, so an animal of another class with the same
            // code is not accepted as a sire.
            dict::C10S().ANIMALCLASS = 2;
            dict::C10S().ANIMALCODE = code;
            if (fetchBy(dict::file::ZTC10S, "KEYANIMALCLASSANIMALCODE")) {
                takeSire();
                return Level::Benign;
            }
        }
        // A code that names no breeding bull is looked up like "?": the sire
        // kept always matches the code shown.
        if (!pick(vlks1::SelectSires)) {
            clearSire();
            window.display();
            window.select(sireCode_);
            return Level::Notify;
        }
        takeSire();
        return Level::Benign;
    }

    void takeSire() {
        // Serves both ways of finding the sire, since the fetch and the picker each leave him in
        // the ZTC10S buffer. A partly typed code is replaced by the full stored one.
        sireCodeText_ = dict::C10S().ANIMALCODE.clipped();
        sireName_ = dict::C10S().NAME.clipped();
        dict::C10().SIRENUMBER = dict::C10S().ANIMALNUMBER;
        window.display();
    }

    Level damCode() {
        // The base handling and the update come first, so that DAMCODE holds what was typed before
        // it is read.
        const Level level = FormManager::TakeAccepted();
        window.update();
        dict::ZTC10Record& animal = dict::C10();
        const std::string code = animal.DAMCODE.clipped();
        if (code.empty()) return level;
        if (code.find('?') != std::string::npos) {
            if (!pick(vlks1::SelectMaternalDam)) {
                dict::Access::ZTC10MD().ClearBuffer();
                window.select(damCode_);
                return Level::Notify;
            }
        } else {
            dict::Access::ZTC10MD().ClearBuffer();
            dict::C10MD().ANIMALCLASS = 1;
            dict::C10MD().ANIMALCODE = code;
            // A code that finds no animal of class 1 stays as typed, without a message, so an
            // animal can be entered with a dam who is not on file. A calf number is what makes a
            // stored dam necessary, and Save tests for that.
            if (!fetchBy(dict::file::ZTC10MD, "KEYANIMALCLASSANIMALCODE")) return level;
        }
        // A reference into the ZTC10MD buffer, not a copy. The search for her sire below must
        // therefore use another access, or the dam would change underneath it.
        const dict::ZTC10Record& dam = dict::C10MD();
        animal.DAMCODE = dam.ANIMALCODE.clipped();
        animal.DAMNAME = dict::parentName(dam.PREFIX.clipped(), dam.NAME.clipped());
        animal.MATERNALDAMCODE = dam.DAMCODE.clipped();
        animal.MATERNALDAMNAME = dam.DAMNAME.clipped();
        dict::Access::ZTC10A().ClearBuffer();
        // The dam's sire is held by number, so his code and name need a look-up; her dam's code
        // and name are already on her record.
        dict::C10A().ANIMALNUMBER = dam.SIRENUMBER;
        if (dam.SIRENUMBER != 0 && fetchBy(dict::file::ZTC10A, "ANIMALNUMBERKEY")) {
            animal.MATERNALSIRECODE = dict::C10A().ANIMALCODE.clipped();
            animal.MATERNALSIRENAME =
                dict::parentName(dict::C10A().PREFIX.clipped(), dict::C10A().NAME.clipped());
        }
        // A known dam makes the calf number meaningful, so the entry opens and the cursor goes
        // there.
        window.enable(calfNumber_);
        window.display();
        moveTo(calfNumber_);
        return level;
    }

    // Books the calving and its calf on the dam in the ZTC10A buffer, inside
    // the caller's transaction. A calving that cannot be added is reported
    // and the animal goes in without it; a calf that cannot be added undoes
    // the whole save.
    bool bookBirth(std::uint16_t calf) {
        // Reset at the start, so both failure returns below leave it false.
        booked_ = false;
        const dict::ZTC10Record& animal = dict::C10();
        // Relies on Save having left the dam in this buffer.
        const std::uint32_t dam = dict::C10A().ANIMALNUMBER;
        std::int32_t previous = 0;
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = dam;
        calvings.SetOrderFromBuffer(keyIndex(calvings.Declaration(), "ANIMALNUMBERKEY"));
        // Steps through the dam's calvings up to the birth date and keeps the date of the last one
        // passed. It ends at another animal's record or at the first later calving, so it depends
        // on the key giving her calvings in date order. With none before the birth, previous stays
        // 0.
        while (calvings.TryNext() == 0 && dict::C15().ANIMALNUMBER == dam &&
               dict::C15().CALVINGDATE <= animal.DATEOFBIRTH)
            previous = dict::C15().CALVINGDATE;

        // The loop leaves some other calving in the buffer. Without clearing, its remaining fields
        // would slip into the new record.
        calvings.ClearBuffer();
        dict::ZTC15Record& calving = dict::C15();
        calving.ANIMALNUMBER = dam;
        calving.LACTNUMBER = calf;
        calving.CALVINGDATE = animal.DATEOFBIRTH;
        calving.SIRENUMBER = animal.SIRENUMBER;
        calving.NUMBEROFCALVES = 1;
        // The interval is in days: with the previous calving on day 80000 and the birth on day
        // 80400 it is 400. It is 0 for a first calf, when no earlier calving was found, or when
        // both dates are equal. The order of the tests keeps a negative difference out of the
        // unsigned field.
        calving.INTERCALVINGPERIOD = static_cast<std::uint16_t>(
            calf > 1 && previous != 0 && animal.DATEOFBIRTH > previous ? animal.DATEOFBIRTH - previous : 0);
        calving.CONCEIVEDBY = animal.CONCEIVEDBY;
        calving.BIRTHREMARKS = "1";
        calving.BIRTHSTATUS = "1";
        calving.EASEOFCALVING = "1";
        calving.HERDCODE = animal.HERDCODE.clipped();
        calving.BREEDCODE = animal.BREEDCODE.clipped();
        if (calvings.TryInsert() != 0) {
            bookingFault(calvings);
            return true;  // the animal is stored without its birth booking
        }
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        calves.ClearBuffer();
        dict::ZTC16Record& record = dict::C16();
        // Read after the insert, because the calving file assigns the number then. calving refers
        // to the file's buffer, so the new number is visible through it; the calf cannot be
        // prepared any earlier.
        record.CALVINGNUMBER = calving.CALVINGNUMBER;
        record.CALFCODE = animal.ANIMALCODE.clipped();
        record.SEX = animal.SEX;
        record.GROUPCODE = animal.GROUPCODE.clipped();
        record.COLOURCODE = animal.COLOURCODE.clipped();
        record.PATTERNCODE = animal.PATTERNCODE.clipped();
        if (calves.TryInsert() != 0) {
            bookingFault(calves);
            // The calving is already written at this point, so Save has to roll back to remove it
            // together with the animal.
            return false;
        }
        booked_ = true;
        return true;
    }

    static void bookingFault(dict::FileAccessClass& file) {
        // The error text is taken first, before other calls could replace it. The bars in the
        // message are line breaks.
        const std::string error = rt::errorText();
        if (afrikaans())
            rt::message("Daar het fout gekom met die bywerk van die kalwingsrekord ...|Fout - " + error +
                            rt::fromUtf8("|Lêer - ") + file.FileName(),
                        "Fout Waarskuwing!", rt::Icon::Exclamation);
        else
            rt::message("A problem was experienced when adding the calving record ...|Fault - " + error +
                            "| File - " + file.FileName(),
                        "Fault Warning!", rt::Icon::Exclamation);
    }

    // Each dam given a calf here takes her highest calf number and its date
    // when her stored lactation number is lower.
    void updateDams() {
        dict::ZTC10Record& animal = dict::C10();
        // The loop reads the dams into the form's own ZTC10 buffer, so the record there is set
        // aside and put back at the end.
        const dict::ZTC10Record kept = animal;
        for (const auto& [number, entry] : dams_) {
            dict::Access::ZTC10().ClearBuffer();
            animal.ANIMALNUMBER = number;
            // A dam who cannot be found is passed over. A stored lactation number of 4 is not
            // lowered by calf 3, while a stored 2 becomes 3 and takes that calf's date.
            if (!fetchBy(dict::file::ZTC10, "ANIMALNUMBERKEY") || animal.LACTATIONNUMBER >= entry.calf)
                continue;
            animal.LASTCALVINGDATE = entry.date;
            animal.LACTATIONNUMBER = entry.calf;
            // Just the two named fields are written. An error is reported, and the loop goes on
            // with the next dam.
            if (shared::putAnimalStraight({"C10:LASTCALVINGDATE", "C10:LACTATIONNUMBER"}) != 0)
                classlib::errorObject().report(rt::Msg::UpdateError);
        }
        // Emptied so that a second call would have nothing to write.
        dams_.clear();
        animal = kept;
    }

    int code_ = 0, birth_ = 0, sireCode_ = 0, damCode_ = 0, calfNumber_ = 0;
    // The controls in Check order; index 0 belongs to Herd.
    std::vector<int> checked_;
    // The sire and calf number texts are bound to controls and must live as long as the window.
    std::string sireCodeText_, sireName_, calfNumberText_, openingTitle_;
    Carried carried_;
    // Keyed by the dam's animal number, so several calves of one dam lead to a single update when
    // the window closes.
    std::map<std::uint32_t, DamEntry> dams_;
    // Tells Save whether the calving and the calf were both written, which the result of bookBirth
    // alone does not.
    bool booked_ = false;
};

}  // namespace

// The dams are updated while Run closes the window, in Kill, so nothing remains to be done after
// it returns.
void QuickIntake() {
    QuickIntakeWindow window;
    window.Run();
}

}  // namespace vlk04
