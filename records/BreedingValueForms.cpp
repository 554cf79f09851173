// EditBlup, EditBreedplanGroup and EditBreedplanInterim: the outside breeding
// values of the animal in the caller's ZTC10 buffer, one record per form. The
// form shows the animal's first record of the file and changes it, or starts
// empty and adds one. The values are stored as typed; a write that fails is
// reported and the form stays open, so nothing typed is lost silently.
#include <cstdint>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowRequests.h"
#include "records/Vlk05.h"
#include "shared/StraightWrite.h"

namespace vlk05 {

namespace {

using classlib::Level;

// The shared code form with one addition: the animal's code in the title. Fields, file and saving
// come from the design handed to the base class.
class BreedingValueForm : public vlk02::CodeFormWindow {
  public:
    BreedingValueForm(const vlk02::CodeFormDesign& design, std::string code)
        : CodeFormWindow(design), code_(std::move(code)) {}

    // The base runs first because the title extended here is read back from the window. With code
    // AB12 the BLUP form is headed "Edit Blup (Intergis) Recordings for AB12". On another level
    // than Benign the title is left as it is.
    Level Init() override {
        const Level level = CodeFormWindow::Init();
        if (level == Level::Benign) window.setTitle(window.title() + " " + code_);
        return level;
    }

  private:
    std::string code_;
};

// The picture of a text field: its width.
std::string textPicture(const std::string& label) {
    // The width follows the dictionary: a field of size 6 gives "@s6". A label the dictionary does
    // not know raises no error here but gives "@s5", so a mistyped name shows up as a wrong width.
    const auto info = dict::findField(label);
    return "@s" + std::to_string(info ? info->declaration->size : 5);
}

// One value and its accuracy. The field names carry no file prefix; EditBlup puts "B90:" in front
// of them.
struct ValueRow {
    const char* label;
    const char* value;
    const char* accuracyLabel;
    const char* accuracy;
};

// Expects the animal in the ZTC10 buffer. The key must be the one by animal number in design.file,
// and animalNumber must point at the number field in that same file's record buffer, because the
// fetch takes its key value from there.
void runForm(vlk02::CodeFormDesign design, const char* animalKey, std::uint32_t* animalNumber) {
    // Number and code are copied out first, so the later steps do not depend on the ZTC10 buffer
    // staying on this animal.
    const std::uint32_t animal = dict::C10().ANIMALNUMBER;
    const std::string code = dict::C10().ANIMALCODE.clipped();
    // The request the caller passed is taken over; the record decides.
    classlib::GlobalRequest() = 0;
    // Puts the animal's number into the record, so an added one belongs to this animal. Pointer
    // and number are captured by value, which keeps the function valid wherever the design is
    // copied.
    design.prime = [animalNumber, animal] {
        *animalNumber = animal;
        return true;
    };
    BreedingValueForm form(design, code);
    dict::FileAccessClass& file = dict::access(design.file);
    // Clear first, then set the number: the other way round the key value would be wiped before
    // the fetch.
    file.ClearBuffer();
    *animalNumber = animal;
    // This fetch makes the choice between changing and adding. It also leaves a found record in
    // the buffer, so nothing may clear that buffer before the form runs.
    const bool found = file.TryFetch(shared::keyIndex(animalKey)) == 0;
    classlib::GlobalRequest() = found ? classlib::ChangeRecord : classlib::InsertRecord;
    form.Run();
}

}  // namespace

// Builds 27 fields, the recording date and then 13 pairs of value and accuracy, in the order of
// the table. The argument is not used.
void EditBlup(std::uint8_t) {
    // The accuracy names follow no single pattern (YEARDIRECT goes with YEARACC, KLEIBERRATIO with
    // KLBACC), so they are listed and not derived from the value names.
    static const ValueRow rows[] = {
        {"Birth Direct .:", "BIRTHDIRECT", "Birth Direct Accuracy .:", "BIRTHDIRECTACC"},
        {"Birth Maternal .:", "BIRTHMATERNAL", "Birth Maternal Acc .:", "BIRTHMATERNALACC"},
        {"Calf Tempo .:", "CALFTEMPO", "Calf Tempo Acc .:", "CALFTEMPOACC"},
        {"Wean Direct .:", "WEANDIRECT", "Wean Direct Acc .:", "WEANDIRECTACC"},
        {"Wean Maternal .:", "WEANMATERNAL", "Wean Maternal Acc .:", "WEANMATERNALACC"},
        {"Year Direct .:", "YEARDIRECT", "Year Direct Acc .:", "YEARACC"},
        {"18 Months Direct .:", "MONTHDIRECT", "18 Months Acc .:", "MONTHACC"},
        {"Feed Conversion Ratio .:", "FEEDCONVERSIONRATIO", "FCR Accuracy .:", "FCRACC"},
        {"Avearage Daily Gain .:", "AVEARAGEDAILYGAIN", "ADG Accuracy .:", "ADGACC"},
        {"Kleiber Ratio .:", "KLEIBERRATIO", "Kleiber Acc .:", "KLBACC"},
        {"Scrotum Circumference .:", "SCROTUMCIRCUMFERENCE", "Scrotum Acc .:", "SCRACC"},
        {"Shoulder Height .:", "SHOULDERHEIGHT", "Shoulder Height Acc .:", "SHDACC"},
        {"Body Length .:", "BODYLENGTH", "Body Length Acc .:", "BODYLENGTHACC"},
    };
    vlk02::CodeFormDesign design{
        .procedure = "EditBlup", .file = dict::file::ZTB90, .title = "Edit Blup (Intergis) Recordings for"};
    design.fields.push_back({"B90:DATE", "Recording date .:", "@d6"});
    for (const ValueRow& row : rows) {
        // The first row becomes B90:BIRTHDIRECT and B90:BIRTHDIRECTACC. The value's picture has a
        // minus sign and two decimals, since a breeding value can be below zero; the accuracy is a
        // whole number without a sign.
        design.fields.push_back({std::string("B90:") + row.value, row.label, "@n-10.2"});
        design.fields.push_back({std::string("B90:") + row.accuracy, row.accuracyLabel, "@n6"});
    }
    runForm(std::move(design), "B90:ANIMALNRKEY", &dict::B90().ANIMALNUMBER);
}

namespace {

// The BreedPlan forms: the same labels over two files; three rows name
// different fields in each (the carcase values in the group run, the live
// scans in the interim run).
struct BreedplanRow {
    const char* label;
    const char* accuracyLabel;
    const char* groupValue;
    const char* groupAccuracy;
    // Null means that the interim file uses the same field name as the group file.
    const char* interimValue;
    const char* interimAccuracy;
};

// Builds either form from one table, so a change to a row reaches both. The result is 33 fields:
// the analysis date and 16 pairs.
void runBreedplanForm(bool interim) {
    static const BreedplanRow rows[] = {
        {"Birth Weight .:", "Birth Weight Accuracy .:", "BIRTHWEIGHTEBV", "BIRTHWEIGHTACC", nullptr, nullptr},
        {"200 day Milk .:", "200 day Milk Acc .:", "DAY200MILKEBV", "DAY200MILKACC", nullptr, nullptr},
        {"200 day Growth .:", "200 day Growth Acc .:", "DAY200GROWTHEBV", "DAY200GROWTHACC", nullptr,
         nullptr},
        {"400 day Weight .:", "400 day Weight Acc .:", "DAY400WEIGHTEBV", "DAY400WEIGHTACC", nullptr,
         nullptr},
        {"600 day Weight .:", "600 day Weight Acc .:", "DAY600WEIGHTEBV", "DAY600WEIGHTACC", nullptr,
         nullptr},
        {"900 day Weight .:", "900 day Weight Acc .:", "DAY900WEIGHTEBV", "DAY900WEIGHTACC", nullptr,
         nullptr},
        {"Days to Calving .:", "Days to Calving Acc .:", "DAYSTOCALVINGEBV", "DAYSTOCALVINGACC", nullptr,
         nullptr},
        {"Gestation Length .:", "Gestation Length Acc .:", "GESTATIONLENGTHEBV", "GESTATIONLENGTHACC",
         nullptr, nullptr},
        {"Scrotal Size .:", "Scrotal Size Acc .:", "SCROTALSIZEEBV", "SCROTALSIZEACC", nullptr, nullptr},
        {"Rib Fat .:", "Rib Fat Acc .:", "CARCASERIBFATEBV", "CARCASERIBFATACC", "RIBVATEBV", "RIBFATACC"},
        {"Rump Fat .:", "Rump Fat Acc .:", "CARCASERUMPFATEBV", "CARCASERUMPFATACC", "RUMPFATEBV",
         "RUMPFATACC"},
        {"Eye-Muscle Area .:", "Eye-Muscle Area Acc .:", "CARCASEEMAEBV", "CARCASEEMAACC", "EYEMUSCLEAREAEBV",
         "EYEMUSCLEAREAACC"},
        {"Retail Beef Yield .:", "Retail Beef Yield Acc .:", "CARCASERETAILBEEFYIELDEBV",
         "CARCASERETAILBEEFYIELDACC", nullptr, nullptr},
        {"Intramuscular Fat .:", "Intramuscular Fat Acc .:", "CARCASEINTRAMUSCULARFATEBV",
         "CARCASEINTRAMUSCULARFATACC", nullptr, nullptr},
        {"Carcase Weight .:", "Carcase Weight Acc .:", "CARCASEWEIGHTEBV", "CARCASEWEIGHTACC", nullptr,
         nullptr},
        {"Mature Cow Weight .:", "Mature Cow Weight Acc .:", "MATURECOWWEIGHTEBV", "MATURECOWWEIGHTACC",
         nullptr, nullptr},
    };
    const std::string prefix = interim ? "B92:" : "B91:";
    vlk02::CodeFormDesign design{
        .procedure = interim ? "EditBreedplanInterim" : "EditBreedplanGroup",
        .file = interim ? dict::file::ZTB92 : dict::file::ZTB91,
        .title = interim ? "Edit BreedPlan Interim Breedingvalues" : "Edit BreedPlan Group Breedingvalues"};
    design.fields.push_back({prefix + "ANALYSISDATE", "Recording date .:", "@d6", "Analysis date"});
    for (const BreedplanRow& row : rows) {
        // Rib Fat gives B91:CARCASERIBFATEBV in the group form and B92:RIBVATEBV in the interim
        // form. Birth Weight has no interim name, so there it gives B92:BIRTHWEIGHTEBV.
        const std::string value = prefix + (interim && row.interimValue ? row.interimValue : row.groupValue);
        const std::string accuracy =
            prefix + (interim && row.interimAccuracy ? row.interimAccuracy : row.groupAccuracy);
        // The interim form has always spelt this label so.
        const bool gestation = std::string_view(row.groupValue) == "GESTATIONLENGTHEBV";
        // The picture is looked up with the prefixed name, so the width comes from the file being
        // edited, even where the two files differ.
        design.fields.push_back(
            {value, interim && gestation ? "Geatation Length .:" : row.label, textPicture(value)});
        design.fields.push_back({accuracy, row.accuracyLabel, "@s2"});
    }
    // Key, number field and the file chosen in the design must name the same file; mixing B91 and
    // B92 would search one file with the other's number.
    if (interim)
        runForm(std::move(design), "B92:ANIMALNRKEY", &dict::B92().ANIMALNUMBER);
    else
        runForm(std::move(design), "B91:ANIMALNRKEY", &dict::B91().ANIMALNUMBER);
}

}  // namespace

void EditBreedplanGroup(std::uint8_t) {
    runBreedplanForm(false);
}

void EditBreedplanInterim(std::uint8_t) {
    runBreedplanForm(true);
}

}  // namespace vlk05
