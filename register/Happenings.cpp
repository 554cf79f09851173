// Happenings, EditHerdsHappenings and SelectHappeningsType: the events the
// herd's routine calls for a number of days after birth, calving or breeding,
// or in a month of the year, each possibly compulsory with the ailment to
// check and the sexes it applies to.
//
// What it guarantees: the form keeps only the fields of the happening's type
// (choosing a type clears the others), and never stores a type-4 happening
// with a month outside 1 to 12.
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// The values are the ones stored in HAPPENINGSTYPE. The first three must stay consecutive, as
// layOut tests them as a range.
enum Type { AfterBirth = 1, AfterCalving, AfterBreeding, MonthOfYear };

// Lists the happenings with the days that belong to each row's type, and can narrow the second tab
// to one type. TakeAccepted stores the type picked in chosenType_, and the view's filter reads it
// when the list is filled again.
class HappeningsWindow : public vlk02::CodeTableWindow {
  public:
    explicit HappeningsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        selectType_ = window.add(ControlType::Button, "?SelectType", "Select a Type", window.find("?Tab:2"));
        window[selectType_].tip = "Select a specific type to filter on";
    }
    void OpenFiles() override {
        // Opened before the list and closed after it, because ShowRow looks up type descriptions
        // in this file while rows are drawn.
        dict::relate(dict::file::ZKS06).Open();
        CodeTableWindow::OpenFiles();
        window[list_].iconTable = {"~SmallTik.Ico"};
        // The row's fields: the shown ones, then the other types' days.
        enum { Kind = 2, Compulsory, Minimum, Maximum, Calving, MaxCalving, Breeding, MaxBreeding, Month };
        // Off the second tab every row passes. On it a row passes when its type equals
        // chosenType_, which is 0 until a type has been picked.
        view().setFilter([this](const classlib::ViewRow& row) {
            return window[sheet_].selection != 2 || rt::takenAsNumber<int>(row.fields[Kind]) == chosenType_;
        });
        // Changes what is shown, not the row itself, so the stored type and days remain available
        // to the filter. Cells count from 1 and fields from 0, hence the + 1 throughout.
        list().ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            auto number = [&row](int field) { return rt::takenAsNumber<long>(row.fields[static_cast<std::size_t>(field)]); };
            list().SetCell(shown, Kind + 1,
                           lookUp(dict::file::ZKS06, "HAPPENINGSTYPEKEY", "CS06:HAPPENINGSTYPE", row.fields[Kind],
                                  "CS06:DESCRIPTION"));
            // Icon 1 is the first entry of iconTable, the tick; 0 shows none.
            list().SetIcon(shown, Compulsory + 1, number(Compulsory) != 0 ? 1 : 0);
            // Starting from the month covers type 4, which has no case below. A type-4 row with
            // month 6 gives 6 and 0, while a type-2 row with calving days 30 and 45 gives 30 and
            // 45.
            long minimum = number(Month), maximum = 0;
            switch (number(Kind)) {
                case AfterBirth: minimum = number(Minimum), maximum = number(Maximum); break;
                case AfterCalving: minimum = number(Calving), maximum = number(MaxCalving); break;
                case AfterBreeding: minimum = number(Breeding), maximum = number(MaxBreeding); break;
                default: break;
            }
            list().SetCell(shown, Minimum + 1, std::to_string(minimum));
            list().SetCell(shown, Maximum + 1, std::to_string(maximum));
        };
    }
    void CloseFiles() override {
        CodeTableWindow::CloseFiles();
        dict::relate(dict::file::ZKS06).Close();
    }
    Level TakeAccepted() override {
        if (window.field() != selectType_) return CodeTableWindow::TakeAccepted();
        // The picker leaves its choice in the CS06 buffer. It must be copied before the list is
        // filled again, since the filter compares rows with chosenType_ and ShowRow looks up other
        // types in the same file.
        if (runPicker(SelectHappeningsType)) {
            chosenType_ = dict::CS06().HAPPENINGSTYPE;
            list().ResetFromStart();
            Reset(true);
        }
        window.select(list_);
        return Level::Benign;
    }

  private:
    int selectType_ = 0;
    int chosenType_ = 0;
};

// The two files describe() reads to show the names of the type and the ailment.
constexpr int kFormFiles[] = {dict::file::ZKS06, dict::file::ZTV10};


// Edits one happening, with the controls that are open depending on its type. An accepted type
// goes through typeAccepted and typeTaken to layOut, which clears and disables what the type does
// not use; describe then reads the two descriptions again. The base classes are built in the order
// listed, and FormManager must stay last because its constructor is handed *formView_.
class EditHerdsHappeningsWindow : private OpenRelations,
                                  private vlk02::CodeFormFile,
                                  public classlib::FormManager {
  public:
    EditHerdsHappeningsWindow()
        : OpenRelations(kFormFiles),
          CodeFormFile(dict::file::ZTV13),
          FormManager("EditHerdsHappenings", "Edit Herd Happenings Files", *formView_) {
        StyleKind = 2;
        entry("V13:HAPPENINGSCODE", "Happenings &Code .:", "@s3", 0, true);
        entry("V13:HAPPENINGSDESCRIPTION", "&Description .:", "@s40");
        type_ = entry("V13:HAPPENINGSTYPE", "&Type .:", "@n1b");
        typeButton_ = window.add(ControlType::Button, "?LookupType", "...");
        window[typeButton_].tip = "Press to select a Happening type";
        shown("?CS06:DESCRIPTION", "CS06:DESCRIPTION");
        // The day fields are children of their group, so enableGroup can switch a type's fields
        // together.
        birth_ = window.add(ControlType::Group, "?BirthGroup", "Days after &Birth");
        birthDays_ = entry("V13:DAYSAFTERBIRTH", "Minimum days .:", "@n4b", birth_);
        entry("V13:MAXIMUMDAYSBIRTH", "Maximum days  .:", "@n4b", birth_);
        calving_ = window.add(ControlType::Group, "?CalvingGroup", "Days after Cal&ving");
        calvingDays_ = entry("V13:DAYSAFTERCALVING", "Minimum days .:", "@n4b", calving_);
        entry("V13:MAXIMUMDAYSCALVING", "Maximum days .:", "@n4b", calving_);
        breeding_ = window.add(ControlType::Group, "?BreedingGroup", "Days after Breedi&ng");
        breedingDays_ = entry("V13:DAYSAFTERBREEDING", "Minimum days .:", "@n4b", breeding_);
        entry("V13:MAXIMUMDAYSBREEDING", "Maximum Days  .:", "@n4b", breeding_);
        monthGroup_ = window.add(ControlType::Group, "?MonthGroup", "Month of the &Year");
        month_ = entry("V13:MONTHOFYEAR", "Month Number .:", "@n2b", monthGroup_);
        compulsory_ = window.add(ControlType::Check, "?V13:ISCOMPULSORY", "This Happening is Comp&ulsory");
        window.setUse(compulsory_, fieldBinding("V13:ISCOMPULSORY"));
        specifications_ = window.add(ControlType::Group, "?CompulsoryGroup", "Comp&ulsory Specifications");
        ailment_ = entry("V13:AILMENTCODE", "&Ailment Code .:", "@s3", specifications_, true);
        ailmentButton_ = window.add(ControlType::Button, "?LookupAilment", "...", specifications_);
        window[ailmentButton_].tip = "Press to select an Ailment";
        shown("?V10:AILMENTDESCRIPTION", "V10:AILMENTDESCRIPTION", specifications_);
        // The option sits inside the specifications and its radios inside the option. Switching
        // the specifications therefore switches these too, which is why callers set the sex again
        // afterwards.
        sex_ = window.add(ControlType::Option, "?V13:COMPULSORYSEX", "Compulsory Se&x", specifications_);
        window.setUse(sex_, fieldBinding("V13:COMPULSORYSEX"));
        int value = 0;
        // Each radio's value is its position, so the second choice, "2 - Bulls", stores 2.
        for (const char* text : {"1 - Heifers / Cows", "2 - Bulls", "3 - Both Sexes"}) {
            const int radio = window.add(ControlType::Radio, "?V13:COMPULSORYSEX:" + std::to_string(++value),
                                         text, sex_);
            window[radio].value = std::to_string(value);
        }
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok_);
        SetCancelControl(cancel);
    }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        // An existing record is laid out by its stored type at once, without moving the cursor. A
        // new one is laid out when its type is taken.
        if (Request == classlib::ChangeRecord) layOut(false);
        describe();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == typeButton_) return typeTaken(false);
        if (field == ailmentButton_) return ailmentTaken(false);
        // Brings the typed values into the record first, since the month check below reads the
        // record and not the screen.
        window.update();
        // The month is checked before the base class sees OK. Returning here keeps it from saving,
        // and the cursor is already on the month.
        if (field == ok_ && !monthValid()) return Level::Benign;
        const Level level = FormManager::TakeAccepted();
        // While the form accepts all its fields in one pass, the steps below are skipped, so no
        // picker opens and the cursor does not jump.
        if (!Opened || AcceptingAll()) return level;
        if (field == type_) return typeAccepted();
        // The result is not needed here: a bad month has already been zeroed and given the cursor.
        // OK checks it again.
        if (field == month_) monthValid();
        if (field == compulsory_) compulsoryAccepted();
        if (field == ailment_) return ailmentAccepted();
        describe();
        return level;
    }

  private:
    // Adds a prompt and its entry, and returns the entry's number; the prompt is not kept. With a
    // parent given, both belong to that group and are switched with it.
    int entry(const char* field, const char* prompt, const char* picture, int parent = 0, bool upper = false) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt, parent);
        const int id = window.add(ControlType::Entry, std::string("?") + field, "", parent);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        return id;
    }
    void shown(const char* equate, const char* field, int parent = 0) {
        const int id = window.add(ControlType::String, equate, "", parent);
        window.setUse(id, fieldBinding(field));
    }

    // A group and everything inside it.
    void enableGroup(int group, bool enabled) {
        // Climbs from each control through its parents until the group or the top, 0, is met. A
        // sex radio climbs to sex_ and then to specifications_, so it is found for either group.
        // The group itself matches at the first step.
        for (int id = 1; id <= window.lastControl(); ++id) {
            if (!window.exists(id)) continue;
            for (int at = id; at != 0; at = window[at].parent)
                if (at == group) {
                    window.disable(id, !enabled);
                    break;
                }
        }
    }

    // The fields of the happening's type, the others cleared.
    void layOut(bool moveFocus) {
        // Changes the record as well as the controls, so it must run whenever the type changes. A
        // type outside 1 to 4 clears nothing and gets just the compulsory rule at the end.
        dict::ZTV13Record& happening = dict::V13();
        const int type = happening.HAPPENINGSTYPE;
        if (type >= AfterBirth && type <= AfterBreeding) {
            // Zeroes the pairs of the other two types. Type 2 keeps its calving days and loses the
            // birth days, the breeding days and the month.
            if (type != AfterBirth) happening.DAYSAFTERBIRTH = happening.MAXIMUMDAYSBIRTH = 0;
            if (type != AfterCalving) happening.DAYSAFTERCALVING = happening.MAXIMUMDAYSCALVING = 0;
            if (type != AfterBreeding) happening.DAYSAFTERBREEDING = happening.MAXIMUMDAYSBREEDING = 0;
            happening.MONTHOFYEAR = 0;
            enableGroup(birth_, type == AfterBirth);
            enableGroup(calving_, type == AfterCalving);
            enableGroup(breeding_, type == AfterBreeding);
            enableGroup(monthGroup_, false);
            window.enable(compulsory_);
            enableGroup(specifications_, true);
            // Calving and breeding concern females: the sex is fixed then.
            if (type != AfterBirth) happening.COMPULSORYSEX = 1;
            // Must follow the enabling of the specifications, which has just switched the sex on
            // with them.
            enableGroup(sex_, type == AfterBirth);
            if (moveFocus)
                window.select(type == AfterBirth ? birthDays_ : type == AfterCalving ? calvingDays_ : breedingDays_);
        } else if (type == MonthOfYear) {
            happening.DAYSAFTERBIRTH = happening.MAXIMUMDAYSBIRTH = 0;
            happening.DAYSAFTERCALVING = happening.MAXIMUMDAYSCALVING = 0;
            happening.DAYSAFTERBREEDING = happening.MAXIMUMDAYSBREEDING = 0;
            // A month happening is not compulsory and has no ailment or sex, so these are cleared
            // before their controls are disabled and no hidden values are saved.
            happening.ISCOMPULSORY = 0;
            happening.AILMENTCODE = "";
            happening.COMPULSORYSEX = 0;
            for (int group : {birth_, calving_, breeding_, specifications_}) enableGroup(group, false);
            window.disable(compulsory_);
            enableGroup(monthGroup_, true);
            if (moveFocus) window.select(month_);
        }
        // Comes last because the branch for types 1 to 3 enables the specifications whether or not
        // the happening is compulsory.
        if (happening.ISCOMPULSORY == 0) enableGroup(specifications_, false);
        window.display();
    }

    // Clears each buffer before setting its key, so a type of 0 or a blank ailment shows no
    // description from an earlier record. Such codes are not looked up.
    void describe() {
        dict::Access::ZKS06().ClearBuffer();
        dict::CS06().HAPPENINGSTYPE = dict::V13().HAPPENINGSTYPE;
        if (dict::V13().HAPPENINGSTYPE != 0) fetchBy(dict::file::ZKS06, "HAPPENINGSTYPEKEY");
        dict::Access::ZTV10().ClearBuffer();
        dict::V10().AILMENTCODE = dict::V13().AILMENTCODE.clipped();
        if (!dict::V13().AILMENTCODE.clipped().empty()) fetchBy(dict::file::ZTV10, "AILMENTCODEKEY");
        window.display();
    }

    // A type of 0 is let through without a picker. Other types are looked up first, and the result
    // tells typeTaken whether the code is on file.
    Level typeAccepted() {
        if (dict::V13().HAPPENINGSTYPE == 0) return Level::Benign;
        dict::Access::ZKS06().ClearBuffer();
        dict::CS06().HAPPENINGSTYPE = dict::V13().HAPPENINGSTYPE;
        return typeTaken(fetchBy(dict::file::ZKS06, "HAPPENINGSTYPEKEY"));
    }
    Level typeTaken(bool onFile) {
        if (foundOrPicked(onFile, Request, SelectHappeningsType)) {
            // The type is copied before describe() runs, because describe() clears the CS06 buffer
            // and fills it again from the record.
            dict::V13().HAPPENINGSTYPE = dict::CS06().HAPPENINGSTYPE;
            layOut(true);
        }
        describe();
        return Level::Benign;
    }

    // A type-4 month outside 1 to 12 becomes 0 and gets the cursor; false then.
    bool monthValid() {
        // Types 1 to 3 pass whatever the month holds, as it is not theirs. For type 4, 12 passes,
        // while 0 and 13 both fail and leave 0.
        dict::ZTV13Record& happening = dict::V13();
        if (happening.HAPPENINGSTYPE != MonthOfYear || (happening.MONTHOFYEAR >= 1 && happening.MONTHOFYEAR <= 12))
            return true;
        happening.MONTHOFYEAR = 0;
        window.display();
        window.select(month_);
        return false;
    }

    void compulsoryAccepted() {
        if (dict::V13().ISCOMPULSORY != 0) {
            enableGroup(specifications_, true);
            // Enabling the specifications has switched the sex on as well; for calving and
            // breeding it is switched off again.
            if (dict::V13().HAPPENINGSTYPE == AfterCalving || dict::V13().HAPPENINGSTYPE == AfterBreeding)
                enableGroup(sex_, false);
            window.select(ailment_);
        } else {
            dict::V13().AILMENTCODE = "";
            dict::V13().COMPULSORYSEX = 0;
            enableGroup(specifications_, false);
        }
    }

    // A blank ailment is accepted without a lookup or a picker.
    Level ailmentAccepted() {
        const std::string code = dict::V13().AILMENTCODE.clipped();
        if (code.empty()) return Level::Benign;
        dict::Access::ZTV10().ClearBuffer();
        dict::V10().AILMENTCODE = code;
        return ailmentTaken(fetchBy(dict::file::ZTV10, "AILMENTCODEKEY"));
    }
    // Serves both the typed code and the button, which passes false because it has looked nothing
    // up. The code is copied before describe() clears the V10 buffer, and the cursor moves on to
    // the sex if an ailment was taken.
    Level ailmentTaken(bool onFile) {
        const bool taken = foundOrPicked(onFile, Request, vlk02::Ailments);
        if (taken) dict::V13().AILMENTCODE = dict::V10().AILMENTCODE.clipped();
        describe();
        if (taken) window.select(sex_);
        return Level::Benign;
    }

    int type_ = 0, typeButton_ = 0, birth_ = 0, birthDays_ = 0, calving_ = 0, calvingDays_ = 0, breeding_ = 0,
        breedingDays_ = 0, monthGroup_ = 0, month_ = 0, compulsory_ = 0, specifications_ = 0, ailment_ = 0,
        ailmentButton_ = 0, sex_ = 0, ok_ = 0;
};

}  // namespace

// Runs as a picker only. Its callers take the chosen row from the CS06 buffer.
void SelectHappeningsType() {
    static const vlk02::CodeTableDesign design{
        .procedure = "SelectHappeningsType",
        .file = dict::file::ZKS06,
        .title = "Select a Happenings Type",
        .columns = {{"CS06:HAPPENINGSTYPE"}, {"CS06:DESCRIPTION"}},
        .format = "24R(2)|M~Type~L@n2@160L(2)|M~Description~@s40@",
        .tabs = {{"&Type", {"CS06:HAPPENINGSTYPE"}}, {"&Description", {"CS06:DESCRIPTION"}}},
        .pickerOnly = true,
    };
    vlk02::runCodeTable(design);
}

void EditHerdsHappenings() {
    EditHerdsHappeningsWindow window;
    window.Run();
}

void Happenings() {
    // The columns and then the hidden fields give the field numbers 0 to 10 that
    // HappeningsWindow's enum uses, so both must change together. The second tab sorts by type and
    // then code, which leaves one type's rows in code order.
    static const vlk02::CodeTableDesign design{
        .procedure = "Happenings",
        .file = dict::file::ZTV13,
        .title = "Herd Happenings Files",
        .columns = {{"V13:HAPPENINGSCODE"},
                    {"V13:HAPPENINGSDESCRIPTION"},
                    {"V13:HAPPENINGSTYPE"},
                    {"V13:ISCOMPULSORY"},
                    {"V13:DAYSAFTERBIRTH"},
                    {"V13:MAXIMUMDAYSBIRTH"}},
        .hidden = {"V13:DAYSAFTERCALVING", "V13:MAXIMUMDAYSCALVING", "V13:DAYSAFTERBREEDING",
                   "V13:MAXIMUMDAYSBREEDING", "V13:MONTHOFYEAR"},
        .format = "24L(2)|M~Cde~@s3@160L(2)|M~Happenings Description~@s40@160L(2)|M~Type~@s40@"
                  "12CI|M~!~@n3@32R(2)|M~Min/Month~L@n3b@24R(2)|M~Max~L@n3b@",
        .tabs = {{"&All", {"V13:HAPPENINGSCODE"}},
                 {"&Happenings Type", {"V13:HAPPENINGSTYPE", "V13:HAPPENINGSCODE"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditHerdsHappenings,
    };
    HappeningsWindow window(design);
    window.Run();
}

}  // namespace vlk04
