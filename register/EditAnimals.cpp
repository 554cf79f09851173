// EditAnimals: the form of one animal. Its code fields are checked against
// their files with a picker for a code that is not there; the parents' names
// and the maternal grandparents come from the parents' records; OK keeps the
// derived fields (code parts, registration number, notes flag) and, on a
// change, carries the animal into the calving and calf records of its birth
// in the same transaction as the animal's own update.
#include <chrono>
#include <functional>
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
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "register/EditAnimalsLookups.h"
#include "register/EditAnimalsRules.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/Pickers.h"

namespace vlk04 {

// Runs the form for one animal: the free functions derive the code parts and the registration
// number, and the window class binds its controls to the C10 buffer, answers accepted fields and
// saves. TakeAccepted() sends a field to its look-up, which clears another file's buffer, fills in
// a key, fetches the record and copies the result to the form. Those buffers are shared, so values
// must be copied out before the next look-up through the same one. Save() derives the remaining
// fields and, on a change, writes the animal and its birth records in one transaction.
bool codeless(int animalClass) {
    switch (animalClass) {
        case 100:
        case 101:
        case 1000:
        case 1001:
        case 1010:
        case 1011:
            return true;
        default:
            return false;
    }
}

// Sets the text part, the number part and the history code from ANIMALCODE, which is itself left
// unchanged. The class is tested first, so a codeless class empties the parts whatever the
// breeding status is.
void splitCode(dict::ZTC10Record& animal) {
    if (codeless(animal.ANIMALCLASS)) {
        animal.ANIMALCODETEXT = "";
        animal.ANIMALCODENUMBER = 0;
        animal.HISTORYANIMALCODE = "";
        return;
    }
    if (animal.BREEDINGSTATUS == 9) return;  // a departed animal keeps its parts
    // The result is laid out in fixed widths: characters 0 to 13 are the text part and 14 to 27
    // the number part. It must be at least 14 characters long, because substr throws when it
    // starts beyond the end.
    const std::string parts = shared::FCGETCODES(animal.ANIMALCODE.clipped());
    animal.ANIMALCODETEXT = rt::clip(parts.substr(0, 14));
    animal.ANIMALCODENUMBER =
        static_cast<std::uint32_t>(rt::takenAsNumber<long>(rt::trim(parts.substr(14, 14))));
    animal.HISTORYANIMALCODE = animal.ANIMALCODE.clipped();
}

// Brings the breed code to exactly 3 characters and the mark to exactly 4 before the number is put
// together, and cuts the result to at most 15. A breed code "AB" becomes "AB" and one space, a
// mark "X1" becomes "X1" and two spaces, and an empty breed code becomes three spaces.
std::string formRegistrationNumber(std::string_view officialBreedCode, int sex, std::string_view mark,
                                   std::string_view yearLetter, int sequence) {
    // The form keeps the breed code and the designation mark at their full widths.
    std::string padded(officialBreedCode.substr(0, 3));
    padded.resize(3, ' ');
    std::string designation(mark.substr(0, 4));
    designation.resize(4, ' ');
    // Sex and sequence are narrowed to 16 bits here, so both must lie between 0 and 65535 to
    // arrive unchanged.
    return dict::registrationNumber(padded, static_cast<std::uint16_t>(sex), designation, yearLetter,
                                    static_cast<std::uint16_t>(sequence), false)
        .substr(0, 15);
}

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

using animalform::CodeCheck;
using animalform::codeChecks;
using animalform::numberedPickers;

// Positions 0 and 1 are the eyes and 2 is the horn status. The same index is used for eyes_,
// eyeButtons_ and eyeText_, and the test eye == 2 elsewhere relies on it.
constexpr const char* kEyeFields[3] = {"C10:EYECODES1", "C10:EYECODES2", "C10:HORNCODES1"};

// Files the form opens besides the animal's own.
constexpr int kOpened[] = {
    dict::file::ZTC10S, dict::file::ZTC10MD, dict::file::ZTC10A, dict::file::ZTC15, dict::file::ZTC16,
    dict::file::ZTC13,  dict::file::ZTH10,   dict::file::ZTB10,  dict::file::ZTB15, dict::file::ZKS03,
    dict::file::ZKS02,  dict::file::ZKS05,   dict::file::ZKS70,  dict::file::ZTG10, dict::file::ZTP60,
    dict::file::ZTB16,  dict::file::ZKS21,   dict::file::ZTB17,  dict::file::ZTC20, dict::file::ZTC50,
    dict::file::ZTC51,  dict::file::ZKS41,   dict::file::ZTG11,  dict::file::ZTU10, dict::file::ZTU10A,
    dict::file::ZTE20,  dict::file::ZKS17,   dict::file::ZTF055,
};

// Holds the form's other files open for as long as the object lives. It is the first base of the
// window, so the files open before the other bases are built and close after those are gone.
struct OpenFiles {
    OpenFiles() {
        for (int file : kOpened) dict::relate(file).Open();
    }
    ~OpenFiles() {
        for (int file : kOpened) dict::relate(file).Close();
    }
};

// The order of the bases matters: FormManager is given *formView_ in its constructor, so
// CodeFormFile has to be built before it. Bases are built in the order written here and not in
// that of the initialiser list.
class EditAnimalsWindow : private OpenFiles, private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    // Adds the controls tab by tab and keeps the ids of those that are handled later. Other code
    // finds a control by its equate, a question mark and the field's name, so changing a field
    // name here also affects window.find() and the tables in animalform.
    EditAnimalsWindow()
        : CodeFormFile(dict::file::ZTC10), FormManager("EditAnimals", "Update Animal File", *formView_) {
        StyleKind = 2;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        SheetControl = sheet_;
        const int general = tab("&General");
        code_ = entry(general, "C10:ANIMALCODE", "Animal Code", "@s14", true);
        window[code_].required = true;
        entry(general, "C10:CODESUFFIX", "Suffix", "@s1", true);
        entry(general, "C10:HERDCODE", "Herd Code", "@s2", true);
        entry(general, "C10:BREEDCODE", "Breed Code", "@s3", true);
        entry(general, "C10:BREEDTYPE", "Breed Type", "@s3", true);
        entry(general, "C10:PREFIX", "Prefix", "@s25");
        entry(general, "C10:NAME", "Name", "@s25");
        entry(general, "C10:DATEOFBIRTH", "Date of Birth", "@d17");
        sex_ = entry(general, "C10:SEX", "Sex", "@n1b");
        window[sex_].required = true;
        entry(general, "C10:CONCEIVEDBY", "Conceived By", "@n1b");
        regClass_ = entry(general, "C10:REGCLASS", "Registration Class", "@n1b");
        window[regClass_].tip = "The class of animal (1=SP 2=Appendix 3=Grade)";
        class_ = entry(general, "C10:ANIMALCLASS", "Animal Class", "@n4b");
        window[class_].required = true;
        entry(general, "C10:GROUPCODE", "Birth Group", "@s3", true);
        paddock_ = entry(general, "C10:PADDOCKCODE", "Paddock", "@s5", true);
        photo_ = window.add(ControlType::Image, "?Photo", {}, general);

        const int registration = tab("&Registration Data");
        registrationNumber_ =
            entry(registration, "C10:REGISTRATIONNUMBER", "Registration Number", "@s15", true);
        entry(registration, "C10:BLOODTYPINGNUMBER", "Blood Typing Number", "@s15", true);
        entry(registration, "C10:HERDDESIGNATIONMARK", "Herd Designation Mark", "@s4", true);
        entry(registration, "C10:TATOOCODE", "Tatoo", "@s10", true);
        yearLetter_ = entry(registration, "C10:YEARLETTER", "Year Letter", "@s4", true);
        sequence_ = entry(registration, "C10:SEQUENCENUMBER", "Sequence Number", "@n04b");
        generation_ = entry(registration, "C10:GENERATION", "Generation", "@s2", true);
        generationButton_ = lookupButton(registration, "?LookupGeneration");
        window[generationButton_].icon = "Find.ico";
        idMethod_ = entry(registration, "C10:IDMETHOD", "ID Method", "@s2", true);
        calfBook_ = entry(registration, "C10:CALFBOOKNUMBER", "Calfbook Number", "@s12", true);
        inspected_ = check(registration, "C10:WASINSPECTED", "Was Inspected");
        inspectedDate_ = entry(registration, "C10:INSPECTEDDATE", "Inspected Date", "@d17");
        inspectedBy_ = entry(registration, "C10:INSPECTEDBY", "Inspected By", "@s25");
        passed_ = check(registration, "C10:PASSEDINSPECTION", "Passed Inspection");
        rejection_ = entry(registration, "C10:REJECTIONCODE", "Inspection Remarks", "@s5", true);
        rejectionButton_ = lookupButton(registration, "?LookupRemarks");
        entry(registration, "C10:DAMLINEMARK", "Dam Line Mark", "@s20", true);
        entry(registration, "C10:BOLUSNUMBER", "Electronic Number", "@s20", true);
        mrid_ = entry(registration, "C10:MRIDNUMBER", "Perform Test ID Number", "@s12", true);

        const int parents = tab("&Parents + Markings");
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "Sire Code", parents);
        sireCode_ = window.add(ControlType::Entry, "?LOC:SIRECODE", {}, parents);
        // The sire is bound to a string of the window because the animal's record keeps only the
        // sire's number. Init() turns the number into this text, and takeSire() turns a found code
        // back into the number.
        window.setUse(sireCode_, classlib::UseBinding::of(sireCodeText_));
        window[sireCode_].picture = "@s14";
        window[sireCode_].upper = true;
        sireButton_ = window.add(ControlType::Button, "?LookupSire", "...", parents);
        const int sireName = window.add(ControlType::String, "?LOC:SIRENAME", {}, parents);
        window.setUse(sireName, classlib::UseBinding::of(sireName_));
        damCode_ = entry(parents, "C10:DAMCODE", "Dam Code", "@s14", true);
        damButton_ = window.add(ControlType::Button, "?LookupDam", "...", parents);
        damName_ = entry(parents, "C10:DAMNAME", "Dam Name", "@s50");
        entry(parents, "C10:CARRIERCOW", "Carrier Cow", "@s14", true);
        maternalSire_ = entry(parents, "C10:MATERNALSIRECODE", "Maternal Sire Code", "@s14", true);
        entry(parents, "C10:MATERNALSIRENAME", "Maternal Sire Name", "@s50");
        maternalDam_ = entry(parents, "C10:MATERNALDAMCODE", "Maternal Dam Code", "@s14", true);
        entry(parents, "C10:MATERNALDAMNAME", "Maternal Dam Name", "@s50");
        colour_ = entry(parents, "C10:COLOURCODE", "Colour Code", "@s3", true);
        colourButton_ = lookupButton(parents, "?LookupColour");
        pattern_ = entry(parents, "C10:PATTERNCODE", "Pattern Code", "@s2", true);
        patternButton_ = lookupButton(parents, "?LookupPattern");
        for (int eye = 0; eye < 3; ++eye) {
            static const char* const fields[3] = {"C10:EYECODES1", "C10:EYECODES2", "C10:HORNCODES1"};
            static const char* const prompts[3] = {"Left Eye", "Right Eye", "Horn Status"};
            static const char* const buttons[3] = {"?LookupLeftEye", "?LookupRightEye", "?LookupHorn"};
            static const char* const shown[3] = {"?LOC:LEFTEYE", "?LOC:RIGHTEYE", "?LOC:HORNSTATUS1"};
            // The control ids go into the array under the same index as kEyeFields, so the local
            // lists above must stay in that order too.
            eyes_[eye] = entry(parents, fields[eye], prompts[eye], "@s3", true);
            eyeButtons_[eye] = lookupButton(parents, buttons[eye]);
            const int description = window.add(ControlType::String, shown[eye], {}, parents);
            window.setUse(description, classlib::UseBinding::of(eyeText_[eye]));
        }
        indexGroup_ = entry(parents, "C10:INDEXGROUP", "Index Group", "@s2", true);
        indexGroupButton_ = lookupButton(parents, "?LookupIndexGroup");
        breedingGroup_ = entry(parents, "C10:BREEDINGGROUP", "Breeding Group", "@s4", true);
        breedingGroupButton_ = lookupButton(parents, "?LookupBreedingGroup");
        mark1_ = entry(parents, "C10:USERMARKCODE1", "User Mark 1", "@s2", true);
        mark1Button_ = lookupButton(parents, "?LookupUserMark1");
        mark2_ = entry(parents, "C10:USERMARKCODE2", "User Mark 2", "@s2", true);
        mark2Button_ = lookupButton(parents, "?LookupUserMark2");

        cowsTab_ = tab("Cows + &Heifers");
        for (auto [field, prompt, picture] :
             {std::tuple{"C10:EXPECTEDCALVINGDATE", "Expected Calving Date", "@d17"},
              std::tuple{"C10:EXPECTEDICP", "Expected ICP", "@n4"}})
            window.disable(entry(cowsTab_, field, prompt, picture));
        window.add(ControlType::Prompt, "?LOC:BREDSIRECODE:Prompt", "Last Bred Sire Code", cowsTab_);
        const int bredSire = window.add(ControlType::Entry, "?LOC:BREDSIRECODE", {}, cowsTab_);
        // This text is filled once in Init() from LASTBREDSIRENUMBER and its control is disabled,
        // so it is only shown.
        window.setUse(bredSire, classlib::UseBinding::of(bredSireCode_));
        window[bredSire].picture = "@s14";
        window.disable(bredSire);
        for (auto [field, prompt, picture] :
             {std::tuple{"C10:LASTBREDNUMBER", "Last Bred Number", "@n2"},
              std::tuple{"C10:LASTBREDDATE", "Last Bred Date", "@d17"},
              std::tuple{"C10:LASTBREDOUTDATE", "Last Bred Out Date", "@d17"}})
            window.disable(entry(cowsTab_, field, prompt, picture));
        // The entries above this one on the tab are disabled, so this is the first that can take
        // the cursor; afterMarks() sends it here for sex 1.
        firstCowField_ = entry(cowsTab_, "C10:LASTCALVINGDATE", "Last Calving Date", "@d17");
        entry(cowsTab_, "C10:LACTATIONNUMBER", "Calving Number", "@n2");

        bullsTab_ = tab("&Bulls");
        multiSire_ = check(bullsTab_, "C10:MULTISIREBULL", "This is Multi Sire record");
        country_ = entry(bullsTab_, "C10:COUNTRYCODE", "Country of Origin", "@s3", true);
        semen_ = entry(bullsTab_, "C10:SEMENCODE", "Semen Code", "@s12", true);
        canister_ = entry(bullsTab_, "C10:CANISTERCODE", "Canister Code", "@s6", true);
        stock_ = entry(bullsTab_, "C10:SEMENSTOCK", "Semen Stock", "@n10.1");

        const int notes = tab("&Notes");
        notesList_ = window.add(ControlType::List, "?NotesList", {}, notes);
        window.setFormat(notesList_, "48R(2)|M~Date~C(0)@d17@400L(2)|M~Note~@s128@");
        notesInsert_ = window.add(ControlType::Button, "?NotesInsert", "&Insert", notes);
        notesChange_ = window.add(ControlType::Button, "?NotesChange", "&Edit", notes);
        notesDelete_ = window.add(ControlType::Button, "?NotesDelete", "&Delete", notes);

        // Fields whose handling runs when the cursor leaves them, changed or not.
        for (const char* field : {"C10:HERDCODE", "C10:BREEDCODE", "C10:SEX", "C10:CONCEIVEDBY",
                                  "C10:REGCLASS", "C10:ANIMALCLASS", "C10:GROUPCODE", "C10:PADDOCKCODE",
                                  "C10:IDMETHOD", "C10:WASINSPECTED", "C10:MRIDNUMBER", "C10:DAMCODE",
                                  "C10:MATERNALDAMNAME", "C10:USERMARKCODE2", "C10:MULTISIREBULL"})
            window[window.find(std::string("?") + field)].acceptWhenLeft = true;

        // The descriptions beside the codes, each on its code's tab.
        for (const animalform::Description& d : animalform::descriptions()) {
            // A description may belong to a key of several fields; the last of them is the code it
            // stands beside. That control must already have been added, which is why this loop
            // comes after all the tabs.
            const int code = window.find(std::string("?") + d.keyFields.back().second);
            const int shown =
                window.add(ControlType::String, std::string("?") + d.description, {}, window[code].parent);
            window.setUse(shown, fieldBinding(d.description));
            window.placeBeside(shown, code);
        }

        ok_ = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok_);
        SetCancelControl(cancel);
        // The pickers are registered in table order, and checkCode() runs one by the same number,
        // counting from 1. The two tables therefore have to stay in step.
        for (const auto& picker : numberedPickers()) AddUpdateProcedure(picker);
        // checked_[i] is the control for codeChecks()[i], so a field at index 0 is handled as
        // check number 1.
        for (const CodeCheck& c : codeChecks()) checked_.push_back(window.find(std::string("?") + c.field));
    }

    // The notes tab's list over the animal's notes, edited in place; each
    // row is written as it is saved, whatever becomes of the form.
    void OpenFiles() override {
        notesView_ = viewOver(dict::file::ZTC13, {"C13:NOTEDATE", "C13:REMARKS", "C13:ANIMALNUMBER"});
        notes_ = std::make_unique<classlib::BrowseList>(*this, notesList_, *notesView_);
        setUpNotesList(*notes_, notesInsert_, notesChange_, notesDelete_);
    }
    void CloseFiles() override {
        // The list reads the view, so it is released first.
        notes_.reset();
        notesView_.reset();
    }
    // The record is primed (a new animal has its number) before the notes are listed.
    Level PrimeUpdate() override {
        const Level level = FormManager::PrimeUpdate();
        notesView_->setRange({std::to_string(dict::C10().ANIMALNUMBER)});
        return level;
    }

    Level Init() override {
        const Level level = FormManager::Init();
        // When the form did not open there is no record to show, and nothing below may run.
        if (!Opened) return level;
        dict::ZTC10Record& animal = dict::C10();
        window.setTitle(window.title() + " - " + animal.ANIMALCODE.clipped());
        // A number of 0 stands for no sire, so the look-up is skipped and the text stays empty.
        // This sire and the animal's own are both fetched through the C10S buffer, so the code is
        // copied out before the second look-up clears it.
        if (animal.LASTBREDSIRENUMBER != 0) {
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = animal.LASTBREDSIRENUMBER;
            if (fetchBy(dict::file::ZTC10S, "ANIMALNUMBERKEY"))
                bredSireCode_ = dict::C10S().ANIMALCODE.clipped();
        }
        if (animal.SIRENUMBER != 0) {
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = animal.SIRENUMBER;
            if (fetchBy(dict::file::ZTC10S, "ANIMALNUMBERKEY")) {
                sireCodeText_ = dict::C10S().ANIMALCODE.clipped();
                sireName_ = dict::C10S().NAME.clipped();
            }
        }
        // The code as it was before any typing. carryIntoBirthRecords() needs it, because the calf
        // record is still stored under the old code when a changed animal is saved.
        openingCode_ = animal.ANIMALCODE.clipped();
        // Only an existing animal has a sex to go by when the form opens. For a new one both sex
        // tabs stay until check number 4 passes and afterCheck() chooses between them.
        if (Request == classlib::ChangeRecord) {
            showSexTabs();
            if (animal.BREEDINGSTATUS == 9) {
                // A disabled field cannot be filled in, so a departed animal with a blank class
                // must not be held up by a class that is still required.
                window[class_].required = false;
                window.disable(class_);
            }
        }
        setRegistrationFields();
        showPhoto();
        // Only the horn text is read as the form opens; an eye's text is read when the cursor
        // enters its field, or when its code is accepted.
        if (!animal.HORNCODES1.clipped().empty()) readEyeText(2);
        animalform::readDescriptions();
        window.display();
        return level;
    }

    // Entering an eye or horn field with a code in it shows its description anew.
    Level TakeSelected() override {
        const int field = window.field();
        for (int eye = 0; eye < 3; ++eye)
            if (field == eyes_[eye] && !fieldText(kEyeFields[eye]).empty()) {
                readEyeText(eye);
                window.display();
            }
        return FormManager::TakeSelected();
    }

    // Works in two stages. The sire field and the look-up buttons are answered at once and return
    // without the base; for other fields the base takes the event first, the typed values are
    // moved into the record, and then the field's own handler runs. A new field normally belongs
    // in the second stage, where its value can already be read from C10.
    Level TakeAccepted() override {
        // The id is kept because handlers further down move the cursor and open other windows.
        const int field = window.field();
        // Look-ups handled before the form's own handling.
        if (field == sireCode_) return sireCode();
        if (field == sireButton_) return sireButton();
        if (field == damButton_) return damButton();
        if (field == generationButton_ || field == rejectionButton_)
            return breedCodeButton(field == generationButton_ ? 10 : 12);
        for (auto [button, control] :
             {std::pair{colourButton_, colour_}, std::pair{patternButton_, pattern_},
              std::pair{indexGroupButton_, indexGroup_}, std::pair{breedingGroupButton_, breedingGroup_}})
            if (field == button) return markCode(mark(control), true);
        if (field == mark1Button_ || field == mark2Button_) return userMarkButton(field == mark2Button_);
        for (int eye = 0; eye < 3; ++eye)
            if (field == eyeButtons_[eye]) return eyeButton(eye);
        const Level level = FormManager::TakeAccepted();
        // The handlers below read the C10 record and not the screen, so the typed values have to
        // be in it before they run.
        window.update();
        for (int eye = 0; eye < 3; ++eye)
            if (field == eyes_[eye]) {
                readEyeText(eye);
                refresh();
                return level;
            }
        // The index becomes the number that checkCode(), afterCheck() and the pickers share: index
        // 3 is check number 4.
        for (std::size_t i = 0; i < checked_.size(); ++i)
            if (field == checked_[i]) return checkCode(static_cast<int>(i) + 1);
        if (field == damCode_) return damCode();
        if (field == maternalSire_) return maternalCode(dict::file::ZTC10S, "C10S", "C10:MATERNALSIRENAME");
        if (field == maternalDam_) return maternalCode(dict::file::ZTC10MD, "C10MD", "C10:MATERNALDAMNAME");
        for (int control : {colour_, pattern_, indexGroup_, breedingGroup_})
            if (field == control) return markCode(mark(control), false);
        if (field == mark1_ || field == mark2_) return userMark(field == mark2_);
        if (field == inspected_) {
            // Without an inspection there can be no result, so the passed flag and the remark are
            // cleared. The date and the inspector are kept and only disabled by
            // setRegistrationFields().
            if (dict::C10().WASINSPECTED == 0) {
                dict::C10().PASSEDINSPECTION = 0;
                dict::C10().REJECTIONCODE = "";
            }
            setRegistrationFields();
            refresh();
            if (dict::C10().WASINSPECTED) moveTo(inspectedDate_);
            return level;
        }
        if (field == mrid_) {
            const std::string mrid = dict::C10().MRIDNUMBER.clipped();
            // A blank number is accepted, and otherwise the length must be exactly 10, so 9 or 11
            // characters bring the warning. The characters themselves are not checked.
            if (!mrid.empty() && mrid.size() != 10) {
                const bool afrikaans = shared::GLO().LANGUAGENO == 2;
                rt::message(
                    afrikaans ? "Rekenaarnommer is nie 10 lank !!" : "Computer number is not 10 diggest !!",
                    afrikaans ? "Waarskuwing" : "Warning", rt::Icon::Exclamation);
                // The cursor is set directly and not through moveTo(), so that it goes back to the
                // faulty field even during OK's pass over the fields.
                window.select(mrid_);
                return Level::Notify;
            }
            moveTo(sireCode_);
            return level;
        }
        if (field == multiSire_) {
            const bool multi = dict::C10().MULTISIREBULL != 0;
            // Ticking the box empties the semen fields and the country, and unticking only enables
            // them again: the emptied values do not come back.
            if (multi) {
                dict::C10().SEMENCODE = "";
                dict::C10().CANISTERCODE = "";
                dict::C10().SEMENSTOCK = 0;
                dict::C10().COUNTRYCODE = "";
            }
            for (int id : {country_, semen_, stock_, canister_}) window.disable(id, multi);
            refresh();
            return level;
        }
        return level;
    }

    // Derives the fields first and writes last, since the base Save() stores whatever the C10
    // buffer holds at that moment. A false result keeps the form open.
    bool Save() override {
        dict::ZTC10Record& animal = dict::C10();
        // An animal without a code is not saved; the cursor goes to the code and no derived field
        // has been touched yet.
        if (animal.ANIMALCODE.clipped().empty()) {
            window.select(code_);
            return false;
        }
        splitCode(animal);
        // A number is formed only for registration classes 1 and 2 and only when there is none
        // yet, so one that was typed or saved earlier is not replaced.
        if (animal.REGISTRATIONNUMBER.clipped().empty() && (animal.REGCLASS == 1 || animal.REGCLASS == 2)) {
            dict::Access::ZTB10().ClearBuffer();
            dict::B10().BREEDCODE = animal.BREEDCODE.clipped();
            // A breed that is not in the file gives an empty official code, and the number is then
            // formed with three spaces in its place.
            const std::string official =
                fetchBy(dict::file::ZTB10, "BREEDCODEKEY") ? dict::B10().OFFICIALBREEDCODE.clipped() : "";
            animal.REGISTRATIONNUMBER =
                formRegistrationNumber(official, animal.SEX, std::string(animal.HERDDESIGNATIONMARK.view()),
                                       animal.YEARLETTER.clipped(), animal.SEQUENCENUMBER);
        }
        // The flag is worked out from the notes file at each save, because notes are written on
        // their own while the form is open.
        animal.ISNOTES = animalHasNotes(animal.ANIMALNUMBER) ? "1" : "";
        // A new animal is written by the base alone: the birth records are carried, and the
        // transaction opened, only for a change.
        if (Request != classlib::ChangeRecord) return FormManager::Save();

        // The birth's calving and calf go with the animal's update, or not at all.
        storage::KeyedFile* const files[] = {dict::access(dict::file::ZTC15).File(),
                                             dict::access(dict::file::ZTC16).File(),
                                             dict::access(dict::file::ZTC10).File()};
        // When the transaction cannot be started nothing has been written, so there is nothing to
        // roll back.
        if (int rc = storage::logout(std::chrono::seconds(1), files)) {
            rt::message("Transaction Error - " + std::string(storage::errorText(rc)));
            return false;
        }
        // The birth records are written before the animal. A false result means that an update
        // failed; when there is simply nothing to carry the result is true and the save goes on.
        if (!carryIntoBirthRecords(animal)) {
            storage::rollback();
            return false;
        }
        // If the animal's own update fails, the rollback also undoes the calving and calf updates
        // made just before.
        if (!FormManager::Save()) {
            storage::rollback();
            return false;
        }
        // A commit that fails is undone as a whole: the form stays open with what was typed.
        if (int rc = storage::commit()) {
            rt::message("Transaction Error - " + std::string(storage::errorText(rc)));
            return false;
        }
        return true;
    }

  private:
    // Numbers the tabs in the order they are added, so "General" is ?Tab:1 and "Notes" is ?Tab:6.
    // A tab put in between changes the equates of those after it.
    int tab(const char* caption) {
        ++tabs_;
        return window.add(ControlType::Tab, "?Tab:" + std::to_string(tabs_), caption, sheet_);
    }
    // Adds a prompt and an entry bound to the record field and gives the entry's id. The equate is
    // the field's name after a question mark; markCode() cuts off that mark to get the field name
    // back, so the form of the equate is relied on.
    int entry(int parent, const char* field, const char* prompt, const char* picture, bool upper = false) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt, parent);
        const int id = window.add(ControlType::Entry, std::string("?") + field, {}, parent);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        AddHistoryField(id);
        return id;
    }
    // Unlike entry(), this adds no separate prompt, because the check box carries its own caption.
    int check(int parent, const char* field, const char* caption) {
        const int id = window.add(ControlType::Check, std::string("?") + field, caption, parent);
        window.setUse(id, fieldBinding(field));
        AddHistoryField(id);
        return id;
    }

    int lookupButton(int parent, const char* equate) {
        return window.add(ControlType::Button, equate, "...", parent);
    }

    // The descriptions follow the codes on the form, except in OK's pass over every field.
    void refresh() {
        if (!AcceptingAll()) animalform::readDescriptions();
        window.display();
    }

    // The description of an eye code (ZTE20) or of the horn status (ZKS17,
    // by the code's first character); blank when it is not there.
    void readEyeText(int eye) {
        const std::string code = fieldText(kEyeFields[eye]);
        const bool horn = eye == 2;
        const int file = horn ? dict::file::ZKS17 : dict::file::ZTE20;
        dict::access(file).ClearBuffer();
        // A horn code is cut to its first character for the look-up, so "ABC" is looked up as "A",
        // while an eye code is used whole.
        setFieldText(horn ? "CS17:CODE" : "E20:EYECODE", horn ? code.substr(0, 1) : code);
        // An empty code is not looked up at all, so a record with a blank key cannot supply a
        // text.
        eyeText_[eye] = !code.empty() && fetchBy(file, horn ? "HORNSTATUSKEY" : "EYECODEKEY")
                            ? fieldText(horn ? "CS17:DESCRIPTION" : "E20:EYEDESCRIPTION")
                            : "";
    }

    // The eye and horn buttons: the code and its description from the picker's choice.
    Level eyeButton(int eye) {
        const bool horn = eye == 2;
        // A cancelled picker leaves both the code and its description as they were.
        if (!lookUpWith(Request, horn ? vlk02::SelectHornStatus : vlk02::EyeCodes)) return Level::Benign;
        setFieldText(kEyeFields[eye], fieldText(horn ? "CS17:CODE" : "E20:EYECODE"));
        eyeText_[eye] = fieldText(horn ? "CS17:DESCRIPTION" : "E20:EYEDESCRIPTION");
        refresh();
        // The cursor goes from the left eye to the right, from the right eye to the horn status at
        // index 2, and from there to the index group. The horn is treated apart, so eye + 1 stays
        // within the array.
        moveTo(horn ? indexGroup_ : eyes_[eye + 1]);
        return Level::Benign;
    }

    // The generation's and the remark's buttons: their pickers (10 and 12)
    // on the current breed and code; a choice is copied back.
    Level breedCodeButton(int number) {
        // Numbers count from 1 and the table from 0, so button number 10 uses entry 9 and number
        // 12 uses entry 11.
        const animalform::CodeCheck& c = codeChecks()[static_cast<std::size_t>(number - 1)];
        dict::access(c.file).ClearBuffer();
        // The pairs run in opposite directions: keyFields names the code file's field first and
        // the form's second, while copyBack names the form's field first. Mixing them up would
        // copy the wrong way.
        for (const auto& [codeField, formField] : c.keyFields) setFieldText(codeField, fieldText(formField));
        if (lookUpWith(Request, numberedPickers()[static_cast<std::size_t>(number - 1)]))
            for (const auto& [formField, codeField] : c.copyBack)
                setFieldText(formField, fieldText(codeField));
        // The descriptions are read again even after a cancelled picker, because the code file's
        // buffer was cleared and filled above.
        refresh();
        return Level::Benign;
    }

    // The user marks' buttons: the mark chosen, the fatal mark in step.
    Level userMarkButton(bool second) {
        if (lookUpWith(Request, UserMarks)) {
            (second ? dict::C10().USERMARKCODE2 : dict::C10().USERMARKCODE1) = dict::U10().USERMARK.clipped();
            // The picker leaves its choice in U10 whichever mark was asked for, so the
            // descriptions are read anew before the fatal flags are taken from U10 and U10A.
            animalform::readDescriptions();
            dict::C10().FATALMARK = (dict::U10().THISISFATAL || dict::U10A().THISISFATAL) ? 1 : 0;
            moveTo(second ? afterMarks() : mark2_);
        }
        refresh();
        return Level::Benign;
    }
    // Gives the field that follows the two user marks: the calving date for sex 1, the multi-sire
    // box for sex 2, and OK for anything else. This agrees with showSexTabs(), so the cursor is
    // not sent to a hidden tab.
    int afterMarks() const {
        const int sex = dict::C10().SEX;
        return sex == 1 ? firstCowField_ : sex == 2 ? multiSire_ : ok_;
    }

    // The animal's active photo, scaled into the preview; hidden when there is none.
    void showPhoto() {
        dict::FileAccessClass& photos = dict::access(dict::file::ZTF055);
        const std::uint32_t number = dict::C10().ANIMALNUMBER;
        photos.ClearBuffer();
        dict::F55().ANIMALNUMBER = number;
        bool shown = false;
        // Walks through the animal's photos in key order and stops at the first active one, or
        // when another animal's number comes up. An animal number of 0 is not looked up.
        if (number != 0 && photos.SetOrderFromBuffer(keyIndex(photos.Declaration(), "ANIMALNUMBERKEY")) == 0)
            while (photos.TryNext() == 0 && dict::F55().ANIMALNUMBER == number)
                if (dict::F55().ACTIVEPHOTO) {
                    shown = window.setImage(photo_, dict::F55().FILENAAM.clipped());
                    // The search ends here even when the picture could not be set; shown is then
                    // false and the control is hidden, and no further photo is tried.
                    break;
                }
        if (shown) {
            // The image's own width and height are known only after setImage() has succeeded, so
            // the size is worked out here and not when the control is added.
            const PreviewSize size =
                previewSize(window[photo_].imageWidth, window[photo_].imageHeight, 152, 146, 135);
            window[photo_].width = size.width;
            window[photo_].height = size.height;
        }
        window.hide(photo_, !shown || window[photo_].imageWidth == 0);
    }

    // A cursor move after a field's handling; none during OK's pass over every field.
    void moveTo(int control) {
        // Handlers use this for the step to the next field, but call window.select() themselves to
        // return to a field that was refused, as that must also work during OK's pass.
        if (!AcceptingAll()) window.select(control);
    }

    // Sex 1 shows the cows' tab and sex 2 the bulls' tab; with any other value, such as 0 for a
    // blank sex, both are hidden.
    void showSexTabs() {
        const int sex = dict::C10().SEX;
        window.hide(cowsTab_, sex != 1);
        window.hide(bullsTab_, sex != 2);
    }

    // Enables the registration fields for classes 1 and 2 only. It has to be called again after
    // the class or the inspected box changes, as Init(), TakeAccepted() and afterCheck() do.
    void setRegistrationFields() {
        const bool registered = dict::C10().REGCLASS == 1 || dict::C10().REGCLASS == 2;
        for (int id : {registrationNumber_, yearLetter_, inspected_, sequence_, generation_,
                       generationButton_, calfBook_, idMethod_})
            window.disable(id, !registered);
        // Both conditions are needed, so an inspected animal whose class is changed to 3 has its
        // inspection fields disabled as well; their values are kept.
        const bool inspected = registered && dict::C10().WASINSPECTED != 0;
        for (int id : {inspectedDate_, inspectedBy_, passed_, rejection_, rejectionButton_})
            window.disable(id, !inspected);
    }

    // Checks one code against its file and opens the picker when it is not there. Passing leaves
    // the code's record in its buffer for afterCheck() to read; cancelling the picker puts the
    // cursor back on the field and gives Notify.
    Level checkCode(int number) {
        const CodeCheck& c = codeChecks()[static_cast<std::size_t>(number - 1)];
        const int control = checked_[static_cast<std::size_t>(number - 1)];
        const std::string value = fieldText(c.field);
        // A numeric field that was left empty reads as "0", so both forms count as blank.
        const bool blank = value.empty() || value == "0";
        // A blank optional field passes without a look-up. A blank required one goes on to the
        // fetch and, if that finds nothing, to the picker.
        bool found = blank && !window[control].required;
        if (!found) {
            dict::access(c.file).ClearBuffer();
            // The key may have several parts, so each is taken from its field on the form and not
            // only from the one being checked.
            for (const auto& [codeField, formField] : c.keyFields)
                setFieldText(codeField, fieldText(formField));
            found = fetchBy(c.file, c.key);
        }
        if (!found) {
            if (Run(number, classlib::SelectRecord) != classlib::RequestCompleted) {
                window.select(control);
                return Level::Notify;
            }
            // Only a choice from the picker is copied to the form; a code that was found by the
            // fetch is there already.
            for (const auto& [formField, codeField] : c.copyBack)
                setFieldText(formField, fieldText(codeField));
        }
        afterCheck(number);
        refresh();
        return Level::Benign;
    }

    // Carries out what follows from a passed check. The numbers are positions in codeChecks(),
    // counted from 1, so moving an entry in that table changes which branch runs for it.
    void afterCheck(int number) {
        dict::ZTC10Record& animal = dict::C10();
        if (number == 1) {  // the herd's defaults
            // The herd's defaults go only into blank fields. An animal with no name is given its
            // own code as the name, while a name already typed stays.
            if (animal.PREFIX.clipped().empty()) animal.PREFIX = dict::H10().HERDPREFIX.clipped();
            if (animal.NAME.clipped().empty()) animal.NAME = animal.ANIMALCODE.clipped();
            if (animal.HERDDESIGNATIONMARK.clipped().empty())
                animal.HERDDESIGNATIONMARK = dict::H10().HERDDESIGNATIONMARK.clipped();
        } else if (number == 4) {
            showSexTabs();
        } else if (number == 6) {
            setRegistrationFields();
        } else if (number == 9) {
            moveTo(registrationNumber_);
        }
    }

    // Takes the sire from the record in the C10S buffer, so a fetch or a picker must have filled
    // it just before. Only the number goes into the animal's record; the code and the name are for
    // display.
    void takeSire() {
        sireCodeText_ = dict::C10S().ANIMALCODE.clipped();
        dict::C10().SIRENUMBER = dict::C10S().ANIMALNUMBER;
        sireName_ = dict::C10S().NAME.clipped();
        refresh();
        moveTo(damCode_);
    }

    Level sireCode() {
        // TakeAccepted() calls this before its general update, so the typed code has to be moved
        // into sireCodeText_ here first.
        window.update(sireCode_);
        if (rt::clip(sireCodeText_).empty()) return Level::Benign;
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALCODE = rt::clip(sireCodeText_);
        if (fetchBy(dict::file::ZTC10S, "ANIMALCODEKEY")) {
            takeSire();
            return Level::Benign;
        }
        // A code that is not in the file leads straight to the picker, and a sire chosen there is
        // taken in the same way as a typed one.
        return sireButton();
    }

    Level sireButton() {
        if (!lookUpWith(Request, vlks1::SelectAllSires)) {
            // A sire must be one in the file, so a cancelled picker holds the cursor on the code,
            // unlike the dam, who may stay as typed.
            window.select(sireCode_);
            return Level::Notify;
        }
        takeSire();
        return Level::Benign;
    }

    // The dam's name and her parents from her record in the ZTC10MD buffer;
    // `overwrite` for a dam chosen in the picker.
    void takeDam(bool overwrite) {
        dict::ZTC10Record& animal = dict::C10();
        const dict::ZTC10Record& dam = dict::C10MD();
        animal.DAMCODE = dam.ANIMALCODE.clipped();
        // With a typed dam code the name is filled in only when it is blank, so a name entered by
        // hand is kept.
        if (overwrite || animal.DAMNAME.clipped().empty())
            animal.DAMNAME = dict::parentName(dam.PREFIX.clipped(), dam.NAME.clipped());
        // The maternal dam's code and name are replaced together on the strength of the code
        // alone, so that the two come from the same record.
        if (overwrite || animal.MATERNALDAMCODE.clipped().empty()) {
            animal.MATERNALDAMCODE = dam.DAMCODE.clipped();
            animal.MATERNALDAMNAME = dam.DAMNAME.clipped();
        }
        if (animal.MATERNALSIRECODE.clipped().empty()) {
            // The dam's record gives her sire only as a number, so he is fetched through a third
            // buffer, C10A. C10MD must keep the dam while she is being read, and C10S is used for
            // the animal's own sire.
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALNUMBER = dam.SIRENUMBER;
            if (dam.SIRENUMBER != 0 && fetchBy(dict::file::ZTC10A, "ANIMALNUMBERKEY")) {
                animal.MATERNALSIRECODE = dict::C10A().ANIMALCODE.clipped();
                if (animal.MATERNALSIRENAME.clipped().empty())
                    animal.MATERNALSIRENAME =
                        dict::parentName(dict::C10A().PREFIX.clipped(), dict::C10A().NAME.clipped());
            }
        }
        refresh();
    }

    Level damCode() {
        const std::string code = dict::C10().DAMCODE.clipped();
        if (code.empty()) return Level::Benign;
        dict::Access::ZTC10MD().ClearBuffer();
        dict::C10MD().ANIMALCODE = code;
        // The typed code has been found, so takeDam() is called with false and fills in only what
        // is still blank.
        if (fetchBy(dict::file::ZTC10MD, "ANIMALCODEKEY")) takeDam(false);
        return Level::Benign;  // a dam outside the file stays as typed
    }

    Level damButton() {
        // A cancelled picker changes nothing, and the cursor is not moved on.
        if (!lookUpWith(Request, vlks1::SelectMaternalDam)) return Level::Benign;
        takeDam(true);
        moveTo(damName_);
        return Level::Benign;
    }

    // Completes a typed code of the maternal sire or dam from the animal file. The prefix has to
    // belong to the file passed with it, since the fetch fills that file's buffer and the fields
    // are then read by the prefix. A code that is not found stays as typed, without a message.
    Level maternalCode(int file, const char* prefix, const char* nameField) {
        const bool sire = file == dict::file::ZTC10S;
        const char* field = sire ? "C10:MATERNALSIRECODE" : "C10:MATERNALDAMCODE";
        const std::string code = fieldText(field);
        if (code.empty()) return Level::Benign;
        dict::access(file).ClearBuffer();
        setFieldText(std::string(prefix) + ":ANIMALCODE", code);
        if (!fetchBy(file, "ANIMALCODEKEY")) return Level::Benign;
        // The code is written back as the record holds it, so the form shows the stored spelling.
        setFieldText(field, fieldText(std::string(prefix) + ":ANIMALCODE"));
        if (fieldText(nameField).empty())
            setFieldText(nameField, dict::parentName(fieldText(std::string(prefix) + ":PREFIX"),
                                                     fieldText(std::string(prefix) + ":NAME")));
        refresh();
        moveTo(sire ? maternalDam_ : window.find("?C10:MATERNALDAMNAME"));
        return Level::Benign;
    }

    // Colour, pattern, index group and breeding group: a typed code looked
    // up, the picker for one that is not there (and for the look-up button);
    // a choice copied, the cursor on; after a cancelled picker the code stays
    // as it is and its description is read anew.
    struct Mark {
        int control, file;
        const char *key, *codeField;
        std::function<void()> picker;
        // The next field after a code that was typed and found, and after one chosen in the
        // picker. They differ only for the pattern: a typed one leads to the index group, a picked
        // one to the left eye.
        int next, nextPicked;
    };
    Level markCode(const Mark& m, bool button) {
        // The equate without its question mark is the field's name: "?C10:COLOURCODE" gives
        // "C10:COLOURCODE".
        const std::string formField = window[m.control].equate.substr(1);
        bool found = false;
        if (!button) {
            const std::string code = fieldText(formField);
            if (code.empty()) return Level::Benign;
            dict::access(m.file).ClearBuffer();
            setFieldText(m.codeField, code);
            found = fetchBy(m.file, m.key);
        }
        // The picker opens only when nothing was found, and the button reaches it at once because
        // found is still false.
        if (!found && !lookUpWith(Request, m.picker)) {
            refresh();
            // Cancelling after the button is no error, while cancelling after an unknown typed
            // code sends the cursor back to that code.
            if (button) return Level::Benign;
            window.select(m.control);
            return Level::Notify;
        }
        setFieldText(formField, fieldText(m.codeField));
        refresh();
        moveTo(found ? m.next : m.nextPicked);
        return Level::Benign;
    }
    // Gives the file, key, picker and next fields for one control. Whatever is not one of the
    // first three is taken for the breeding group, so the callers must pass only these four
    // controls.
    Mark mark(int control) const {
        if (control == colour_)
            return {colour_,        dict::file::ZTC50, "COLOURCODEKEY", "C50:COLOURCODE",
                    vlk02::Colours, pattern_,          pattern_};
        if (control == pattern_)
            return {pattern_,        dict::file::ZTC51, "PATTERNCODEKEY", "C51:PATTERNCODE",
                    vlk02::Patterns, indexGroup_,       eyes_[0]};
        if (control == indexGroup_)
            return {indexGroup_,        dict::file::ZKS41, "INDEXGROUPKEY", "CS41:INDEXGROUP",
                    vlk02::IndexGroups, breedingGroup_,    breedingGroup_};
        return {breedingGroup_,
                dict::file::ZTG11,
                "BREEDINGGROUPKEY",
                "G11:BREEDINGGROUP",
                BreedingGroups,
                mark1_,
                mark1_};
    }

    Level userMark(bool second) {
        const int control = second ? mark2_ : mark1_;
        const std::string code =
            second ? dict::C10().USERMARKCODE2.clipped() : dict::C10().USERMARKCODE1.clipped();
        if (!code.empty()) {
            dict::Access::ZTU10().ClearBuffer();
            dict::U10().USERMARK = code;
            // A mark that is not in the file opens the picker, which leaves its choice in U10; the
            // code can then be copied from U10 whether it was typed or picked.
            if (!fetchBy(dict::file::ZTU10, "USERMARKKEY")) {
                if (!lookUpWith(Request, UserMarks)) {
                    refresh();
                    window.select(control);
                    return Level::Notify;
                }
            }
            (second ? dict::C10().USERMARKCODE2 : dict::C10().USERMARKCODE1) = dict::U10().USERMARK.clipped();
            if (second) {
                // The second mark is fetched again through U10A. If that fails the buffer is
                // cleared, so that no earlier mark's record stays in it.
                dict::Access::ZTU10A().ClearBuffer();
                dict::U10A().USERMARK = dict::U10().USERMARK.clipped();
                if (!fetchBy(dict::file::ZTU10A, "USERMARKKEY")) dict::Access::ZTU10A().ClearBuffer();
            }
        } else {
            (second ? dict::Access::ZTU10A() : dict::Access::ZTU10()).ClearBuffer();
        }
        dict::C10().FATALMARK = (dict::U10().THISISFATAL || dict::U10A().THISISFATAL) ? 1 : 0;
        refresh();
        moveTo(second ? afterMarks() : mark2_);
        return Level::Benign;
    }

    // Carries the animal into the calving and calf records of its birth,
    // written directly inside the transaction the caller holds.
    bool carryIntoBirthRecords(const dict::ZTC10Record& animal) {
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = animal.DAMCODE.clipped();
        // Returns true in the cases where there is nothing to carry: no dam code, a dam outside
        // the file, or no calf record under the opening code. The caller then goes on with the
        // animal's own update.
        if (animal.DAMCODE.clipped().empty() || !fetchBy(dict::file::ZTC10A, "ANIMALCODEKEY")) return true;
        dict::Access::ZTC16().ClearBuffer();
        // The calf is looked up by the code the animal had when the form opened; a code changed on
        // the form is not yet in the calf record.
        setFieldText("C16:CALFCODE", openingCode_);
        if (openingCode_.empty() || !fetchBy(dict::file::ZTC16, "CALFCODEKEY")) return true;
        const std::string calving = fieldText("C16:CALVINGNUMBER");
        dict::Access::ZTC15().ClearBuffer();
        setFieldText("C15:CALVINGNUMBER", calving);
        if (!fetchBy(dict::file::ZTC15, "CALVINGNUMBERKEY")) {
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message(
                afrikaans ? "Vind nie Kalwing # " + calving + " nie" : "Could not find Calving # " + calving,
                "Data", rt::Icon::Exclamation);
            // A missing calving is reported but does not stop the save; nothing has been written
            // so far, and the animal is still updated.
            return true;
        }
        // The calving must belong to the dam named on the form. If it is another cow's, for
        // instance after the dam code was changed, both birth records are left as they are.
        if (fieldText("C15:ANIMALNUMBER") != std::to_string(dict::C10A().ANIMALNUMBER)) return true;
        setFieldText("C15:SIRENUMBER", std::to_string(animal.SIRENUMBER));
        setFieldText("C15:CALVINGDATE", std::to_string(animal.DATEOFBIRTH));
        // The calving is updated first. When either update fails the result is false, and Save()
        // rolls back both records together.
        if (dict::Access::ZTC15().TryUpdate() != 0) return failed("ZTC15");
        // The calf record takes the new code here, so the next time the form is opened its opening
        // code will find the record again.
        setFieldText("C16:CALFCODE", animal.ANIMALCODE.clipped());
        setFieldText("C16:SEX", std::to_string(animal.SEX));
        setFieldText("C16:YEARLETTER", animal.YEARLETTER.clipped());
        setFieldText("C16:SEQUENCENUMBER", std::to_string(animal.SEQUENCENUMBER));
        setFieldText("C16:GROUPCODE", animal.GROUPCODE.clipped());
        setFieldText("C16:COLOURCODE", animal.COLOURCODE.clipped());
        setFieldText("C16:PATTERNCODE", animal.PATTERNCODE.clipped());
        if (dict::Access::ZTC16().TryUpdate() != 0) return failed("ZTC16");
        return true;
    }
    // Shows which file failed and gives false, so that the caller can report and return in one
    // statement. The rollback is left to Save().
    static bool failed(const char* file) {
        rt::message("Transaction Error - " + std::string(file));
        return false;
    }

    int sheet_ = 0, tabs_ = 0, code_ = 0, sex_ = 0, regClass_ = 0, class_ = 0, paddock_ = 0;
    int registrationNumber_ = 0, yearLetter_ = 0, sequence_ = 0, generation_ = 0, idMethod_ = 0,
        calfBook_ = 0;
    int inspected_ = 0, inspectedDate_ = 0, inspectedBy_ = 0, passed_ = 0, rejection_ = 0, mrid_ = 0;
    int sireCode_ = 0, sireButton_ = 0, damCode_ = 0, damButton_ = 0, damName_ = 0;
    int maternalSire_ = 0, maternalDam_ = 0, colour_ = 0, pattern_ = 0, indexGroup_ = 0, breedingGroup_ = 0;
    int mark1_ = 0, mark2_ = 0, cowsTab_ = 0, bullsTab_ = 0, firstCowField_ = 0, multiSire_ = 0;
    int country_ = 0, semen_ = 0, canister_ = 0, stock_ = 0, ok_ = 0, photo_ = 0;
    int generationButton_ = 0, rejectionButton_ = 0, colourButton_ = 0, patternButton_ = 0;
    int indexGroupButton_ = 0, breedingGroupButton_ = 0, mark1Button_ = 0, mark2Button_ = 0;
    int eyes_[3] = {}, eyeButtons_[3] = {};
    std::string eyeText_[3];
    std::string bredSireCode_;
    int notesList_ = 0, notesInsert_ = 0, notesChange_ = 0, notesDelete_ = 0;
    std::unique_ptr<classlib::RelationManagerView> notesView_;
    // Declared after the view it reads, so it is also destroyed before it, in the same order as in
    // CloseFiles().
    std::unique_ptr<classlib::BrowseList> notes_;
    // The controls of the checked fields, in the order of codeChecks(); filled once by the
    // constructor and not changed later.
    std::vector<int> checked_;
    std::string sireCodeText_, sireName_, openingCode_;
};

}  // namespace

void EditAnimals() {
    // The window lives only for this call: building it opens the related files, and leaving the
    // procedure closes them again through the OpenFiles base.
    EditAnimalsWindow window;
    window.Run();
}

}  // namespace vlk04
