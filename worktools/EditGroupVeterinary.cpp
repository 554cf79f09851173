// EditGroupVeterinary: one and the same treatment for many animals: the
// whole herd, a range of codes or the tagged animals, or one birth group or
// one paddock. Every chosen animal born before the treatment date and still
// in the herd gets one treatment record in the calving it was in that day.
//
// Guarantees: the treatments and the clearing of the tags go in one
// transaction over ZTV20 and ZTC10 with every write checked: a failure rolls
// everything back, is said, and the window stays open. Cancel writes nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/TagLists.h"
#include "shared/TransactionError.h"
#include "worktools/VeterinaryCodes.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Runs a window that collects one set of treatment values and a choice of animals, then writes
// them in a single pass when OK is pressed. The constructor builds the controls and the table of
// animal, group and paddock codes. TakeAccepted sends an accepted control to the code lookup, the
// choice of animals, the tagging or the write. writeTreatments walks ZTC10 and adds a ZTV20 record
// for each animal that passes. The members bound to the entries carry the typed values, while the
// animal being read stands in the shared ZTC10 buffer, so the order in which that buffer is used
// matters.
enum Which : std::uint8_t { NoneChosen, WholeHerd, RangeOfAnimals, SingleGroup };

// A code entry checked against its file (the animals, birth groups,
// paddocks) with its picker: a shared one called as a function or one of
// another library called by name.
struct LookedUpCode {
    // Control numbers: the entry itself, its lookup button, and the control that takes the cursor
    // once a code is found or picked.
    int entry = 0, lookup = 0, next = 0;
    int file = 0;
    const char* key;
    const char* codeField;
    // Each row of the table sets just one of the two pickers. pick tries the registered name first
    // and otherwise calls this pointer, so a row with neither would call a null function.
    void (*sharedPicker)() = nullptr;
    const char* registeredPicker = nullptr;
};

class EditGroupVeterinaryWindow : public classlib::WindowManager {
  public:
    EditGroupVeterinaryWindow() : WindowManager("EditGroupVeterinary", "Edit Animal Veterinary for a Group") {
        StyleKind = 2;
        date_ = variable("?LOC:DATE", "&Date .:", classlib::UseBinding::of(date), "@d17");
        codes_.addOne(window, "LOC", VetCode::Ailment, classlib::UseBinding::of(ailment));
        codes_.addOne(window, "LOC", VetCode::Treatment, classlib::UseBinding::of(treatment));
        quantity_ = variable("?LOC:QTY", "Qt&y .:", classlib::UseBinding::of(quantity), "@n-13.3b");
        codes_.addOne(window, "LOC", VetCode::Class, classlib::UseBinding::of(classCode));
        remarks_ = variable("?LOC:REMARKS", "&Remarks .:", classlib::UseBinding::of(remarks), "@s50");
        codes_.setNext(VetCode::Ailment, codes_.entry(VetCode::Treatment));
        codes_.setNext(VetCode::Treatment, quantity_);
        codes_.setNext(VetCode::Class, remarks_);

        which_ = window.add(ControlType::Option, "?LOC:WHICHTYPE", "Which Animals?");
        window.setUse(which_, classlib::UseBinding::of(whichType));
        // The radios get the values 1, 2 and 3 in the order of the texts, which must stay the
        // order of Which: the second text gives 2, which is RangeOfAnimals. 0 is left for no
        // choice.
        int value = 0;
        for (const char* text : {"Whole Herd", "Range of Animals", "Single Group"}) {
            const int radio = window.add(ControlType::Radio, "?LOC:WHICHTYPE:" + std::to_string(++value), text, which_);
            window[radio].value = std::to_string(value);
        }
        // The range controls are children of this group, and the group and paddock controls are
        // children of ?GROUP2, so whichChosen can switch each set through one control.
        range_ = window.add(ControlType::Group, "?GROUP1", "Range of Animals");
        start_ = codeEntry(range_, "?LOC:STARTANIMAL", "&Start Animal .:", startAnimal, "?LOOKUPSTARTANIMAL",
                           "@s14");
        ending_ = codeEntry(range_, "?LOC:ENDINGANIMAL", "&Ending Animal .:", endingAnimal, "?LOOKUPENDANIMAL",
                            "@s14");
        window.add(ControlType::Prompt, "?OR", "OR", range_);
        selectAnimals_ = window.add(ControlType::Button, "?SELECTANIMALSBUTTON", "Select Animals", range_);
        group_ = window.add(ControlType::Group, "?GROUP2", "Group");
        groupCode_ = codeEntry(group_, "?LOC:GROUPCODE", "&Group .:", groupCodeText, "?LOOKUPGROUP", "@s3");
        paddock_ = codeEntry(group_, "?LOC:PADDOCK", "Paddock .:", paddockText, "?LOOKUPPADDOCKS", "@s5");
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));

        // Filled last because the rows copy control numbers, the OK button's included. The cursor
        // is led from start to ending animal to OK, and from group to paddock to OK.
        animalCodes_[0] = {start_.entry, start_.lookup, ending_.entry, dict::file::ZTC10, "C10:ANIMALCODEKEY",
                           "C10:ANIMALCODE", shared::SelectLiveAnimals};
        animalCodes_[1] = {ending_.entry, ending_.lookup, ok_, dict::file::ZTC10, "C10:ANIMALCODEKEY",
                           "C10:ANIMALCODE", shared::SelectLiveAnimals};
        animalCodes_[2] = {groupCode_.entry, groupCode_.lookup, paddock_.entry, dict::file::ZTG10,
                           "G10:GROUPCODEKEY", "G10:GROUPCODE", nullptr, "Groups"};
        animalCodes_[3] = {paddock_.entry, paddock_.lookup, ok_, dict::file::ZTP60, "P60:KEYPADDOCKCODE",
                           "P60:PADDOCKCODE", shared::SelectPaddocks};
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        for (int file : {dict::file::ZTV20, dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTV15,
                         dict::file::ZTC15, dict::file::ZTG10, dict::file::ZTP60})
            dict::access(file).UseFile();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTC10).Close(); }

    Level Init() override {
        // Copied before the base Init runs, so the title shows the animal that stood in the ZTC10
        // buffer on entry, whatever is read later.
        titleAnimal_ = dict::C10().ANIMALCODE.clipped();
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + titleAnimal_ + ")");
        codes_.enableLookUps(window);
        window.disable(groupCode_.lookup, !classlib::isRegistered("Groups"));
        window.disable(range_);
        window.disable(group_);
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (codes_.accepted(*this, field, false)) return Level::Benign;
        for (const LookedUpCode& code : animalCodes_)
            if (field == code.entry || field == code.lookup) return codeAccepted(code, field == code.lookup);
        if (field == which_) return whichChosen();
        if (field == selectAnimals_) {
            shared::MarkAnimals();
            // From here on a range goes by the tags: writeTreatments no longer looks at the start
            // and ending codes.
            tagged_ = true;
            return Level::Benign;
        }
        if (field == ok_) return treat();
        return WindowManager::TakeAccepted();
    }

    // The window's variables (bound by name to its entries).
    std::int32_t date = 0;
    rt::FixedString<3> ailment, treatment;
    rt::Decimal quantity;
    rt::FixedString<2> classCode;
    rt::FixedString<50> remarks;
    std::uint8_t whichType = NoneChosen;
    rt::FixedString<14> startAnimal, endingAnimal;
    rt::FixedString<3> groupCodeText;
    rt::FixedString<5> paddockText;

  private:
    struct CodeControls {
        int entry = 0, lookup = 0;
    };
    int variable(const std::string& equate, const std::string& prompt, classlib::UseBinding use,
                 const std::string& picture) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        return id;
    }
    template <std::size_t N>
    CodeControls codeEntry(int parent, const std::string& equate, const std::string& prompt,
                           rt::FixedString<N>& text, const std::string& lookupEquate, const std::string& picture) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt, parent);
        CodeControls controls;
        controls.entry = window.add(ControlType::Entry, equate, {}, parent);
        window.setUse(controls.entry, classlib::UseBinding::of(text));
        window[controls.entry].picture = picture;
        window[controls.entry].upper = true;
        controls.lookup = window.add(ControlType::Button, lookupEquate, "...", parent);
        return controls;
    }

    bool pick(const LookedUpCode& code) {
        if (code.registeredPicker) return pickRegistered(code.registeredPicker);
        // The global request is put back after the picker so that the value held before the call
        // survives. The response is read and not restored, as it tells whether a choice was made.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        classlib::GlobalResponse() = 0;
        code.sharedPicker();
        classlib::GlobalRequest() = request;
        return classlib::GlobalResponse() == classlib::RequestCompleted;
    }

    // A known code takes its file's spelling and the cursor moves on; an
    // unknown one (or the button) opens the picker; a cancelled pick leaves
    // the typed code.
    Level codeAccepted(const LookedUpCode& code, bool button) {
        window.update(code.entry);
        classlib::Control& entry = window[code.entry];
        const std::string typed = rt::clip(entry.use.get());
        // An entry left empty is accepted and opens nothing. The button goes on with an empty or a
        // known code too, so it can be used to browse.
        if (!button && typed.empty()) return Level::Benign;
        // The order of the tests matters: the lookup runs only for a typed code, and the picker
        // opens only for the button or when the lookup finds nothing. Either way the code is then
        // copied back from the file's buffer.
        if ((!button && fetchCode(code.file, code.key, code.codeField, typed)) || pick(code)) {
            entry.use.set(bufferText(code.file, code.codeField));
            window.display();
            window.select(code.next);
            return Level::Notify;
        }
        window.display();
        return Level::Benign;
    }

    Level whichChosen() {
        window.update(which_);
        if (whichType == WholeHerd) {
            window.disable(range_);
            window.disable(group_);
            window.select(ok_);
        } else if (whichType == RangeOfAnimals) {
            window.enable(range_);
            window.disable(group_);
            window.select(start_.entry);
        } else if (whichType == SingleGroup) {
            window.disable(range_);
            window.enable(group_);
            window.select(groupCode_.entry);
        }
        return Level::Notify;
    }

    // OK: the treatments, then the window closes; a failed write is said
    // and nothing of the run stays.
    Level treat() {
        window.update();
        window.setBusy(true);
        const int rc = writeTreatments();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

    int writeTreatments() {
        rt::Decimal unitCost;
        // One unit cost serves the whole run. When the treatment code is not found in ZTV11 it
        // stays zero, and so does the cost of every record.
        if (fetchCode(dict::file::ZTV11, "V11:TREATMENTCODEKEY", "V11:TREATMENTCODE", treatment.clipped()))
            unitCost = rt::Decimal(dict::V11().UNITCOST);
        dict::FileAccessClass& treatments = dict::Access::ZTV20();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        storage::KeyedFile* const files[] = {treatments.File(), animals.File()};
        // Both files written below are named here, so their writes stand or fall together. If the
        // transaction cannot start there is nothing to undo, and the error goes straight back.
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        // A quantity of 2.5 at a unit cost of 4 gives a cost of 10 for each animal: the quantity
        // is per animal and is not divided over the group.
        const rt::Decimal cost = unitCost.isZero() ? rt::Decimal() : quantity * unitCost;

        // An animal born on the treatment date itself is left out, as the test is strictly before.
        // The animal to be judged must be standing in the ZTC10 buffer.
        auto eligible = [this] {
            return dict::C10().DATEOFBIRTH < date && dict::C10().BREEDINGSTATUS != 9;
        };
        // The calvings are read once for the run, not once an animal.
        std::unordered_map<std::uint32_t, std::uint16_t> lactations;
        if (const int rc = lactationsOnDate(date, lactations)) {
            storage::rollback();
            return rc;
        }
        auto addTreatment = [&]() -> int {
            const std::uint32_t animal = dict::C10().ANIMALNUMBER;
            const auto found = lactations.find(animal);
            // An animal with no entry in the map still gets its treatment, with lactation number
            // 0.
            const std::uint16_t lactation = found == lactations.end() ? 0 : found->second;
            treatments.ClearBuffer();
            dict::ZTV20Record& record = dict::V20();
            record.ANIMALNUMBER = animal;
            record.LACTATIONNUMBER = lactation;
            record.VETERINARYDATE = date;
            record.AILMENTCODE = ailment.clipped();
            record.TREATMENTCODE = treatment.clipped();
            record.CLASSCODE = classCode.clipped();
            record.REMARKS = remarks.clipped();
            record.QTY = static_cast<float>(quantity.toDouble());
            record.COST = static_cast<float>(cost.toDouble());
            return treatments.TryInsert();
        };
        // Reads the animals from where the buffer stands in `key` order while
        // `more` holds, treating those `chosen` admits.
        auto walk = [&](std::string_view key, const std::function<bool()>& more,
                        const std::function<bool()>& chosen, bool clearTags) -> int {
            // The caller sets the key fields before the call and reading starts there; with a
            // cleared buffer it starts at the front of the key.
            animals.SetOrderFromBuffer(shared::keyIndex(key));
            // Unless tags are cleared on the way, only eligible animals are read.
            using Op = storage::FieldCondition::Op;
            // The condition belongs to this walk only, as the optional ends with it. It must be
            // absent when tags are cleared: a tagged animal born after the treatment date would
            // otherwise never be read and would keep its tag.
            std::optional<ReadsWhere> eligibleOnly;
            if (!clearTags)
                eligibleOnly.emplace(animals, allOf({fieldIs("C10:DATEOFBIRTH", Op::Less, date),
                                                     fieldIs("C10:BREEDINGSTATUS", Op::NotEqual, 9)}));
            while (animals.TryNext() == 0 && more()) {
                const bool tagged = !dict::C10().MARKRECORD.clipped().empty();
                const dict::ZTC10Record animal = dict::C10();
                if (chosen() && eligible()) {
                    if (addTreatment() != 0) return rolledBack(treatments);
                    // The animal's record goes back into the buffer after the insert, so that
                    // clearing the tag below writes this animal's own values.
                    dict::C10() = animal;
                }
                // A tagged animal loses its tag whether it was treated or not. One with breeding
                // status 9 gets no treatment, yet does not stay tagged for a later run.
                if (clearTags && tagged) {
                    dict::C10().MARKRECORD = "";
                    if (shared::putStraight(animals) != 0) return rolledBack(animals);
                }
            }
            return 0;
        };
        // Capitals on both sides make the range test independent of case. It compares text, not
        // numbers: with A199 as the end, A150 is inside but A20 is outside, because 2 sorts after
        // 1.
        const std::string ending = rt::upper(endingAnimal.clipped());
        const std::string groupCode = groupCodeText.clipped(), paddock = paddockText.clipped();
        auto always = [] { return true; };
        // At most one branch below runs. With no choice made, or a single group with both codes
        // blank, no record is written and the empty transaction is simply committed.
        int rc = 0;
        animals.ClearBuffer();
        if (whichType == WholeHerd) {
            rc = walk("C10:ANIMALCODEKEY", always, always, false);
        } else if (whichType == RangeOfAnimals && tagged_) {
            // Starts at the first animal, since tags can be anywhere in the code order. This is
            // the one walk that clears tags.
            rc = walk("C10:ANIMALCODEKEY", always,
                      [] { return !dict::C10().MARKRECORD.clipped().empty(); }, true);
        } else if (whichType == RangeOfAnimals) {
            // Reading starts at the start code, so only the upper end needs a test on each animal.
            dict::C10().ANIMALCODE = startAnimal.clipped();
            rc = walk("C10:ANIMALCODEKEY", always,
                      [&ending] { return rt::upper(dict::C10().ANIMALCODE.clipped()) <= ending; }, false);
        } else if (whichType == SingleGroup && !groupCode.empty()) {
            // The group is tried before the paddock, so when both codes are typed the paddock is
            // ignored.
            dict::C10().GROUPCODE = groupCode;
            rc = walk("C10:GROUPCODEKEY", always,
                      [&groupCode] { return rt::equalNoCase(dict::C10().GROUPCODE.clipped(), groupCode); }, false);
        } else if (whichType == SingleGroup && !paddock.empty()) {
            // No starting value is set here, so the walk begins at the front of the key and
            // compares the paddock animal by animal.
            rc = walk("C10:GROUPCODEKEY", always,
                      [&paddock] { return rt::equalNoCase(dict::C10().PADDOCKCODE.clipped(), paddock); }, false);
        }
        // walk has already rolled back when it returns an error, so nothing is left to undo here.
        if (rc != 0) return rc;
        return storage::commit();
    }

    VeterinaryCodeFields codes_;
    int date_ = 0, quantity_ = 0, remarks_ = 0, which_ = 0, range_ = 0, group_ = 0, selectAnimals_ = 0, ok_ = 0;
    CodeControls start_, ending_, groupCode_, paddock_;
    LookedUpCode animalCodes_[4];
    bool tagged_ = false;
    std::string titleAnimal_;
};

}  // namespace

void EditGroupVeterinary() {
    EditGroupVeterinaryWindow window;
    window.Run();
}

}  // namespace vlk06
