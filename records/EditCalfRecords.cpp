// EditCalfRecords: one calf row of a calving (the ZTC16 buffer, with its
// calving in ZTC15, the calving cow in ZTC10 and her breed in ZTB10). A calf
// without a code is proposed one from the breed's year letter and counter,
// and its generation from the breed's generation rules; its code is checked
// against the live and the departed animals. OK can open the calf's own
// animal record (parents, maternal grandparents, registration number, class)
// with its birth weighing, carries a changed row over into an existing animal
// record, and follows a renamed calf code into the animal's record.
//
// Guarantees: OK's writes (the breed counter when a number is drawn, the calf
// row, the new or changed animal, its birth weighing and its mass summary, a
// renamed code) go in one transaction over ZTC16, ZTB10, ZTC10, ZTM10 and
// ZTC90; a failure undoes all of it, is said, and the form stays open with
// what was typed. A number is drawn from the breed's counter only while the
// calf has none, always inside a transaction over the breed file, so two
// windows never draw the same number. The calving cow is back in the ZTC10
// buffer when the form closes.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// The constructor registers the two pickers in this order and pick() asks for them by number, 1
// for index groups and 2 for generations. A picker added in front of either would shift those
// numbers.
constexpr const char* kIndexGroupPicker = "IndexGroups";
constexpr const char* kGenerationPicker = "BreedGenerations";

// The genetic dam of a calf: the calving cow, or the donor of an embryo.
struct GeneticDam {
    // These are copies rather than references into a record buffer. The ZTC10, ZTC10A and ZTC10S
    // buffers are all reused by later lookups, long before createAnimal() reads the values.
    std::string code, name, herd, breed;
    std::uint16_t regClass = 0;
    std::string maternalSireCode, maternalSireName, maternalDamCode, maternalDamName;
};

// The dam can be the saved cow_ or the donor in the ZTC10A buffer, so the template asks only for
// the field names used here. She must not be the ZTC10S buffer itself: it is cleared below before
// dam.SIRENUMBER is read.
template <class Animal>
GeneticDam damFrom(const Animal& dam) {
    GeneticDam out;
    out.code = dam.ANIMALCODE.clipped();
    out.name = dict::parentName(dam.PREFIX.clippedView(), dam.NAME.clippedView());
    out.herd = dam.HERDCODE.clipped();
    out.breed = dam.BREEDCODE.clipped();
    out.regClass = dam.REGCLASS;
    out.maternalDamCode = dam.DAMCODE.clipped();
    out.maternalDamName = dam.DAMNAME.clipped();
    dict::Access::ZTC10S().ClearBuffer();
    dict::C10S().ANIMALNUMBER = dam.SIRENUMBER;
    // A sire number of 0 stands for no sire and is not looked up. With 0, or when the sire is not
    // found, the maternal sire's code and name stay empty.
    if (dam.SIRENUMBER != 0 && fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY")) {
        out.maternalSireCode = dict::C10S().ANIMALCODE.clipped();
        out.maternalSireName = dict::parentName(dict::C10S().PREFIX.clippedView(), dict::C10S().NAME.clippedView());
    }
    return out;
}

// Pads to at least four digits and cuts nothing off: 7 gives "0007", 42 gives "0042" and 12345
// gives "12345".
std::string fourDigits(unsigned number) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u", number);
    return text;
}

// Most entries are bound straight to the shared ZTC16 buffer, so typing changes the row in place.
// PrimeUpdate() therefore keeps copies of the cow, the calving and the calf row first. Field
// checks work on the buffer, and save() gathers all writes into writeAll(). When that fails the
// buffers are put back, so the same form can try again.
class EditCalfRecordsWindow : public classlib::WindowManager {
  public:
    EditCalfRecordsWindow() : WindowManager("EditCalfRecords", "Edit Calf Records for") {
        StyleKind = 2;
        openMainFile_ = window.add(ControlType::Check, "?LOC:OPENMAINFILE", "&Open a File for this Calf?");
        // The tick lives in openFile_ and not in the calf row, so it is not stored. It decides
        // whether writeAll() creates an animal or only carries values over to one that exists.
        window.setUse(openMainFile_, classlib::UseBinding::of(openFile_));
        calfCode_ = entry("?C16:CALFCODE", "&Calf Code .:", fieldBinding("C16:CALFCODE"), "@s14");
        sex_ = dropList("?LOC:SEX", "Se&x .:", "C16:SEX");
        entry("?C16:BIRTHMASS", "&Birth Mass .:", fieldBinding("C16:BIRTHMASS"), "@n4b");
        colour_ = dropList("?LOC:COLOUR", "C&olour .:", "C16:COLOURCODE");
        window[colour_].tip = "Colours";
        pattern_ = dropList("?LOC:PATTERN", "&Pattern .:", "C16:PATTERNCODE");
        window[pattern_].tip = "Patterns";
        rear_ = dropList("?CS14:DESCRIPTION", "Calf feeding .:", "C16:REARSTATUSCODE");
        entry("?C16:TATOO", "Tatoo .:", fieldBinding("C16:TATOO"), "@s10");
        horn_ = dropList("?CS17:DESCRIPTION", "Horn Status .:", "C16:HORNSTATUS");
        window[horn_].tip = "H=Horn, D=Dhorn, S=Scur, P=Poll, Blank = Unknown";
        feed_ = dropList("?CS15:DESCRIPTION", "Dam feeding .:", "C16:FEADINGSTATUSCODE");
        leftEye_ = dropList("?LOC:LEFTEYE", "Left Eye .:", "C16:LEFTEYECODE");
        rightEye_ = dropList("?LOC:RIGHTEYE", "Right Eye .:", "C16:RIGHTEYECODE");
        for (int eye : {leftEye_, rightEye_}) window[eye].tip = "Eye Description";
        birthReliability_ = entry("?C16:BIRTHWEIGHTRELIABILITY", "BWR .:", fieldBinding("C16:BIRTHWEIGHTRELIABILITY"),
                                  "@s1", true);
        window.add(ControlType::String, "?BWR:Hint", "(Y or N)");
        damReliability_ = entry("?C16:DAMWEIGHTRELIABILITY", "DWR .:", fieldBinding("C16:DAMWEIGHTRELIABILITY"),
                                "@s1", true);
        window.add(ControlType::String, "?DWR:Hint", "(Y or N)");
        mainFileGroup_ = window.add(ControlType::Group, "?GROUP2", "Calf &Main File Data");
        // Prefix, name and the generation below are bound to members of the form, not to the calf
        // row. They reach a file only through createAnimal(), so they have no effect on an OK
        // without the tick.
        entry("?LOC:PREFIX", "Prefix .:", classlib::UseBinding::of(prefix_), "@s25", false, mainFileGroup_);
        entry("?LOC:NAME", "Name .:", classlib::UseBinding::of(name_), "@s25", false, mainFileGroup_);
        indexGroup_ = entry("?C16:INDEXGROUP", "Index Group .:", fieldBinding("C16:INDEXGROUP"), "@s2", true);
        description("?CS41:DESCRIPTION", indexGroupDescription_);
        generation_ = entry("?LOC:GENERATION", "&Generation .:", classlib::UseBinding::of(generationText_), "@s3",
                            true);
        description("?B16:DESCRIPTION", generationDescription_);
        notification_ = window.add(ControlType::Check, "?C16:PRINTBIRTHNOTIFICATION", "Print a Birth &Notification?");
        window.setUse(notification_, fieldBinding("C16:PRINTBIRTHNOTIFICATION"));
        notificationGroup_ = window.add(ControlType::Group, "?GROUP1", "Birth &Notification Specs");
        yearLetter_ =
            entry("?C16:YEARLETTER", "Year Letter .:", fieldBinding("C16:YEARLETTER"), "@s4", true, notificationGroup_);
        entry("?C16:SEQUENCENUMBER", "Sequence # .:", fieldBinding("C16:SEQUENCENUMBER"), "@n04b", false,
              notificationGroup_);
        entry("?C16:CODESUFFIX", "Suffix .:", fieldBinding("C16:CODESUFFIX"), "@s1", true, notificationGroup_);
        const int registration =
            window.add(ControlType::Check, "?C16:FORREGISTRATION", "For Registration", notificationGroup_);
        window.setUse(registration, fieldBinding("C16:FORREGISTRATION"));
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        SetOkControl(ok);
        const int cancel = window.add(ControlType::Button, "?CANCEL", "Cancel");
        SetCancelControl(cancel);
        for (const char* picker : {kIndexGroupPicker, kGenerationPicker}) AddUpdateProcedure(registeredPicker(picker));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTB10).SetOpenRelated();
        dict::relate(dict::file::ZTB10).Open();
        for (int file : {dict::file::ZTC10A, dict::file::ZTE20, dict::file::ZKS14, dict::file::ZKS15,
                         dict::file::ZKS17})
            dict::relate(file).Open();
        for (int file : {dict::file::ZTC15, dict::file::ZTC10, dict::file::ZTH10, dict::file::ZTC16,
                         dict::file::ZKS03, dict::file::ZTG10, dict::file::ZTC90, dict::file::ZTC50,
                         dict::file::ZTC51, dict::file::ZTB16, dict::file::ZTC10S, dict::file::ZKS41,
                         dict::file::ZTB16A, dict::file::ZTM10})
            dict::access(file).UseFile();
        drops_.add(sex_, dict::file::ZKS03, {"CS03:SEX", "CS03:DESCRIPTION"}, {{0, false}});
        drops_.add(colour_, dict::file::ZTC50, {"C50:COLOURCODE", "C50:DESCRIPTION"}, {{0, false}});
        drops_.add(pattern_, dict::file::ZTC51, {"C51:PATTERNCODE", "C51:DESCRIPTION"}, {{0, false}});
        drops_.add(rear_, dict::file::ZKS14, {"CS14:CODE", "CS14:DESCRIPTION"});
        drops_.add(horn_, dict::file::ZKS17, {"CS17:CODE", "CS17:DESCRIPTION"});
        drops_.add(feed_, dict::file::ZKS15, {"CS15:CODE", "CS15:DESCRIPTION"});
        for (int eye : {leftEye_, rightEye_})
            drops_.add(eye, dict::file::ZTE20, {"E20:EYECODE", "E20:EYEDESCRIPTION"});
    }
    void CloseFiles() override {
        // The drop lists were set up over several of these files, so they are dropped before the
        // files close. The files then close in the reverse of the order in which OpenFiles()
        // opened them through dict::relate.
        drops_.clear();
        for (int file : {dict::file::ZKS17, dict::file::ZKS15, dict::file::ZKS14, dict::file::ZTE20,
                         dict::file::ZTC10A, dict::file::ZTB10})
            dict::relate(file).Close();
    }

    // The caller must have the cow, her calving and the calf row in the ZTC10, ZTC15 and ZTC16
    // buffers. They are copied before anything else, because the lookups that follow, here and at
    // OK, reuse shared buffers.
    Level PrimeUpdate() override {
        cow_ = dict::C10();
        calving_ = dict::C15();
        // Must be taken before proposeCode() puts a suffix and a code into the ZTC16 buffer.
        // findOriginalRow() compares this copy byte for byte with the stored row, so a copy with
        // the proposal in it would match nothing.
        original_ = dict::C16();
        oldCode_ = original_.CALFCODE.clipped();
        breedCode_ = cow_.BREEDCODE.clipped();
        readBreed(breedCode_);
        // The prefix and the mark come from the calving cow's herd and stay empty when that herd
        // is not found. The mark is only a fallback: createAnimal() prefers the mark of the
        // genetic dam's herd, which can differ after an embryo transfer.
        dict::Access::ZTH10().ClearBuffer();
        dict::H10().HERDCODE = cow_.HERDCODE;
        if (fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY")) {
            prefix_ = dict::H10().HERDPREFIX.clipped();
            herdMark_ = dict::H10().HERDDESIGNATIONMARK.clipped();
        }
        // Needs the breed that readBreed() has just left in the ZTB10 buffer, as the year letter
        // and the counter are taken from there. It comes before readDescriptions() so that a
        // proposed generation gets its description too.
        if (oldCode_.empty()) proposeCode();
        readDescriptions();
        return Level::Benign;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + cow_.ANIMALCODE.clipped() + ") " + cow_.NAME.clipped());
        drops_.fill(window);
        // A calf that opened with a code starts with the main file fields closed, and ticking the
        // box opens them. A calf without one has the box ticked already by proposeCode(), so its
        // fields start open.
        disableWithContents(window, mainFileGroup_, !oldCode_.empty());
        disableWithContents(window, notificationGroup_, dict::C16().PRINTBIRTHNOTIFICATION == 0);
        window.display();
        return level;
    }

    // Fields with a lookup or a conversion go to their own handlers, and fields without special
    // handling go straight to the base class. For the code and the two check boxes the typed value
    // is first moved into its variable with window.update(), since the tests below read the
    // variable and not the screen.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == indexGroup_) return lookUpIndexGroup();
        if (field == generation_) return lookUpGeneration();
        if (field == birthReliability_ || field == damReliability_) return reliability(field);
        if (field != openMainFile_ && field != calfCode_ && field != notification_)
            return WindowManager::TakeAccepted();
        window.update(field);
        // OK's pass over the fields asks nothing again: the warnings were
        // given when the fields were left, and OK draws its own number.
        if (field == calfCode_) {
            // Leaving the code field checks for duplicates only while an animal is to be created.
            // Otherwise, and during OK's pass, the code merely fills a name that is still empty.
            if (openFile_ && !AcceptingAll()) return duplicateCheck(false);
            nameFromCode();
        } else if (!AcceptingAll() && field == openMainFile_) {
            if (openFile_) return duplicateCheck(true);
            disableWithContents(window, mainFileGroup_);
        } else if (!AcceptingAll()) {
            return notificationAccepted();
        }
        window.display();
        return WindowManager::TakeAccepted();
    }

    Level TakeCompleted() override {
        // The base class may complete the form only after save() has committed. Notify ends the
        // handling here, which leaves the form open with its values.
        if (!save()) return Level::Notify;
        return WindowManager::TakeCompleted();
    }

    Level Kill() override {
        // If the window never opened, cow_ may still be blank and copying it would wipe the
        // caller's buffer. After an opened form the cow is put back whether it ended with OK or
        // with Cancel.
        if (Opened) dict::C10() = cow_;
        return WindowManager::Kill();
    }

    // The animal record OK created, 0 when none.
    std::uint32_t created() const { return created_; }

  private:
    int entry(const char* equate, const char* prompt, classlib::UseBinding use, const char* picture,
              bool upper = false, int parent = 0) {
        // The prompt gets a name of its own, such as "?LOC:NAME:Prompt", and its id is dropped.
        // The id returned is that of the entry, which the handlers compare with window.field().
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt, parent);
        const int id = window.add(ControlType::Entry, equate, {}, parent);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        window[id].upper = upper;
        return id;
    }
    int dropList(const char* equate, const char* prompt, const char* field) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::DropList, equate);
        window.setUse(id, fieldBinding(field));
        return id;
    }
    void description(const char* equate, std::string& text) {
        const int id = window.add(ControlType::String, equate);
        window.setUse(id, classlib::UseBinding::of(text));
    }

    // Leaves the breed in the ZTB10 buffer for the caller. Code that depends on the counter calls
    // this again just before using it, because an earlier read may be of another breed or hold an
    // older count.
    static bool readBreed(const std::string& code) {
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = code;
        return fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
    }

    // A calf without a code: its generation from the breed's rule for its
    // sire and dam, and the code the breed's next number would give it.
    void proposeCode() {
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = calving_.SIRENUMBER;
        fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
        dict::Access::ZTB16A().ClearBuffer();
        dict::B16A().BREEDCODE = cow_.BREEDCODE;
        dict::B16A().BULLGENERATION = dict::C10S().GENERATION;
        dict::B16A().COWGENERATION = cow_.GENERATION;
        // The rule is found by breed, the sire's generation and the cow's generation together.
        // Without a matching rule the generation stays empty and the row keeps the suffix it had.
        if (fetchBy(dict::Access::ZTB16A(), "B16A:KEYBREEDBULLCOWGENERATION")) {
            generationText_ = dict::B16A().CALFGENERATION.clipped();
            dict::C16().CODESUFFIX = dict::B16A().SUFFIXCODE;
        }
        // With year letter "K", counter 41 and suffix "A" the proposal is "K0042A". The counter is
        // only read here; it is raised in drawNumber(), so a form that is cancelled without a
        // number being drawn uses none up.
        dict::C16().CALFCODE = dict::B10().YEARLETTER.clipped() + fourDigits(dict::B10().SEQUENCENUMBER + 1u) +
                               dict::C16().CODESUFFIX.clipped();
        openFile_ = 1;
    }

    void readDescriptions() {
        // Both texts are emptied first, so a blank or unknown code shows no description instead of
        // the one for the previous code. The texts are only set here, and the caller has to call
        // window.display() to show them.
        indexGroupDescription_.clear();
        if (!dict::C16().INDEXGROUP.blank() &&
            fetchCode(dict::Access::ZKS41(), "CS41:INDEXGROUPKEY", "CS41:INDEXGROUP", dict::C16().INDEXGROUP.clipped()))
            indexGroupDescription_ = dict::CS41().DESCRIPTION.clipped();
        generationDescription_.clear();
        if (rt::clip(generationText_).empty()) return;
        dict::Access::ZTB16().ClearBuffer();
        dict::B16().BREEDCODE = breedCode_;
        dict::B16().GENERATION = rt::clip(generationText_);
        if (fetchBy(dict::Access::ZTB16(), "B16:KEYBREEDAPPENDIX"))
            generationDescription_ = dict::B16().DESCRIPTION.clipped();
    }

    // The code to check: the calf's code as it opened, else the one typed.
    Level duplicateCheck(bool fromCheckBox) {
        // For a calf that opened with a code, the old code tells whether it already has an animal
        // record. If "K0042A" is live or departed, ticking the box is refused, even after another
        // code has been typed over it.
        const std::string code = oldCode_.empty() ? dict::C16().CALFCODE.clipped() : oldCode_;
        if (warnDuplicate(code)) {
            if (fromCheckBox) {
                openFile_ = 0;
                disableWithContents(window, mainFileGroup_);
            }
            window.display();
            // This runs for the check box and for the code entry alike, so the cursor goes back to
            // whichever of the two is being handled. After a refused tick the box is cleared
            // first, while a refused code stays as typed.
            window.select(window.field());
            return Level::Notify;
        }
        // Ticking the box sets the name to the code and replaces any name already there. Leaving
        // the code field goes through nameFromCode(), which fills only an empty name.
        if (fromCheckBox) {
            disableWithContents(window, mainFileGroup_, false);
            name_ = dict::C16().CALFCODE.clipped();
        } else {
            nameFromCode();
        }
        window.display();
        return WindowManager::TakeAccepted();
    }
    // Warns when a live or a departed animal holds `code`; true when it did.
    static bool warnDuplicate(const std::string& code) {
        if (code.empty()) return false;
        std::string_view warning;
        // The search uses ZTC10A so that the calving cow in the ZTC10 buffer is not disturbed.
        // Live animals are tried first, so a code held by both a live and a departed animal is
        // reported as active.
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = code;
        if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) {
            warning = inLanguage("That Calf Code is already in use (Active) ...",
                                 "Daardie Kalfkode is alreeds in gebruik (Aktief) ...");
        } else {
            dict::Access::ZTC90().ClearBuffer();
            dict::C90().ANIMALCODE = code;
            if (!fetchBy(dict::Access::ZTC90(), "C90:ANIMALCODEKEY")) return false;
            warning = inLanguage("That Calf Code is already in use (Historical) ...",
                                 "Daardie Kalfkode is alreeds in gebruik (Histories) ...");
        }
        rt::message(warning, inLanguage("Warning! Duplicate", "Pasop! Duplikaat"), rt::Icon::Information);
        return true;
    }
    void nameFromCode() {
        if (rt::clip(name_).empty()) name_ = dict::C16().CALFCODE.clipped();
    }

    // Ticking "Print a Birth Notification?" draws the calf's number when it
    // has none and opens the notification's details; clearing it closes them.
    Level notificationAccepted() {
        if (dict::C16().PRINTBIRTHNOTIFICATION == 0) {
            disableWithContents(window, notificationGroup_);
            window.display();
            return WindowManager::TakeAccepted();
        }
        // A calf that already has a number keeps it, so clearing and ticking the box again uses up
        // no second one. If the draw fails the details still open, the number stays 0 and
        // writeAll() tries to draw it at OK.
        if (dict::C16().SEQUENCENUMBER == 0) drawOnTick();
        disableWithContents(window, notificationGroup_, false);
        window.display();
        // The cursor is placed by hand on the first of the details just opened. Notify is returned
        // without calling the base class, so its normal handling of the accepted field does not
        // follow.
        window.select(yearLetter_);
        return Level::Notify;
    }

    // "j" (Afrikaans for yes) is kept as "Y".
    Level reliability(int field) {
        window.update(field);
        // The reference picks the row's birth or dam field, so one handler serves both entries. A
        // typed "j" becomes "J" and then "Y", and the display below shows the stored letter in
        // place of the typed one.
        auto& value = field == birthReliability_ ? dict::C16().BIRTHWEIGHTRELIABILITY : dict::C16().DAMWEIGHTRELIABILITY;
        std::string text = rt::upper(value.clipped());
        if (text == "J") text = "Y";
        value = text;
        window.display(field);
        return WindowManager::TakeAccepted();
    }

    // A blank code is taken as it is; an unknown one opens its picker, whose
    // choice is taken, while a cancel puts the cursor back.
    Level lookUpIndexGroup() {
        window.update(indexGroup_);
        const std::string typed = dict::C16().INDEXGROUP.clipped();
        if (!typed.empty() && !fetchCode(dict::Access::ZKS41(), "CS41:INDEXGROUPKEY", "CS41:INDEXGROUP", typed)) {
            // The picker hands over its choice in the ZKS41 buffer, which is copied only when a
            // row was really chosen. After a cancel the typed code stays in the entry for the user
            // to correct.
            if (!pick(1)) return refocus(indexGroup_);
            dict::C16().INDEXGROUP = dict::CS41().INDEXGROUP;
        }
        readDescriptions();
        window.display();
        return WindowManager::TakeAccepted();
    }
    Level lookUpGeneration() {
        window.update(generation_);
        const std::string typed = rt::clip(generationText_);
        if (!typed.empty()) {
            dict::Access::ZTB16().ClearBuffer();
            dict::B16().BREEDCODE = breedCode_;
            dict::B16().GENERATION = typed;
            // The key joins breed and generation, so a generation code that exists only for
            // another breed counts as unknown and opens the picker.
            if (!fetchBy(dict::Access::ZTB16(), "B16:KEYBREEDAPPENDIX")) {
                readBreed(breedCode_);  // the picker lists this breed's generations
                if (!pick(2)) return refocus(generation_);
                generationText_ = dict::B16().GENERATION.clipped();
            }
        }
        readDescriptions();
        window.display();
        return WindowManager::TakeAccepted();
    }
    bool pick(int number) {
        // GlobalRequest is shared between windows, so its value is kept and put back around the
        // picker. Without that, this form could go on with the picker's request instead of its
        // own.
        const int request = classlib::GlobalRequest();
        const int response = Run(number, classlib::SelectRecord);
        classlib::GlobalRequest() = request;
        return response == classlib::RequestCompleted;
    }
    Level refocus(int field) {
        // The code that was not accepted is still in its variable, so reading the descriptions
        // again leaves its text empty. The description of an earlier code would otherwise remain
        // beside it.
        readDescriptions();
        window.display();
        window.select(field);
        return Level::Notify;
    }

    // The breed's next number into the calf row: 0 when the breed cannot be
    // read (no number then), -1 after a failed write (the caller rolls back).
    int drawNumber() {
        // The caller must already be in a transaction that includes ZTB10. The breed is read again
        // inside it, so the count raised is the stored one and not the one seen when the form
        // opened.
        if (!readBreed(breedCode_)) return 0;
        ++dict::B10().SEQUENCENUMBER;
        if (dict::Access::ZTB10().TryUpdate() != 0) return -1;
        // Set only after the counter was written. With a stored count of 41, the breed is saved
        // with 42 and the calf gets 42; after a failed write the row keeps the number it had.
        dict::C16().SEQUENCENUMBER = dict::B10().SEQUENCENUMBER;
        return 1;
    }
    // Ticking "Print a Birth Notification?" draws the number at once, in a
    // transaction of its own; it stays drawn whatever the form does next.
    void drawOnTick() {
        dict::FileAccessClass& breeds = dict::Access::ZTB10();
        storage::KeyedFile* const files[] = {breeds.File()};
        int rc = storage::logout(std::chrono::seconds(1), files);
        if (rc == 0) {
            const std::uint16_t before = dict::C16().SEQUENCENUMBER;
            // Only -1 is treated as a failure. With 0 the breed was not found and nothing was
            // written, so the commit closes an empty transaction and the calf stays without a
            // number.
            if (drawNumber() < 0) {
                rc = rolledBack(breeds);
                dict::C16().SEQUENCENUMBER = before;
            } else {
                rc = commitWrites();
                // A failed commit undoes the counter in the file, so the number must leave the row
                // as well. Otherwise writeAll() would take it as drawn and another calf could be
                // given the same one.
                if (rc != 0) dict::C16().SEQUENCENUMBER = before;
            }
        }
        if (rc != 0) shared::transactionError(rc);
    }

    GeneticDam geneticDam(bool tell) {
        // The calving cow is the genetic dam unless the calving came from an embryo transfer, in
        // which case the donor is. save() needs the answer on every OK because renamed() compares
        // dam codes, but `tell` limits the message to an OK that creates an animal.
        if (calving_.CONCEIVEDBY != dict::conceived_by::embryoTransfer) return damFrom(cow_);
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALNUMBER = calving_.DONATORNUMBER;
        if (calving_.DONATORNUMBER != 0 && fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALNUMBERKEY"))
            return damFrom(dict::C10A());
        if (tell)
            rt::message(inLanguage("Unable to find the Donator Cow ...", "Kan nie die Skenker Koei vind nie ..."),
                        inLanguage("Warning!", "Waarskuwing!"), rt::Icon::Information);
        // With no donor found, only the carrier's code and breed are used. Her name, herd, class
        // and parents are left out, so they are not recorded as the calf's descent.
        GeneticDam carrier;
        carrier.code = cow_.ANIMALCODE.clipped();
        carrier.breed = cow_.BREEDCODE.clipped();
        return carrier;
    }

    // The animal that a changed calf code renames: found by the old code
    // with this dam (in the animal file, else among the departures).
    enum class Renamed { None, Animal, Departure };
    // Having the old code is not enough, because that code may belong to an unrelated animal; its
    // dam must also be this calf's dam. A live holder decides the matter alone, and departures are
    // searched only when there is none. `number` has meaning only when the result is not None.
    Renamed renamed(const GeneticDam& dam, std::uint32_t& number) const {
        const std::string code = dict::C16().CALFCODE.clipped();
        if (oldCode_.empty() || oldCode_ == code) return Renamed::None;
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = oldCode_;
        if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) {
            number = dict::C10A().ANIMALNUMBER;
            return dict::C10A().DAMCODE.clipped() == dam.code ? Renamed::Animal : Renamed::None;
        }
        dict::Access::ZTC90().ClearBuffer();
        dict::C90().ANIMALCODE = oldCode_;
        if (!fetchBy(dict::Access::ZTC90(), "C90:ANIMALCODEKEY")) return Renamed::None;
        number = dict::C90().ANIMALNUMBER;
        return dict::C90().DAMCODE.clipped() == dam.code ? Renamed::Departure : Renamed::None;
    }

    // OK: false when nothing was written (said; the form stays open as typed).
    bool save() {
        // Copied because findOriginalRow() loads stored rows into the same ZTC16 buffer.
        // writeAll() starts from this copy, and a failure puts it back on the form.
        const dict::ZTC16Record typed = dict::C16();
        const bool creating = openFile_ != 0;
        // The donor message and the duplicate warning for a rename both come before writeAll()
        // opens its transaction, so no files are held while the user reads them.
        const GeneticDam dam = geneticDam(creating);
        std::uint32_t renamedNumber = 0;
        const Renamed rename = renamed(dam, renamedNumber);
        // A code another animal holds cannot be given to the renamed one.
        if (rename != Renamed::None && heldByAnother(typed.CALFCODE.clipped(), renamedNumber)) {
            warnDuplicate(typed.CALFCODE.clipped());
            window.select(calfCode_);
            return false;
        }
        bool duplicate = false;
        const int rc = writeAll(typed, dam, rename, duplicate);
        if (rc != 0) {
            // created_, oldCode_ and original_ need no repair here, as writeAll() sets them only
            // after its commit. A number drawn in the failed attempt disappears with this copy, so
            // the next OK draws again.
            dict::C16() = typed;
            dict::C10() = cow_;
            if (rc > 0) shared::transactionError(rc);
            window.display();
            return false;
        }
        // A duplicate is not a failure: the calf row has been committed and only the new animal
        // was left out. It is therefore said after the transaction, and the form may still close.
        if (duplicate)
            rt::message(
                inLanguage(
                    "That Calf Code is already recorded in the Main file ...|Cannot create a Main File",
                    rt::fromUtf8("Daardie Kalfkode is alreeds in gebruik op die Hooflêer ...|Kan "
                                 "Nie 'n rekord skep nie")),
                "Warning! Duplicate Records", rt::Icon::Information);
        // The calving cow back in her buffer for the calving form.
        dict::Access::ZTC10().ClearBuffer();
        // The cow is read from the file again instead of being copied from cow_, so that ZTC10 is
        // also positioned on her record. The copy serves only when that read fails.
        dict::C10().ANIMALNUMBER = cow_.ANIMALNUMBER;
        if (dict::Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) {
            rt::message(std::string(inLanguage("Unable to move back to the original cow record ...|Error ",
                                               "Kan nie terug skuif na die oorspronklike koei rekord nie ...|Fout ")) +
                            std::string(storage::errorText(dict::Access::ZTC10().GetError())),
                        creating ? std::string_view{} : std::string_view("Updating Calf Code"));
            dict::C10() = cow_;
        } else {
            // Kill() copies cow_ into the buffer once more, so cow_ has to follow the record just
            // read or Kill() would bring back the older values.
            cow_ = dict::C10();
        }
        return true;
    }
    // The animal being renamed is excluded by its number, so it never blocks its own new code. A
    // live holder settles the answer, and only without one are the departures searched.
    static bool heldByAnother(const std::string& code, std::uint32_t number) {
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = code;
        if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) return dict::C10A().ANIMALNUMBER != number;
        dict::Access::ZTC90().ClearBuffer();
        dict::C90().ANIMALCODE = code;
        return fetchBy(dict::Access::ZTC90(), "C90:ANIMALCODEKEY") && dict::C90().ANIMALNUMBER != number;
    }

    // Every write of OK in one transaction: 0, the error of the write that
    // failed (all undone), or -1 when the failure was said already.
    int writeAll(const dict::ZTC16Record& typed, const GeneticDam& dam, Renamed rename, bool& duplicate) {
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        dict::FileAccessClass& breeds = dict::Access::ZTB10();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        dict::FileAccessClass& departures = dict::Access::ZTC90();
        // Only files in this list belong to the transaction. A write added below to any other file
        // needs that file here too, or a rollback would leave the write standing.
        storage::KeyedFile* const files[] = {calves.File(), breeds.File(), animals.File(), weighings.File(),
                                             departures.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;

        // A calf keeps the number it has; one without gets the breed's next.
        dict::C16() = typed;
        if (typed.SEQUENCENUMBER == 0 && drawNumber() < 0) return rolledBack(breeds);
        // Taken after the draw so that it holds the new number, and before findOriginalRow()
        // overwrites the buffer with stored rows.
        const dict::ZTC16Record row = dict::C16();
        // This search makes the stored row the current one for the update, after which the typed
        // values are laid over it. If another user changed or removed the row since the form
        // opened, nothing matches and all is undone, including a number just drawn.
        if (!findOriginalRow()) {
            storage::rollback();
            return storage::NoRecord;
        }
        dict::C16() = row;
        if (calves.TryUpdate() != 0) return rolledBack(calves);

        std::uint32_t created = 0;
        if (openFile_) {
            // On an error createAnimal() has already rolled back, so its result is passed on as it
            // is. -1 means the user has also been told.
            if (const int rc = createAnimal(row, dam, duplicate, created)) return rc;
        } else if (!row.CALFCODE.blank()) {
            // A row without a code has no animal to look for. Finding none under the code is no
            // error either, since a calf may exist only as a row of its calving.
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = row.CALFCODE;
            if (fetchBy(animals, "C10:ANIMALCODEKEY")) {
                carryOver(row, dict::C10());
                if (animals.TryUpdate() != 0) return rolledBack(animals);
            }
        }

        if (rename == Renamed::Animal) {
            animals.ClearBuffer();
            // renamed() found the animal through ZTC10A and outside the transaction, so it is
            // fetched again here to be current in the file that is updated. If the old code is
            // gone by now, the whole OK is undone.
            dict::C10().ANIMALCODE = oldCode_;
            if (!fetchBy(animals, "C10:ANIMALCODEKEY")) return rolledBack(animals);
            dict::C10().ANIMALCODE = row.CALFCODE;
            // applyCodeSplit() is given only the record, so the new code must be in it before the
            // call. An animal that is not in the herd gets just the new code.
            if (dict::animalState(dict::C10()) == dict::AnimalState::InHerd) dict::applyCodeSplit(dict::C10());
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        } else if (rename == Renamed::Departure) {
            departures.ClearBuffer();
            dict::C90().ANIMALCODE = oldCode_;
            if (!fetchBy(departures, "C90:ANIMALCODEKEY")) return rolledBack(departures);
            dict::C90().ANIMALCODE = row.CALFCODE;
            // A departure keeps a number derived from its code beside the code itself. Both are
            // set together, or the number would still belong to the old code.
            dict::C90().ANIMALCODENUMBER = dict::codeNumberByDigits(row.CALFCODE.clippedView());
            if (departures.TryUpdate() != 0) return rolledBack(departures);
        }
        if (const int rc = commitWrites()) {
            storage::rollback();
            return rc;
        }
        // The form's own state moves on only after the commit. From here the old code and the
        // original row describe what is stored now, so a later search or rename check starts from
        // the saved row.
        created_ = created;
        oldCode_ = row.CALFCODE.clipped();
        original_ = row;
        return 0;
    }

    // The calf row as the form read it, found again by its key and contents
    // (calves of one calving may all still be without a code).
    bool findOriginalRow() {
        // On success the file is left standing on the matching row, which the update in writeAll()
        // relies on. No other ZTC16 read may come between the two.
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        calves.ClearBuffer();
        dict::C16().CALVINGNUMBER = original_.CALVINGNUMBER;
        dict::C16().CALFCODE = original_.CALFCODE;
        if (calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY")) != 0) return false;
        // Twins without codes share calving number and blank code, so the key alone cannot tell
        // them apart; a difference in sex or mass, for example, does. The loop ends at the first
        // row with another calving or code, so other calvings are not searched.
        while (calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == original_.CALVINGNUMBER &&
               dict::C16().CALFCODE.clipped() == original_.CALFCODE.clipped())
            if (std::memcmp(&dict::C16(), &original_, sizeof original_) == 0) return true;
        return false;
    }

    // The calf's own animal record with its birth weighing: 0, or as writeAll.
    int createAnimal(const dict::ZTC16Record& row, const GeneticDam& dam, bool& duplicate, std::uint32_t& created) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // The registration number takes the calving cow's breed, as drawn from.
        readBreed(breedCode_);
        // Copied now because the ZTB10 buffer is read again further down for the genetic dam's
        // breed, which can be another one than the calving cow's.
        const std::string officialBreed = dict::B10().OFFICIALBREEDCODE.clipped();
        // Starts with the mark of the calving cow's herd and is replaced when the genetic dam's
        // herd is found. A donor from another herd thus gives the calf her herd's mark, which also
        // goes into the registration number.
        std::string herdMark = herdMark_;
        dict::Access::ZTH10().ClearBuffer();
        dict::H10().HERDCODE = dam.herd;
        if (!dam.herd.empty() && fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY"))
            herdMark = dict::H10().HERDDESIGNATIONMARK.clipped();

        animals.ClearBuffer();
        dict::C10().ANIMALCODE = row.CALFCODE;
        if (fetchBy(animals, "C10:ANIMALCODEKEY")) {
            duplicate = true;  // that animal keeps its record; it may still get its birth weighing
        } else {
            // The search above left its key in the buffer, so it is cleared again before the new
            // record is built. `calf` refers to that same buffer, which is why the cow's values
            // come from cow_ and the dam's from her copies.
            animals.ClearBuffer();
            dict::ZTC10Record& calf = dict::C10();
            calf.ANIMALCODE = row.CALFCODE;
            dict::applyCodeSplit(calf);
            calf.PREFIX = rt::clip(prefix_);
            calf.NAME = rt::clip(name_);
            calf.HERDCODE = dam.herd;
            calf.BREEDCODE = dam.breed;
            calf.REGCLASS = dam.regClass;
            calf.DATEOFBIRTH = calving_.CALVINGDATE;
            calf.SEX = row.SEX;
            calf.CONCEIVEDBY = calving_.CONCEIVEDBY;
            // After an embryo transfer the dam fields describe the donor, so the cow that calved
            // is kept separately as the carrier. Only the first six characters of her code are
            // used: "AB12345" would be stored as "AB1234".
            if (calving_.CONCEIVEDBY == dict::conceived_by::embryoTransfer)
                calf.CARRIERCOW = cow_.ANIMALCODE.clipped().substr(0, 6);
            calf.SIRENUMBER = calving_.SIRENUMBER;
            calf.DAMCODE = dam.code;
            calf.DAMNAME = dam.name;
            calf.MATERNALSIRECODE = dam.maternalSireCode;
            calf.MATERNALSIRENAME = dam.maternalSireName;
            calf.MATERNALDAMCODE = dam.maternalDamCode;
            calf.MATERNALDAMNAME = dam.maternalDamName;
            calf.BIRTHMASS = row.BIRTHMASS;
            calf.BIRTHDAMMASS = calving_.COWMASS;
            calf.GROUPCODE = original_.GROUPCODE;
            calf.HERDDESIGNATIONMARK = herdMark;
            calf.YEARLETTER = row.YEARLETTER;
            calf.SEQUENCENUMBER = row.SEQUENCENUMBER;
            calf.COLOURCODE = row.COLOURCODE;
            calf.PATTERNCODE = row.PATTERNCODE;
            calf.INDEXGROUP = row.INDEXGROUP;
            calf.CODESUFFIX = row.CODESUFFIX;
            calf.GENERATION = rt::clip(generationText_);
            calf.IDMETHOD = calving_.IDMETHOD;
            calf.TATOOCODE = row.TATOO;
            calf.EYECODES1 = row.LEFTEYECODE;
            calf.EYECODES2 = row.RIGHTEYECODE;
            calf.HORNCODES1 = row.HORNSTATUS;
            calf.PADDOCKCODE = cow_.PADDOCKCODE;
            // Only classes 0, 1 and 2 get a registration number; from 3 up it stays blank. It uses
            // the number in `row`, which writeAll() drew beforehand, and is cut to 15 characters.
            if (calf.REGCLASS < 3)
                calf.REGISTRATIONNUMBER =
                    dict::registrationNumber(officialBreed, calf.SEX, herdMark, row.YEARLETTER.clippedView(),
                                             row.SEQUENCENUMBER, true)
                        .substr(0, 15);
            // The class follows from the sex and the age today, not the age at calving, so a calf
            // entered late gets its present class. A sex outside the range from female to ox gives
            // class 0.
            calf.ANIMALCLASS = calf.SEX >= dict::sex::female && calf.SEX <= dict::sex::ox
                                   ? dict::calfClass(calf.SEX, calf.DATEOFBIRTH, rt::today())
                                   : 0;
            if (animals.TryInsert() != 0) {
                // The error is read before the rollback, which could replace it. The message waits
                // until after the rollback so the files are not held while it is open, and -1
                // stops save() from reporting the failure twice.
                const int code = animals.GetError();
                storage::rollback();
                rt::message(
                    std::string(inLanguage("Error adding calf to Main File ...|Error ",
                                           rt::fromUtf8("Fout met byvoeg van kalf op Hooflêer ...|Fout "))) +
                    std::string(storage::errorText(code)));
                return -1;
            }
            // The animal number is not set anywhere above and is read only once the insert has
            // succeeded. It stays in the caller's local variable until the commit, so an undone
            // animal is not reported by created().
            created = calf.ANIMALNUMBER;
            // The breed's counter is kept ahead of every number given out.
            const dict::ZTC10Record added = calf;
            // With the same year letter, a counter of 41 and a calf numbered 57, the counter goes
            // up to 57; a calf numbered 40 leaves it alone. Reading the breed again picks up a
            // number drawn earlier in this transaction, so the counter is not set back.
            if (readBreed(dam.breed) && added.YEARLETTER.clipped() == dict::B10().YEARLETTER.clipped() &&
                added.SEQUENCENUMBER > dict::B10().SEQUENCENUMBER) {
                dict::B10().SEQUENCENUMBER = added.SEQUENCENUMBER;
                if (dict::Access::ZTB10().TryUpdate() != 0) return rolledBack(dict::Access::ZTB10());
            }
            // birthWeighing() takes its animal from the ZTC10 buffer, so the new record is put
            // there again after the work on the breed.
            dict::C10() = added;
        }
        return birthWeighing(row);
    }

    // The birth weighing of the animal in the ZTC10 buffer, unless it has one.
    int birthWeighing(const dict::ZTC16Record& row) {
        // A mass of 0 means the calf was not weighed, and then no weighing is made.
        if (row.BIRTHMASS == 0) return 0;
        const dict::ZTC10Record calf = dict::C10();
        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        weighings.ClearBuffer();
        dict::M10().ANIMALNUMBER = calf.ANIMALNUMBER;
        dict::M10().RECORDDATE = calf.DATEOFBIRTH;
        // An animal has its birth weighing when one exists for its number on its date of birth.
        // That one is kept unchanged, even if the mass in the calf row is different.
        if (fetchBy(weighings, "M10:ANIMALNUMBERKEY")) return 0;
        weighings.ClearBuffer();
        dict::M10().ANIMALNUMBER = calf.ANIMALNUMBER;
        dict::M10().RECORDDATE = calf.DATEOFBIRTH;
        dict::M10().GROUPCODE = calf.GROUPCODE.clipped().substr(0, 2);
        dict::M10().MASS = row.BIRTHMASS;
        if (weighings.TryInsert() != 0) return rolledBack(weighings);
        // Called after the insert so that the summary can take in the new weighing, and before the
        // commit so that both are undone together if a later write fails.
        shared::FCREPOSTMASS(calf.ANIMALNUMBER);
        return 0;
    }

    // A calf row changed on an animal that has its record: the sex, and each
    // value the row holds.
    static void carryOver(const dict::ZTC16Record& row, dict::ZTC10Record& animal) {
        // Zero or blank in the row means not filled in and does not wipe what the animal has: a
        // birth mass of 38 survives a row with 0 and becomes 40 with a row of 40. The sex is
        // copied without such a test.
        animal.SEX = row.SEX;
        if (row.BIRTHMASS != 0) animal.BIRTHMASS = row.BIRTHMASS;
        if (!row.YEARLETTER.blank()) animal.YEARLETTER = row.YEARLETTER;
        if (row.SEQUENCENUMBER != 0) animal.SEQUENCENUMBER = row.SEQUENCENUMBER;
        if (!row.COLOURCODE.blank()) animal.COLOURCODE = row.COLOURCODE;
        if (!row.PATTERNCODE.blank()) animal.PATTERNCODE = row.PATTERNCODE;
        if (!row.INDEXGROUP.blank()) animal.INDEXGROUP = row.INDEXGROUP;
        if (!row.CODESUFFIX.blank()) animal.CODESUFFIX = row.CODESUFFIX;
    }

    // The three copies outlive the shared buffers. calving_ stays as it was read when the form
    // opened, while save() renews cow_ and original_ so that they match the files after a
    // successful OK.
    dict::ZTC10Record cow_{};
    dict::ZTC15Record calving_{};
    dict::ZTC16Record original_{};
    // An empty oldCode_ means the calf opened without a code. That leads to a proposal, opens the
    // main file fields and rules out a rename; after a commit it holds the saved code.
    std::string oldCode_, breedCode_, herdMark_;
    std::uint8_t openFile_ = 0;
    std::string prefix_, name_, generationText_, indexGroupDescription_, generationDescription_;
    // Set only after a commit and still 0 when the code was found in use, so the caller can take
    // any other value as an animal that really exists.
    std::uint32_t created_ = 0;
    int openMainFile_ = 0, calfCode_ = 0, sex_ = 0, colour_ = 0, pattern_ = 0, rear_ = 0, horn_ = 0, feed_ = 0;
    int leftEye_ = 0, rightEye_ = 0, birthReliability_ = 0, damReliability_ = 0, mainFileGroup_ = 0;
    int indexGroup_ = 0, generation_ = 0, notification_ = 0, notificationGroup_ = 0, yearLetter_ = 0;
    FileDropLists drops_;
};

}  // namespace

// The caller must have the cow, the calving and the calf row in their buffers before calling. The
// result is 0 after a cancel, after an OK that only changed the row, and when the code already had
// an animal record.
std::uint32_t editCalfRecord() {
    classlib::GlobalRequest() = 0;
    EditCalfRecordsWindow window;
    window.Run();
    return window.created();
}

// For callers that have no use for the new animal's number; the form and its writes are the same.
void EditCalfRecords() {
    editCalfRecord();
}

}  // namespace vlk05
