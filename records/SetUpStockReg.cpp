// The classes of the stock register: the list SetUpStockReg and its form
// EditStockRegister over ZTR10. A class is narrowed by animal type, age in
// months, breed, grading-up generation, sex, registration class and pregnancy
// status, and carries a tax value, a management value and an LSU factor per
// animal. The type decides the sex (cows and heifers 1, bulls 2) and whether
// a pregnancy status applies; codes are looked up as they are accepted and
// an unknown one opens its picker, so only known codes or blanks are stored.
#include <string>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Pickers.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The names under which the three pickers are looked up in the procedure registry by
// pickRegistered.
constexpr const char* kBreeds = "Breeds";
constexpr const char* kGenerations = "BreedGenerations";
constexpr const char* kRegClasses = "RegClasses";

// The values must match the numbers that radios() gives the Animal Type buttons, which count from
// 1 in the order listed. Change the button order and these values together.
enum AnimalType { Cow = 1, Bull = 2, Heifers = 3, Other = 4 };

// CodeFormFile has to stay the first base. Bases are built in the order listed, and FormManager is
// handed the view that CodeFormFile holds.
class EditStockRegisterWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditStockRegisterWindow()
        : CodeFormFile(dict::file::ZTR10),
          FormManager("EditStockRegister", "Edit Stock Register Specifications", *formView_) {
        StyleKind = 2;
        action_ = window.add(ControlType::String, "?ActionMessage");
        // The text is still empty here. The control is bound to the member, and Init fills it once
        // the request is known.
        window.setUse(action_, classlib::UseBinding::of(actionText_));
        description_ = entry("R10:DESCRIPTION", "&Description .:", "@s40");
        type_ = window.add(ControlType::Option, "?R10:ANIMALTYPE", "Animal Type");
        window.setUse(type_, vlk02::fieldBinding("R10:ANIMALTYPE"));
        // The order of the texts fixes the stored values: Cow 1, Bull 2, Heifers 3, Other 4.
        radios(type_, {"Cow", "Bull", "Heifers", "Other"});
        minimum_ = entry("R10:MINIMUMAGEDAYS", "Mi&nimum Age in Months .:", "@n3");
        maximum_ = entry("R10:MAXIMUMAGEDAYS", "Ma&ximum Age in Months .:", "@n3");
        breed_ = entry("R10:BREEDCODE", "&Breed .:", "@s3", true);
        breedName_ = description("?B10:BREEDDESCRIPTION");
        generation_ = entry("R10:GENERATION", "&Generation .:", "@s3", true);
        generationName_ = description("?B16:DESCRIPTION");
        sex_ = entry("R10:SEX", "&Sex .:", "@n1b");
        sexName_ = description("?CS03:DESCRIPTION");
        regClass_ = entry("R10:REGCLASS", "&Registration Class .:", "@n1b");
        regClassName_ = description("?CS05:DESCRIPTION");
        pregnancy_ = window.add(ControlType::Option, "?R10:PREGNANCYSTATUS", "Pregnancy Status ?");
        window.setUse(pregnancy_, vlk02::fieldBinding("R10:PREGNANCYSTATUS"));
        // Certified in Calf is stored as 1 and Not Certified as 2, which leaves 0 for no status.
        radios(pregnancy_, {"Certified in Calf", "Not Certified in Calf"});
        tax_ = entry("R10:TAXVALUE", "&Tax Unit Value .:", "@n-13.2");
        entry("R10:MANAGEMENTVALUE", "&Management Unit Value .:", "@n-13.2");
        entry("R10:LSU", "How many Large Stock Units are one of these ? .:", "@n5.3");
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
    }

    // Opens the files the code checks and descriptions read. CloseFiles goes through the same
    // list, so a file added to kLookUps is both opened and closed.
    void OpenFiles() override {
        for (int file : kLookUps) dict::relate(file).Open();
    }
    void CloseFiles() override {
        for (int file : kLookUps) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = FormManager::Init();
        // When the form did not open, the record and the controls are left alone.
        if (!Opened) return level;
        actionText_ = Request == classlib::ViewRecord ? inLanguage("View Record", "Bekyk Rekord")
                      : Request == classlib::InsertRecord
                          ? inLanguage("Adding a ZtR10 Record", "Voeg 'n ZtR10 Rekord by")
                          : inLanguage("Changing a ZtR10 Record", "Verander 'n ZtR10 Rekord");
        // applyType writes to the record as well as to the controls, so it is run at opening for a
        // change, not for a new or a viewed record.
        if (Request == classlib::ChangeRecord) applyType();
        // Comes before the descriptions because it may blank the generation they look up.
        enableGeneration();
        showDescriptions();
        return level;
    }

    Level TakeEvent() override {
        const Level level = FormManager::TakeEvent();
        // Refreshes the descriptions after the event has been handled, so they follow a code that
        // was just typed or picked. The reads are skipped while all fields are being accepted.
        if (Opened && !AcceptingAll()) showDescriptions();
        return level;
    }

    Level TakeSelected() override {
        // The registration class is looked up as soon as the cursor enters it.
        if (window.field() == regClass_ && !viewing() && !AcceptingAll()) {
            // Moves the screen value into the record, which is what regClassKnown reads.
            window.update(regClass_);
            // Calls regClassKnown directly and not known(), so a class of 0 also opens the picker
            // unless ZKS05 has a record for 0. Cancelling is allowed, since TakeAccepted lets 0
            // through.
            if (!regClassKnown()) lookUp(regClass_);
        }
        return FormManager::TakeSelected();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // A viewed record goes straight to the base class, so no picker opens and no code is
        // replaced.
        if (viewing()) return FormManager::TakeAccepted();
        if (field == type_) {
            window.update(type_);
            applyType();
        } else if (field == sex_ || field == breed_ || field == generation_ || field == regClass_) {
            window.update(field);
            // The picker opens when the code is neither blank nor on file. If nothing is chosen,
            // the method ends here, before any dependent control is changed.
            if (!known(field) && !lookUp(field)) return Level::Notify;
            if (field == breed_) enableGeneration();
            // Skipped while all fields are being accepted, when moving the cursor would disturb
            // the pass through them.
            if (field == sex_ && !AcceptingAll()) {
                // Sex 1 alone counts as female. Entering 2 sets the pregnancy status to 0,
                // disables it and sends the cursor to the tax value, while entering 1 enables it
                // and sends the cursor there.
                const bool female = dict::R10().SEX == 1;
                if (!female) dict::R10().PREGNANCYSTATUS = 0;
                window.disable(pregnancy_, !female);
                window.display();
                window.select(female ? pregnancy_ : tax_);
            }
        } else {
            return FormManager::TakeAccepted();
        }
        showDescriptions();
        return Level::Benign;
    }

  private:
    static constexpr int kLookUps[] = {dict::file::ZTB10, dict::file::ZTB16, dict::file::ZKS03,
                                       dict::file::ZKS05};

    bool viewing() const { return Request == classlib::ViewRecord; }

    // Adds a prompt and an entry named after the field: R10:SEX gives ?R10:SEX:Prompt and
    // ?R10:SEX. The returned number is the entry's, not the prompt's.
    int entry(const std::string& field, const std::string& prompt, const std::string& picture,
              bool upper = false) {
        window.add(ControlType::Prompt, "?" + field + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, "?" + field);
        window.setUse(id, vlk02::fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        return id;
    }
    // The control gets no variable. Its text is set directly by showDescriptions.
    int description(const std::string& equate) {
        const int id = window.add(ControlType::String, equate);
        window[id].picture = "@s40";
        return id;
    }
    void radios(int option, std::initializer_list<const char*> texts) {
        int value = 0;
        for (const char* text : texts) {
            // The counter goes up inside the name and is used again for the stored value, so the
            // two agree: the third animal type becomes ?R10:ANIMALTYPE:3 with value 3.
            const int radio = window.add(ControlType::Radio,
                                         window[option].equate + ":" + std::to_string(++value), text, option);
            window[radio].value = std::to_string(value);
        }
    }

    // The sex and pregnancy status the animal type allows.
    void applyType() {
        dict::ZTR10Record& r = dict::R10();
        switch (r.ANIMALTYPE) {
            case Cow:
            case Heifers:
                // The pregnancy status is kept, since it applies to both cows and heifers.
                r.SEX = 1;
                break;
            case Bull:
                r.SEX = 2;
                r.PREGNANCYSTATUS = 0;
                break;
            default:
                // Other, or no type yet, leaves the sex and the pregnancy status as they were
                // entered.
                break;
        }
        // Sets the state in both directions, so changing from Bull to Other opens the sex and
        // pregnancy controls again.
        window.disable(sex_, r.ANIMALTYPE == Cow || r.ANIMALTYPE == Bull || r.ANIMALTYPE == Heifers);
        window.disable(pregnancy_, r.ANIMALTYPE == Bull);
        window.display();
    }

    // A generation only with a breed.
    void enableGeneration() {
        if (dict::R10().BREEDCODE.clipped().empty()) {
            // Generations are looked up by breed and code together, so one left behind without its
            // breed would have nothing to match.
            dict::R10().GENERATION = "";
            window.disable(generation_);
        } else {
            window.enable(generation_);
        }
        window.display();
    }

    // Besides answering, a successful check leaves the breed's record in the ZTB10 buffer, where
    // showDescriptions takes the name from. The three checks below work the same way.
    bool breedKnown() {
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = dict::R10().BREEDCODE;
        return fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
    }
    // Both parts of the key are filled in, so a generation code that exists only under another
    // breed is not accepted.
    bool generationKnown() {
        dict::Access::ZTB16().ClearBuffer();
        dict::B16().BREEDCODE = dict::R10().BREEDCODE;
        dict::B16().GENERATION = dict::R10().GENERATION;
        return fetchBy(dict::Access::ZTB16(), "B16:KEYBREEDAPPENDIX");
    }
    bool sexKnown() {
        dict::Access::ZKS03().ClearBuffer();
        dict::CS03().SEX = dict::R10().SEX;
        return fetchBy(dict::Access::ZKS03(), "CS03:SEXKEY");
    }
    bool regClassKnown() {
        dict::Access::ZKS05().ClearBuffer();
        dict::CS05().REGCLASS = dict::R10().REGCLASS;
        return fetchBy(dict::Access::ZKS05(), "CS05:REGCLASSKEY");
    }

    // Blank codes and 0 need no look-up.
    bool known(int field) {
        const dict::ZTR10Record& r = dict::R10();
        if (field == breed_) return r.BREEDCODE.clipped().empty() || breedKnown();
        if (field == generation_) return r.GENERATION.clipped().empty() || generationKnown();
        if (field == sex_) return r.SEX == 0 || sexKnown();
        // Whatever is not breed, generation or sex is treated as the registration class, so pass
        // no other field here.
        return r.REGCLASS == 0 || regClassKnown();
    }

    // The field's picker; the choice replaces the code. False, with the cursor
    // back in the field and the typed code kept, when nothing was chosen.
    bool lookUp(int field) {
        dict::ZTR10Record& r = dict::R10();
        bool chosen = false;
        if (field == breed_) {
            // The picker leaves its chosen record in the file's buffer. The code is copied into
            // R10 at once, because the next showDescriptions reads that buffer afresh.
            if ((chosen = pickRegistered(kBreeds))) r.BREEDCODE = dict::B10().BREEDCODE;
        } else if (field == generation_) {
            if ((chosen = pickRegistered(kGenerations))) {
                // The breed is taken along with the generation, so the stored pair always matches
                // one ZTB16 record even when the choice belongs to another breed.
                r.BREEDCODE = dict::B16().BREEDCODE;
                r.GENERATION = dict::B16().GENERATION;
            }
        } else if (field == sex_) {
            // The sex picker is a shared function called directly, whereas the other three go
            // through the registry.
            if ((chosen = pickShared(shared::SelectSex))) r.SEX = static_cast<std::uint8_t>(dict::CS03().SEX);
        } else if ((chosen = pickRegistered(kRegClasses))) {
            r.REGCLASS = dict::CS05().REGCLASS;
        }
        window.display();
        if (!chosen) window.select(field);
        return chosen;
    }

    // The descriptions of the codes as they stand; an unknown code shows none.
    void showDescriptions() {
        // Each description is read straight after its own check, while the buffer still holds the
        // record found. A failed check blanks the text, so the name of an earlier code does not
        // linger.
        window[breedName_].text = breedKnown() ? dict::B10().BREEDDESCRIPTION.clipped() : "";
        window[generationName_].text = generationKnown() ? dict::B16().DESCRIPTION.clipped() : "";
        window[sexName_].text = sexKnown() ? dict::CS03().DESCRIPTION.clipped() : "";
        window[regClassName_].text = regClassKnown() ? dict::CS05().DESCRIPTION.clipped() : "";
    }

    // Control numbers handed out by the window as the constructor adds the controls. The event
    // methods compare window.field() with them.
    int action_ = 0, description_ = 0, type_ = 0, minimum_ = 0, maximum_ = 0, breed_ = 0, breedName_ = 0;
    int generation_ = 0, generationName_ = 0, sex_ = 0, sexName_ = 0, regClass_ = 0, regClassName_ = 0;
    int pregnancy_ = 0, tax_ = 0;
    std::string actionText_;
};

}  // namespace

// Each call builds a new window, so no control state carries over from one record to the next. The
// list below uses this function as its form.
void EditStockRegister() {
    EditStockRegisterWindow window;
    window.Run();
}

void SetUpStockReg() {
    using vlk02::Entry;
    // Built once, on the first call, and kept for later ones. The six columns must stay in the
    // order of the format string: description, minimum and maximum age, tax value, management
    // value, LSU factor. The register number is listed as hidden and so has no column in the
    // format.
    static const vlk02::CodeTableDesign design{
        .procedure = "SetUpStockReg",
        .file = dict::file::ZTR10,
        .title = "Set Up Stock Register",
        .columns = {{"R10:DESCRIPTION", Entry::AsTyped, false},
                    {"R10:MINIMUMAGEDAYS", Entry::AsTyped, false},
                    {"R10:MAXIMUMAGEDAYS", Entry::AsTyped, false},
                    {"R10:TAXVALUE", Entry::AsTyped, false},
                    {"R10:MANAGEMENTVALUE", Entry::AsTyped, false},
                    {"R10:LSU", Entry::AsTyped, false}},
        .hidden = {"R10:REGISTERNUMBER"},
        .format =
            "160L(2)|M~Description~@s40@"
            "[24R(2)|M~Min~L@n3@24R(2)|M~Max~L@n3@]|M~Age Months~"
            "[60R(2)|M~Tax~L@n-13.2@60R(2)|M~Management~L@n-13.2@]|M~Unit Values~"
            "40R(2)|M~LSU factor~L@n5.3@",
        .tabs = {{"", {"R10:DESCRIPTION"}, classlib::LocatorKind::Step}},
        .deleting = vlk02::CodeTableDelete::ByForm,
        .headerSort = true,
        .openRelated = true,
        .form = EditStockRegister,
    };
    vlk02::runCodeTable(design);
}

}  // namespace vlk05
