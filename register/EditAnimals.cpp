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
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "register/EditAnimalsRules.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/Pickers.h"

namespace vlk04 {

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

void splitCode(dict::ZTC10Record& animal) {
    if (codeless(animal.ANIMALCLASS)) {
        animal.ANIMALCODETEXT = "";
        animal.ANIMALCODENUMBER = 0;
        animal.HISTORYANIMALCODE = "";
        return;
    }
    if (animal.BREEDINGSTATUS == 9) return;  // a departed animal keeps its parts
    const std::string parts = shared::FCGETCODES(animal.ANIMALCODE.clipped());
    animal.ANIMALCODETEXT = rt::clip(parts.substr(0, 14));
    animal.ANIMALCODENUMBER =
        static_cast<std::uint32_t>(rt::takenAsNumber<long>(rt::trim(parts.substr(14, 14))));
    animal.HISTORYANIMALCODE = animal.ANIMALCODE.clipped();
}

std::string formRegistrationNumber(std::string_view officialBreedCode, int sex, std::string_view mark,
                                   std::string_view yearLetter, int sequence) {
    // The form keeps the breed code and the designation mark at their full widths.
    std::string padded(officialBreedCode.substr(0, 3));
    padded.resize(3, ' ');
    std::string designation(mark.substr(0, 4));
    designation.resize(4, ' ');
    return dict::registrationNumber(padded, static_cast<std::uint16_t>(sex), designation, yearLetter,
                                    static_cast<std::uint16_t>(sequence), false)
        .substr(0, 15);
}

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// A code field checked against its file, with its numbered picker.
struct CodeCheck {
    const char* field;  // the form's field
    int file;
    const char* key;
    std::vector<std::pair<const char*, const char*>> keyFields;  // code-file field <- form field
    std::vector<std::pair<const char*, const char*>> copyBack;   // form field <- code-file field
};

// The numbered pickers of the form's dispatcher, in number order.
const std::vector<CodeCheck>& codeChecks() {
    static const std::vector<CodeCheck> checks = {
        {"C10:HERDCODE",
         dict::file::ZTH10,
         "HERDCODEKEY",
         {{"H10:HERDCODE", "C10:HERDCODE"}},
         {{"C10:HERDCODE", "H10:HERDCODE"}}},
        {"C10:BREEDCODE",
         dict::file::ZTB10,
         "BREEDCODEKEY",
         {{"B10:BREEDCODE", "C10:BREEDCODE"}},
         {{"C10:BREEDCODE", "B10:BREEDCODE"}}},
        {"C10:BREEDTYPE",
         dict::file::ZTB15,
         "KEYBREEDCODETYPE",
         {{"B15:BREEDCODE", "C10:BREEDCODE"}, {"B15:BREEDTYPE", "C10:BREEDTYPE"}},
         {{"C10:BREEDCODE", "B15:BREEDCODE"}, {"C10:BREEDTYPE", "B15:BREEDTYPE"}}},
        {"C10:SEX", dict::file::ZKS03, "SEXKEY", {{"CS03:SEX", "C10:SEX"}}, {{"C10:SEX", "CS03:SEX"}}},
        {"C10:CONCEIVEDBY",
         dict::file::ZKS02,
         "CONCEIVEDBYKEY",
         {{"CS02:CONCEIVEDBY", "C10:CONCEIVEDBY"}},
         {{"C10:CONCEIVEDBY", "CS02:CONCEIVEDBY"}}},
        {"C10:REGCLASS",
         dict::file::ZKS05,
         "REGCLASSKEY",
         {{"CS05:REGCLASS", "C10:REGCLASS"}},
         {{"C10:REGCLASS", "CS05:REGCLASS"}}},
        {"C10:ANIMALCLASS",
         dict::file::ZKS70,
         "KEYANIMALCLASS",
         {{"CS70:ANIMALCLASS", "C10:ANIMALCLASS"}},
         {{"C10:ANIMALCLASS", "CS70:ANIMALCLASS"}}},
        {"C10:GROUPCODE",
         dict::file::ZTG10,
         "GROUPCODEKEY",
         {{"G10:GROUPCODE", "C10:GROUPCODE"}},
         {{"C10:GROUPCODE", "G10:GROUPCODE"}}},
        {"C10:PADDOCKCODE",
         dict::file::ZTP60,
         "KEYPADDOCKCODE",
         {{"P60:PADDOCKCODE", "C10:PADDOCKCODE"}},
         {{"C10:PADDOCKCODE", "P60:PADDOCKCODE"}}},
        {"C10:GENERATION",
         dict::file::ZTB16,
         "KEYBREEDAPPENDIX",
         {{"B16:BREEDCODE", "C10:BREEDCODE"}, {"B16:GENERATION", "C10:GENERATION"}},
         {{"C10:BREEDCODE", "B16:BREEDCODE"}, {"C10:GENERATION", "B16:GENERATION"}}},
        {"C10:IDMETHOD",
         dict::file::ZKS21,
         "KEYIDMETHOD",
         {{"CS21:IDMETHOD", "C10:IDMETHOD"}},
         {{"C10:IDMETHOD", "CS21:IDMETHOD"}}},
        {"C10:REJECTIONCODE",
         dict::file::ZTB17,
         "KEYBREEDCODEREASON",
         {{"B17:BREEDCODE", "C10:BREEDCODE"}, {"B17:REJECTIONCODE", "C10:REJECTIONCODE"}},
         {{"C10:BREEDCODE", "B17:BREEDCODE"}, {"C10:REJECTIONCODE", "B17:REJECTIONCODE"}}},
        {"C10:COUNTRYCODE",
         dict::file::ZTC20,
         "COUNTRYCODEKEY",
         {{"C20:COUNTRYCODE", "C10:COUNTRYCODE"}},
         {{"C10:COUNTRYCODE", "C20:COUNTRYCODE"}}},
    };
    return checks;
}

// A picker of this library that may not be built yet: found through the
// registry, else the cancelled path.
std::function<void()> registered(const char* name) {
    return [name] {
        if (!classlib::isRegistered(name)) {
            classlib::GlobalResponse() = classlib::RequestCancelled;
            return;
        }
        classlib::callProcedure(name);
    };
}

const std::vector<std::function<void()>>& numberedPickers() {
    static const std::vector<std::function<void()>> pickers = {
        vlks1::Herds,
        vlks1::Breeds,
        vlks1::BreedTypes,
        shared::SelectSex,
        shared::ConceivedBy,
        RegClasses,
        vlk02::SelectAnimalClass,
        registered("Groups"),
        shared::SelectPaddocks,
        vlks1::BreedGenerations,
        vlk02::IDMethods,
        vlks1::BreedRejections,
        vlk02::Countries,
    };
    return pickers;
}

// Files the form opens besides the animal's own.
constexpr int kOpened[] = {
    dict::file::ZTC10S, dict::file::ZTC10MD, dict::file::ZTC10A, dict::file::ZTC15, dict::file::ZTC16,
    dict::file::ZTC13,  dict::file::ZTH10,   dict::file::ZTB10,  dict::file::ZTB15, dict::file::ZKS03,
    dict::file::ZKS02,  dict::file::ZKS05,   dict::file::ZKS70,  dict::file::ZTG10, dict::file::ZTP60,
    dict::file::ZTB16,  dict::file::ZKS21,   dict::file::ZTB17,  dict::file::ZTC20, dict::file::ZTC50,
    dict::file::ZTC51,  dict::file::ZKS41,   dict::file::ZTG11,  dict::file::ZTU10, dict::file::ZTU10A,
};

struct OpenFiles {
    OpenFiles() {
        for (int file : kOpened) dict::relate(file).Open();
    }
    ~OpenFiles() {
        for (int file : kOpened) dict::relate(file).Close();
    }
};

class EditAnimalsWindow : private OpenFiles, private vlk02::CodeFormFile, public classlib::FormManager {
  public:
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

        const int registration = tab("&Registration Data");
        registrationNumber_ =
            entry(registration, "C10:REGISTRATIONNUMBER", "Registration Number", "@s15", true);
        entry(registration, "C10:BLOODTYPINGNUMBER", "Blood Typing Number", "@s15", true);
        entry(registration, "C10:HERDDESIGNATIONMARK", "Herd Designation Mark", "@s4", true);
        entry(registration, "C10:TATOOCODE", "Tatoo", "@s10", true);
        yearLetter_ = entry(registration, "C10:YEARLETTER", "Year Letter", "@s4", true);
        sequence_ = entry(registration, "C10:SEQUENCENUMBER", "Sequence Number", "@n04b");
        generation_ = entry(registration, "C10:GENERATION", "Generation", "@s2", true);
        idMethod_ = entry(registration, "C10:IDMETHOD", "ID Method", "@s2", true);
        calfBook_ = entry(registration, "C10:CALFBOOKNUMBER", "Calfbook Number", "@s12", true);
        inspected_ = check(registration, "C10:WASINSPECTED", "Was Inspected");
        inspectedDate_ = entry(registration, "C10:INSPECTEDDATE", "Inspected Date", "@d17");
        inspectedBy_ = entry(registration, "C10:INSPECTEDBY", "Inspected By", "@s25");
        passed_ = check(registration, "C10:PASSEDINSPECTION", "Passed Inspection");
        rejection_ = entry(registration, "C10:REJECTIONCODE", "Inspection Remarks", "@s5", true);
        entry(registration, "C10:DAMLINEMARK", "Dam Line Mark", "@s20", true);
        entry(registration, "C10:BOLUSNUMBER", "Electronic Number", "@s20", true);
        mrid_ = entry(registration, "C10:MRIDNUMBER", "Perform Test ID Number", "@s12", true);

        const int parents = tab("&Parents + Markings");
        window.add(ControlType::Prompt, "?LOC:SIRECODE:Prompt", "Sire Code", parents);
        sireCode_ = window.add(ControlType::Entry, "?LOC:SIRECODE", {}, parents);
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
        pattern_ = entry(parents, "C10:PATTERNCODE", "Pattern Code", "@s2", true);
        entry(parents, "C10:EYECODES1", "Left Eye", "@s3", true);
        entry(parents, "C10:EYECODES2", "Right Eye", "@s3", true);
        entry(parents, "C10:HORNCODES1", "Horn Status", "@s3", true);
        indexGroup_ = entry(parents, "C10:INDEXGROUP", "Index Group", "@s2", true);
        breedingGroup_ = entry(parents, "C10:BREEDINGGROUP", "Breeding Group", "@s4", true);
        mark1_ = entry(parents, "C10:USERMARKCODE1", "User Mark 1", "@s2", true);
        mark2_ = entry(parents, "C10:USERMARKCODE2", "User Mark 2", "@s2", true);

        cowsTab_ = tab("Cows + &Heifers");
        for (auto [field, prompt, picture] :
             {std::tuple{"C10:EXPECTEDCALVINGDATE", "Expected Calving Date", "@d17"},
              std::tuple{"C10:EXPECTEDICP", "Expected ICP", "@n4"},
              std::tuple{"C10:LASTBREDNUMBER", "Last Bred Number", "@n2"},
              std::tuple{"C10:LASTBREDDATE", "Last Bred Date", "@d17"},
              std::tuple{"C10:LASTBREDOUTDATE", "Last Bred Out Date", "@d17"}})
            window.disable(entry(cowsTab_, field, prompt, picture));
        firstCowField_ = entry(cowsTab_, "C10:LASTCALVINGDATE", "Last Calving Date", "@d17");
        entry(cowsTab_, "C10:LACTATIONNUMBER", "Calving Number", "@n2");

        bullsTab_ = tab("&Bulls");
        multiSire_ = check(bullsTab_, "C10:MULTISIREBULL", "This is Multi Sire record");
        country_ = entry(bullsTab_, "C10:COUNTRYCODE", "Country of Origin", "@s3", true);
        semen_ = entry(bullsTab_, "C10:SEMENCODE", "Semen Code", "@s12", true);
        canister_ = entry(bullsTab_, "C10:CANISTERCODE", "Canister Code", "@s6", true);
        stock_ = entry(bullsTab_, "C10:SEMENSTOCK", "Semen Stock", "@n10.1");

        ok_ = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok_);
        SetCancelControl(cancel);
        for (const auto& picker : numberedPickers()) AddUpdateProcedure(picker);
        for (const CodeCheck& c : codeChecks()) checked_.push_back(window.find(std::string("?") + c.field));
    }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        dict::ZTC10Record& animal = dict::C10();
        window.setTitle(window.title() + " - " + animal.ANIMALCODE.clipped());
        if (animal.SIRENUMBER != 0) {
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = animal.SIRENUMBER;
            if (fetchBy(dict::file::ZTC10S, "ANIMALNUMBERKEY")) {
                sireCodeText_ = dict::C10S().ANIMALCODE.clipped();
                sireName_ = dict::C10S().NAME.clipped();
            }
        }
        openingCode_ = animal.ANIMALCODE.clipped();
        if (Request == classlib::ChangeRecord) {
            showSexTabs();
            if (animal.BREEDINGSTATUS == 9) {
                window[class_].required = false;
                window.disable(class_);
            }
        }
        setRegistrationFields();
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // Look-ups handled before the form's own handling.
        if (field == sireCode_) return sireCode();
        if (field == sireButton_) return sireButton();
        if (field == damButton_) return damButton();
        const Level level = FormManager::TakeAccepted();
        window.update();
        for (std::size_t i = 0; i < checked_.size(); ++i)
            if (field == checked_[i]) return checkCode(static_cast<int>(i) + 1);
        if (field == damCode_) return damCode();
        if (field == maternalSire_) return maternalCode(dict::file::ZTC10S, "C10S", "C10:MATERNALSIRENAME");
        if (field == maternalDam_) return maternalCode(dict::file::ZTC10MD, "C10MD", "C10:MATERNALDAMNAME");
        if (field == colour_)
            return markCode(dict::file::ZTC50, "COLOURCODEKEY", "C50:COLOURCODE", vlk02::Colours);
        if (field == pattern_)
            return markCode(dict::file::ZTC51, "PATTERNCODEKEY", "C51:PATTERNCODE", vlk02::Patterns);
        if (field == indexGroup_)
            return markCode(dict::file::ZKS41, "INDEXGROUPKEY", "CS41:INDEXGROUP", vlk02::IndexGroups);
        if (field == breedingGroup_)
            return markCode(dict::file::ZTG11, "BREEDINGGROUPKEY", "G11:BREEDINGGROUP",
                            registered("BreedingGroups"));
        if (field == mark1_ || field == mark2_) return userMark(field == mark2_);
        if (field == inspected_) {
            if (dict::C10().WASINSPECTED == 0) {
                dict::C10().PASSEDINSPECTION = 0;
                dict::C10().REJECTIONCODE = "";
            }
            setRegistrationFields();
            window.display();
            if (dict::C10().WASINSPECTED) moveTo(inspectedDate_);
            return level;
        }
        if (field == mrid_) {
            const std::string mrid = dict::C10().MRIDNUMBER.clipped();
            if (!mrid.empty() && mrid.size() != 10) {
                const bool afrikaans = shared::GLO().LANGUAGENO == 2;
                rt::message(
                    afrikaans ? "Rekenaarnommer is nie 10 lank !!" : "Computer number is not 10 diggest !!",
                    afrikaans ? "Waarskuwing" : "Warning", rt::Icon::Exclamation);
                window.select(mrid_);
                return Level::Notify;
            }
            moveTo(sireCode_);
            return level;
        }
        if (field == multiSire_) {
            const bool multi = dict::C10().MULTISIREBULL != 0;
            if (multi) {
                dict::C10().SEMENCODE = "";
                dict::C10().CANISTERCODE = "";
                dict::C10().SEMENSTOCK = 0;
                dict::C10().COUNTRYCODE = "";
            }
            for (int id : {country_, semen_, stock_, canister_}) window.disable(id, multi);
            window.display();
            return level;
        }
        return level;
    }

    bool Save() override {
        dict::ZTC10Record& animal = dict::C10();
        if (animal.ANIMALCODE.clipped().empty()) {
            window.select(code_);
            return false;
        }
        splitCode(animal);
        if (animal.REGISTRATIONNUMBER.clipped().empty() && (animal.REGCLASS == 1 || animal.REGCLASS == 2)) {
            dict::Access::ZTB10().ClearBuffer();
            dict::B10().BREEDCODE = animal.BREEDCODE.clipped();
            const std::string official =
                fetchBy(dict::file::ZTB10, "BREEDCODEKEY") ? dict::B10().OFFICIALBREEDCODE.clipped() : "";
            animal.REGISTRATIONNUMBER =
                formRegistrationNumber(official, animal.SEX, std::string(animal.HERDDESIGNATIONMARK.view()),
                                       animal.YEARLETTER.clipped(), animal.SEQUENCENUMBER);
        }
        animal.ISNOTES = animalHasNotes(animal.ANIMALNUMBER) ? "1" : "";
        if (Request != classlib::ChangeRecord) return FormManager::Save();

        // The birth's calving and calf go with the animal's update, or not at all.
        storage::KeyedFile* const files[] = {dict::access(dict::file::ZTC15).File(),
                                             dict::access(dict::file::ZTC16).File(),
                                             dict::access(dict::file::ZTC10).File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) {
            rt::message("Transaction Error - " + std::string(storage::errorText(rc)));
            return false;
        }
        if (!carryIntoBirthRecords(animal)) {
            storage::rollback();
            return false;
        }
        if (!FormManager::Save()) {
            storage::rollback();
            return false;
        }
        storage::commit();
        return true;
    }

  private:
    int tab(const char* caption) {
        ++tabs_;
        return window.add(ControlType::Tab, "?Tab:" + std::to_string(tabs_), caption, sheet_);
    }
    int entry(int parent, const char* field, const char* prompt, const char* picture, bool upper = false) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt, parent);
        const int id = window.add(ControlType::Entry, std::string("?") + field, {}, parent);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        AddHistoryField(id);
        return id;
    }
    int check(int parent, const char* field, const char* caption) {
        const int id = window.add(ControlType::Check, std::string("?") + field, caption, parent);
        window.setUse(id, fieldBinding(field));
        AddHistoryField(id);
        return id;
    }

    // A cursor move after a field's handling; none during OK's pass over every field.
    void moveTo(int control) {
        if (!AcceptingAll()) window.select(control);
    }

    void showSexTabs() {
        const int sex = dict::C10().SEX;
        window.hide(cowsTab_, sex != 1);
        window.hide(bullsTab_, sex != 2);
    }

    void setRegistrationFields() {
        const bool registered = dict::C10().REGCLASS == 1 || dict::C10().REGCLASS == 2;
        for (int id :
             {registrationNumber_, yearLetter_, inspected_, sequence_, generation_, calfBook_, idMethod_})
            window.disable(id, !registered);
        const bool inspected = registered && dict::C10().WASINSPECTED != 0;
        for (int id : {inspectedDate_, inspectedBy_, passed_, rejection_}) window.disable(id, !inspected);
    }

    // Runs a picker directly as a look-up: the request kept, the choice taken on completion.
    bool pick(const std::function<void()>& picker) {
        if (Request == classlib::ViewRecord) return false;
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        classlib::GlobalResponse() = 0;
        picker();
        classlib::GlobalRequest() = request;
        return classlib::GlobalResponse() == classlib::RequestCompleted;
    }

    Level checkCode(int number) {
        const CodeCheck& c = codeChecks()[static_cast<std::size_t>(number - 1)];
        const int control = checked_[static_cast<std::size_t>(number - 1)];
        const std::string value = fieldText(c.field);
        const bool blank = value.empty() || value == "0";
        bool found = blank && !window[control].required;
        if (!found) {
            dict::access(c.file).ClearBuffer();
            for (const auto& [codeField, formField] : c.keyFields)
                setFieldText(codeField, fieldText(formField));
            found = fetchBy(c.file, c.key);
        }
        if (!found) {
            if (Run(number, classlib::SelectRecord) != classlib::RequestCompleted) {
                window.select(control);
                return Level::Notify;
            }
            for (const auto& [formField, codeField] : c.copyBack)
                setFieldText(formField, fieldText(codeField));
        }
        afterCheck(number);
        window.display();
        return Level::Benign;
    }

    void afterCheck(int number) {
        dict::ZTC10Record& animal = dict::C10();
        if (number == 1) {  // the herd's defaults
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

    void takeSire() {
        sireCodeText_ = dict::C10S().ANIMALCODE.clipped();
        dict::C10().SIRENUMBER = dict::C10S().ANIMALNUMBER;
        sireName_ = dict::C10S().NAME.clipped();
        window.display();
        moveTo(damCode_);
    }

    Level sireCode() {
        window.update(sireCode_);
        if (rt::clip(sireCodeText_).empty()) return Level::Benign;
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALCODE = rt::clip(sireCodeText_);
        if (fetchBy(dict::file::ZTC10S, "ANIMALCODEKEY")) {
            takeSire();
            return Level::Benign;
        }
        return sireButton();
    }

    Level sireButton() {
        if (!pick(vlks1::SelectAllSires)) {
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
        if (overwrite || animal.DAMNAME.clipped().empty())
            animal.DAMNAME = dict::parentName(dam.PREFIX.clipped(), dam.NAME.clipped());
        if (overwrite || animal.MATERNALDAMCODE.clipped().empty()) {
            animal.MATERNALDAMCODE = dam.DAMCODE.clipped();
            animal.MATERNALDAMNAME = dam.DAMNAME.clipped();
        }
        if (animal.MATERNALSIRECODE.clipped().empty()) {
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALNUMBER = dam.SIRENUMBER;
            if (dam.SIRENUMBER != 0 && fetchBy(dict::file::ZTC10A, "ANIMALNUMBERKEY")) {
                animal.MATERNALSIRECODE = dict::C10A().ANIMALCODE.clipped();
                if (animal.MATERNALSIRENAME.clipped().empty())
                    animal.MATERNALSIRENAME =
                        dict::parentName(dict::C10A().PREFIX.clipped(), dict::C10A().NAME.clipped());
            }
        }
        window.display();
    }

    Level damCode() {
        const std::string code = dict::C10().DAMCODE.clipped();
        if (code.empty()) return Level::Benign;
        dict::Access::ZTC10MD().ClearBuffer();
        dict::C10MD().ANIMALCODE = code;
        if (fetchBy(dict::file::ZTC10MD, "ANIMALCODEKEY")) takeDam(false);
        return Level::Benign;  // a dam outside the file stays as typed
    }

    Level damButton() {
        if (!pick(vlks1::SelectMaternalDam)) return Level::Benign;
        takeDam(true);
        moveTo(damName_);
        return Level::Benign;
    }

    Level maternalCode(int file, const char* prefix, const char* nameField) {
        const bool sire = file == dict::file::ZTC10S;
        const char* field = sire ? "C10:MATERNALSIRECODE" : "C10:MATERNALDAMCODE";
        const std::string code = fieldText(field);
        if (code.empty()) return Level::Benign;
        dict::access(file).ClearBuffer();
        setFieldText(std::string(prefix) + ":ANIMALCODE", code);
        if (!fetchBy(file, "ANIMALCODEKEY")) return Level::Benign;
        setFieldText(field, fieldText(std::string(prefix) + ":ANIMALCODE"));
        if (fieldText(nameField).empty())
            setFieldText(nameField, dict::parentName(fieldText(std::string(prefix) + ":PREFIX"),
                                                     fieldText(std::string(prefix) + ":NAME")));
        window.display();
        moveTo(sire ? maternalDam_ : window.find("?C10:MATERNALDAMNAME"));
        return Level::Benign;
    }

    Level markCode(int file, const char* key, const char* codeField, const std::function<void()>& picker) {
        const int control = window.field();
        const std::string formField = window[control].equate.substr(1);
        const std::string code = fieldText(formField);
        if (code.empty()) return Level::Benign;
        dict::access(file).ClearBuffer();
        setFieldText(codeField, code);
        if (!fetchBy(file, key)) {
            if (!pick(picker)) {
                window.select(control);
                return Level::Notify;
            }
        }
        setFieldText(formField, fieldText(codeField));
        window.display();
        return Level::Benign;
    }

    Level userMark(bool second) {
        const int control = second ? mark2_ : mark1_;
        const std::string code =
            second ? dict::C10().USERMARKCODE2.clipped() : dict::C10().USERMARKCODE1.clipped();
        if (!code.empty()) {
            dict::Access::ZTU10().ClearBuffer();
            dict::U10().USERMARK = code;
            if (!fetchBy(dict::file::ZTU10, "USERMARKKEY")) {
                if (!pick(registered("UserMarks"))) {
                    window.select(control);
                    return Level::Notify;
                }
            }
            (second ? dict::C10().USERMARKCODE2 : dict::C10().USERMARKCODE1) = dict::U10().USERMARK.clipped();
            if (second) {
                dict::Access::ZTU10A().ClearBuffer();
                dict::U10A().USERMARK = dict::U10().USERMARK.clipped();
                if (!fetchBy(dict::file::ZTU10A, "USERMARKKEY")) dict::Access::ZTU10A().ClearBuffer();
            }
        } else {
            (second ? dict::Access::ZTU10A() : dict::Access::ZTU10()).ClearBuffer();
        }
        dict::C10().FATALMARK = (dict::U10().THISISFATAL || dict::U10A().THISISFATAL) ? 1 : 0;
        window.display();
        if (second) {
            const int sex = dict::C10().SEX;
            moveTo(sex == 1 ? firstCowField_ : sex == 2 ? multiSire_ : ok_);
        }
        return Level::Benign;
    }

    // Carries the animal into the calving and calf records of its birth,
    // written directly inside the transaction the caller holds.
    bool carryIntoBirthRecords(const dict::ZTC10Record& animal) {
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = animal.DAMCODE.clipped();
        if (animal.DAMCODE.clipped().empty() || !fetchBy(dict::file::ZTC10A, "ANIMALCODEKEY")) return true;
        dict::Access::ZTC16().ClearBuffer();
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
            return true;
        }
        if (fieldText("C15:ANIMALNUMBER") != std::to_string(dict::C10A().ANIMALNUMBER)) return true;
        setFieldText("C15:SIRENUMBER", std::to_string(animal.SIRENUMBER));
        setFieldText("C15:CALVINGDATE", std::to_string(animal.DATEOFBIRTH));
        if (dict::Access::ZTC15().TryUpdate() != 0) return failed("ZTC15");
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
    int country_ = 0, semen_ = 0, canister_ = 0, stock_ = 0, ok_ = 0;
    std::vector<int> checked_;
    std::string sireCodeText_, sireName_, openingCode_;
};

}  // namespace

void EditAnimals() {
    EditAnimalsWindow window;
    window.Run();
}

}  // namespace vlk04
