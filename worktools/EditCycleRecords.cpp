// EditCycleRecords: one stored cycle record changed field by field, as typed.
// Nothing is recalculated (cycle days, the cow's service and in-calf fields
// stay as they are): records are entered with their consequences in the
// breeding windows. Which fields can be typed in follows the type of cycle.
//
// Guarantees: only changes and views; an insert request is refused before
// the window takes input and writes nothing. The record is written through
// the relation manager of ZTA10, so a refused write is reported and the form
// stays open.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/FormManager.h"
#include "platform/runtime/Text.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
using Items = std::vector<std::pair<std::string, std::string>>;

class EditCycleRecordsWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditCycleRecordsWindow()
        : CodeFormFile(dict::file::ZTA10), FormManager("EditCycleRecords", "Edit Raw Cycle Data", *formView_) {
        StyleKind = 2;
        InsertAllowed = false;
        lactation_ = entry("A10:LACTNUMBER", "&Calving Number .:", "@n2");
        cycleDate_ = entry("A10:CYCLEDATE", "Cycle &Date .:", "@d17");
        type_ = dropList("?LOC:TYPEOFCYCLE", "&Type of Cycle .:", "A10:TYPEOFCYCLE");
        window.setFormat(type_, "160L(2)|M~Type of Cycle~@s40@12R(2)|M~Cd~L@n2@");
        inseminationDate_ = entry("A10:INSEMINATIONDATE", "Br&eed date (In) .:", "@d17");
        outDate_ = entry("A10:BREEDINGOUTDATE", "Breed date (O&ut) .:", "@d17");
        breedingNumber_ = entry("A10:BREEDINGNUMBER", "Breeding &Number .:", "@n3");
        bull_ = dropList("?LOC:SIRENAME", "&Bull used .:", "A10:SIRENUMBER");
        window.setFormat(bull_, "56L(2)|M~Bull~@s14@100L(2)|M~Name~@s25@");
        observer_ = dropList("?LOC:OBSERVER", "&Observer .:", "A10:OBSERVERCODE");
        window.setFormat(observer_, "160L(2)|M~Name~@s40@20L(2)|M~Code~@s4@");
        inseminator_ = dropList("?LOC:INSEMINATOR", "I&nseminator .:", "A10:INSEMINATORCODE");
        window.setFormat(inseminator_, "160L(2)|M~Inseminator~@s40@20L(2)|M~Code~@s4@");
        straws_ = entry("A10:NUMBEROFSTRAWS", "Number of Stra&ws .:", "@n4.1");
        cowMass_ = entry("A10:COWMASS", "Cow &Mass .:", "@n4");
        score_ = entry("A10:CONDITIONSCORE", "C&ondition Score .:", "@n3.1");
        batch_ = entry("A10:BATCHNUMBER", "Batc&h Number .:", "@s10");
        veterinary_ = entry("A10:VETERINARY", "&Veterinary .:", "@s40");
        cicResult_ = entry("A10:CICRESULT", "Cic and B&y Whom? .:", "@s1");
        window[cicResult_].upper = true;
        // The tip as the system has always shown it, cut at 40 characters.
        window[cicResult_].tip = "Certified in Calf result (Y/J or N or bl";
        certifiedBy_ = entry("A10:CERTIFIEDBYWHOM", {}, "@s25");
        embryos_ = entry("A10:NUMBEROFEMBRYO", "&How many Embryo's .:", "@n4");
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTS20O).Open();
        for (int file : {dict::file::ZKS10, dict::file::ZTC10S, dict::file::ZTS20})
            dict::access(file).UseFile();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTS20O).Close(); }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        fillLists();
        closeForStoredType(dict::A10().TYPEOFCYCLE);
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == type_ && !AcceptingAll()) {
            window.update(type_);
            openForChosenType(dict::A10().TYPEOFCYCLE);
        }
        return FormManager::TakeAccepted();
    }

  private:
    int entry(const std::string& field, const std::string& prompt, const std::string& picture) {
        const int id = fieldControl(window, ControlType::Entry, field, prompt, picture);
        AddHistoryField(id);
        return id;
    }
    int dropList(const std::string& equate, const std::string& prompt, const std::string& field) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::DropList, equate);
        window.setUse(id, vlk02::fieldBinding(field));
        return id;
    }

    // The four lists, each showing the stored choice.
    void fillLists() {
        setDropItems(window, type_, codeItems(dict::file::ZKS10, "CS10:DESCRIPTIONKEY", "CS10:TYPEOFCYCLE",
                                              "CS10:DESCRIPTION"));
        window.setItems(bull_, bullItems(dict::A10().SIRENUMBER));
        setDropItems(window, observer_, staffItems(dict::Access::ZTS20(), dict::S20()));
        setDropItems(window, inseminator_, staffItems(dict::Access::ZTS20O(), dict::S20O()));
        window.display(bull_);
    }

    // The live bulls (class 2) by code. A stored bull that is not one of them
    // comes first, by its code (or its number when no animal has it), so that
    // opening and saving the form never changes the record's bull.
    static Items bullItems(std::uint32_t stored) {
        Items bulls;
        bool storedListed = stored == 0;
        dict::FileAccessClass& sires = dict::Access::ZTC10S();
        sires.ClearBuffer();
        dict::C10S().ANIMALCLASS = 2;
        sires.SetOrderFromBuffer(shared::keyIndex("C10S:KEYANIMALCLASSANIMALCODE"));
        while (sires.TryNext() == 0 && dict::C10S().ANIMALCLASS == 2) {
            bulls.emplace_back(dict::C10S().ANIMALCODE.clipped(), std::to_string(dict::C10S().ANIMALNUMBER));
            if (dict::C10S().ANIMALNUMBER == stored) storedListed = true;
        }
        if (!storedListed) {
            sires.ClearBuffer();
            dict::C10S().ANIMALNUMBER = stored;
            const std::string shown =
                fetchBy(sires, "C10S:ANIMALNUMBERKEY") ? dict::C10S().ANIMALCODE.clipped() : std::to_string(stored);
            bulls.insert(bulls.begin(), {shown, std::to_string(stored)});
        }
        return bulls;
    }

    template <class Person>
    static Items staffItems(dict::FileAccessClass& staff, Person& person) {
        Items items;
        staff.ClearBuffer();
        staff.SetOrder(shared::keyIndex("S20:STAFFCODEKEY"));
        while (staff.TryNext() == 0) items.emplace_back(person.NAME.clipped(), person.STAFFCODE.clipped());
        return items;
    }

    void close(std::initializer_list<int> fields) {
        for (int field : fields) window.disable(field);
    }

    // Every field starts open; only the stored type's fields are closed.
    void closeForStoredType(int type) {
        switch (type) {
            case 0:
                close({inseminationDate_, outDate_, breedingNumber_, bull_, observer_, inseminator_, straws_,
                       batch_, certifiedBy_, embryos_});
                break;
            case 1:
            case 2:
                close({observer_, inseminator_, straws_, batch_, certifiedBy_, embryos_});
                break;
            case 3:
                close({certifiedBy_, embryos_});
                break;
            case 99:
                close({type_, inseminationDate_, outDate_, breedingNumber_, bull_, observer_, inseminator_,
                       straws_, cowMass_, score_, batch_, embryos_});
                break;
            default:
                break;
        }
    }

    // A chosen type opens or closes the fields of its row; an unknown type
    // leaves every field as it was. Nothing typed is cleared.
    void openForChosenType(int type) {
        struct Row {
            bool service, staff, veterinary, certified, embryos;
        };
        Row row{};
        switch (type) {
            case 0: row = {false, false, true, false, false}; break;
            case 1:
            case 2: row = {true, false, true, false, false}; break;
            case 3:
            case 4: row = {true, true, true, false, false}; break;
            case 5: row = {false, false, true, false, true}; break;
            case 99: row = {false, false, false, true, false}; break;
            default: return;
        }
        for (int field : {inseminationDate_, outDate_, breedingNumber_, bull_}) window.disable(field, !row.service);
        for (int field : {observer_, inseminator_, straws_, batch_}) window.disable(field, !row.staff);
        window.disable(veterinary_, !row.veterinary);
        for (int field : {cicResult_, certifiedBy_}) window.disable(field, !row.certified);
        window.disable(embryos_, !row.embryos);
    }

    int lactation_ = 0, cycleDate_ = 0, type_ = 0, inseminationDate_ = 0, outDate_ = 0, breedingNumber_ = 0;
    int bull_ = 0, observer_ = 0, inseminator_ = 0, straws_ = 0, cowMass_ = 0, score_ = 0, batch_ = 0;
    int veterinary_ = 0, cicResult_ = 0, certifiedBy_ = 0, embryos_ = 0;
};

}  // namespace

void EditCycleRecords() {
    EditCycleRecordsWindow window;
    window.Run();
}

}  // namespace vlk06
