// EditMass: one weighing of the animal in the ZTC10 buffer, new (request 1)
// or the one in the ZTM10 buffer. OK writes the weighing, the animal's sex
// and index group, the phase record when asked, the animal's weighing
// summary and a weighing of the dam in one transaction: any failure undoes
// all of it, is said, and the form stays open with what was typed. A new
// weighing is written only by OK, so Cancel has nothing to take back.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "records/PhaseRecord.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Pickers.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

constexpr int kOpened[] = {dict::file::ZTM10, dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTP10,
                           dict::file::ZTB12, dict::file::ZKS03, dict::file::ZKS41,  dict::file::ZKS14,
                           dict::file::ZKS15, dict::file::ZKS16, dict::file::ZKS40};

// The first two characters of a birth group: the weighing's group code.
std::string weighingGroup(std::string_view group) {
    return std::string(rt::clip(group).substr(0, 2));
}

// Finds the dam of the animal in the ZTC10 buffer in the ZTC10A buffer.
bool fetchDam() {
    dict::Access::ZTC10A().ClearBuffer();
    if (dict::C10().DAMCODE.blank()) return false;
    dict::C10A().ANIMALCODE = dict::C10().DAMCODE;
    return fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY");
}

// A code field checked against its code file when it is left.
struct CodeCheck {
    int file;
    const char* key;
    const char* keyField;  // the code's field in the code file
    int picker;            // the dispatcher's number
};

class EditMassWindow : public classlib::WindowManager {
  public:
    explicit EditMassWindow(bool inserting)
        : WindowManager("EditMass", "Edit Mass Recordings for"), inserting_(inserting) {
        StyleKind = 2;
        entry("?M10:RECORDDATE", "Recorded date .:", fieldBinding("M10:RECORDDATE"), "@d17");
        entry("?M10:GROUPCODE", "Group Code .:", fieldBinding("M10:GROUPCODE"), "@s2", true);
        entry("?M10:MASS", "Mass .:", fieldBinding("M10:MASS"), "@n6b");
        entry("?M10:CONDITIONSCORE", "Condition Score .:", fieldBinding("M10:CONDITIONSCORE"), "@n5.1");
        entry("?M10:SHOULDERHEIGHT", "Hip Height (mm) .:", fieldBinding("M10:SHOULDERHEIGHT"), "@n8.1");
        sex_ = entry("?LOC:SEX", "Se&x .:", classlib::UseBinding::of(sex_value_), "@n1b");
        indexGroup_ = entry("?LOC:INDEXGROUP", "&Index Group .:", classlib::UseBinding::of(indexGroupText_),
                            "@s2", true);
        entry("?LOC:DAMMASS", "&Dam Mass .:", classlib::UseBinding::of(damMass_), "@n6b");
        entry("?M10:DAMCONDITION", "Da&m Condition Score .:", fieldBinding("M10:DAMCONDITION"), "@n6.2");
        entry("?LOC:DAMHEIGHT", "Dam Hip Height .:", classlib::UseBinding::of(damHeight_), "@n8.1");
        rear_ = entry("?LOC:REAR", "Rear Status Code .:", classlib::UseBinding::of(rearText_), "@s2", true);
        feed_ = entry("?LOC:FEED", "Feed Status Code .:", classlib::UseBinding::of(feedText_), "@s2", true);
        unreliable_ = entry("?LOC:UNRELIABLE", "Unreliable Reason Code .:",
                            classlib::UseBinding::of(unreliableText_), "@s2", true);
        const int update = window.add(ControlType::Check, "?LOC:UPDATEPT", "Update the performance testing");
        window.setUse(update, classlib::UseBinding::of(updatePt_));
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
        AddUpdateProcedure(shared::SelectSex);
        for (const char* picker : {"IndexGroups", "MaintRearStatus", "MaintFeedStatus", "MaintUnreliableCodes"})
            AddUpdateProcedure(registeredPicker(picker));
    }

    void OpenFiles() override {
        for (int file : kOpened) dict::relate(file).Open();
    }
    void CloseFiles() override {
        for (int file : kOpened) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " " + dict::C10().ANIMALCODE.clipped());
        dict::ZTM10Record& weighing = dict::M10();
        if (!inserting_) original_ = dict::M10();
        if (inserting_) {
            dict::Access::ZTM10().ClearBuffer();
            weighing.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
            weighing.RECORDDATE = rt::today();
            weighing.GROUPCODE = weighingGroup(dict::C10().GROUPCODE.clippedView());
        }
        sex_value_ = dict::C10().SEX;
        indexGroupText_ = dict::C10().INDEXGROUP.clipped();
        damMass_ = weighing.DAMMASS;
        if (damMass_ == 0 && fetchDam()) damMass_ = dict::C10A().LASTMASS;
        damHeight_ = weighing.DAMSHOULDERHEIGHT;
        rearText_ = weighing.REARSTATUS.clipped();
        feedText_ = weighing.FEEDSTATUS.clipped();
        unreliableText_ = weighing.UNRELIABLE.clipped();
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == sex_) return check({dict::file::ZKS03, "CS03:SEXKEY", "CS03:SEX", 1});
        if (field == indexGroup_) return check({dict::file::ZKS41, "CS41:INDEXGROUPKEY", "CS41:INDEXGROUP", 2});
        if (field == rear_) return check({dict::file::ZKS14, "CS14:BREEDINGSTATUSKEY", "CS14:CODE", 3});
        if (field == feed_) return check({dict::file::ZKS15, "CS15:BREEDINGSTATUSKEY", "CS15:CODE", 4});
        if (field == unreliable_)
            return check({dict::file::ZKS16, "CS16:BREEDINGSTATUSKEY", "CS16:CODE", 5});
        return WindowManager::TakeAccepted();
    }

    Level TakeCompleted() override {
        if (!save()) return Level::Notify;
        return WindowManager::TakeCompleted();
    }

  private:
    int entry(const char* equate, const char* prompt, classlib::UseBinding use, const char* picture,
              bool upper = false) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        window[id].upper = upper;
        return id;
    }

    // A blank (or 0) code is accepted; another is looked up in its code file
    // and, when missing, offered through its picker: a choice goes into the
    // field, anything else puts the focus back with the value as typed.
    Level check(const CodeCheck& code) {
        classlib::Window& w = window;
        const int id = w.field();
        w.update(id);
        const std::string typed = rt::clip(w[id].use.get());
        if (typed.empty() || typed == "0") return Level::Benign;
        dict::FileAccessClass& file = dict::access(code.file);
        if (fetchCode(file, code.key, code.keyField, typed)) return Level::Benign;
        const int request = classlib::GlobalRequest();
        const int response = Run(code.picker, classlib::SelectRecord);
        classlib::GlobalRequest() = request;
        if (response == classlib::RequestCompleted) {
            w[id].use.set(bufferText(file, code.keyField));
            w.display();
            return Level::Benign;
        }
        w.display();
        w.select(id);
        return Level::Notify;
    }

    // Every write of OK in one transaction; false (all undone, said) on a failure.
    bool save() {
        dict::ZTM10Record& weighing = dict::M10();
        if (damMass_ != 0) weighing.DAMMASS = damMass_;
        if (!rt::clip(rearText_).empty()) weighing.REARSTATUS = rearText_;
        if (!rt::clip(feedText_).empty()) weighing.FEEDSTATUS = feedText_;
        if (!rt::clip(unreliableText_).empty()) weighing.UNRELIABLE = unreliableText_;
        if (damHeight_ != 0) weighing.DAMSHOULDERHEIGHT = damHeight_;
        const dict::ZTM10Record saved = weighing;
        const dict::ZTC10Record animal = dict::C10();
        const PhaseList phases = updatePt_ ? readPhaseList() : PhaseList{};
        if (writeAll(saved, phases)) return true;
        // What the form shows stays as typed, for another try.
        dict::M10() = saved;
        dict::C10() = animal;
        window.display();
        return false;
    }

    bool writeAll(const dict::ZTM10Record& saved, const PhaseList& phases) {
        dict::ZTM10Record& weighing = dict::M10();

        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& records = dict::Access::ZTP10();
        storage::KeyedFile* const files[] = {weighings.File(), animals.File(), records.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionErrorAborting(rc);
            return false;
        }
        auto fail = [](dict::FileAccessClass& file) {
            const int code = file.GetError();
            storage::rollback();
            shared::transactionErrorAborting(code);
            return false;
        };

        if (inserting_) {
            if (weighings.TryInsert() != 0) return fail(weighings);
        } else {
            // The form's weighing, whatever the file read since.
            if (!findOriginal()) return fail(weighings);
            weighing = saved;
            if (weighings.TryUpdate() != 0) return fail(weighings);
        }

        const std::uint32_t animalNumber = dict::C10().ANIMALNUMBER;
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = animalNumber;
        if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) return fail(animals);
        if (!rt::clip(indexGroupText_).empty() || sex_value_ != 0) {
            if (!rt::clip(indexGroupText_).empty()) dict::C10().INDEXGROUP = indexGroupText_;
            if (sex_value_ != 0) dict::C10().SEX = sex_value_;
            if (animals.TryUpdate() != 0) return fail(animals);
        }

        if (updatePt_) {
            PhaseWeighing posting;
            posting.date = saved.RECORDDATE;
            posting.mass = saved.MASS;
            posting.ageDays = static_cast<std::int64_t>(saved.RECORDDATE) - dict::C10().DATEOFBIRTH;
            posting.rear = saved.REARSTATUS.clipped();
            posting.feed = saved.FEEDSTATUS.clipped();
            posting.unreliable = saved.UNRELIABLE.clipped();
            posting.damRule = PhaseWeighing::DamRule::GivenWhenNotZero;
            posting.damMass = saved.DAMMASS;
            if (!PostPhaseRecord(posting, phases)) return false;
        }

        shared::FCREPOSTMASS(animalNumber);

        if (damMass_ != 0 && fetchDam() &&
            !addDamWeighingOfTheDay(dict::C10A(), saved.RECORDDATE, damMass_, saved.DAMCONDITION, damHeight_))
            return fail(weighings);
        if (const int rc = storage::commit()) {
            storage::rollback();
            shared::transactionErrorAborting(rc);
            return false;
        }
        // The caller's buffers hold the animal and its weighing as written.
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = animalNumber;
        fetchBy(animals, "C10:ANIMALNUMBERKEY");
        weighing = saved;
        return true;
    }

    // The weighing changed, as it was read: found again by its key and bytes.
    bool findOriginal() {
        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        weighings.ClearBuffer();
        dict::M10().ANIMALNUMBER = original_.ANIMALNUMBER;
        dict::M10().RECORDDATE = original_.RECORDDATE;
        if (weighings.SetOrderFromBuffer(shared::keyIndex("M10:ANIMALNUMBERKEY")) != 0) return false;
        while (weighings.TryNext() == 0 && dict::M10().ANIMALNUMBER == original_.ANIMALNUMBER &&
               dict::M10().RECORDDATE == original_.RECORDDATE)
            if (std::memcmp(&dict::M10(), &original_, sizeof original_) == 0) return true;
        return false;
    }

    bool inserting_;
    dict::ZTM10Record original_{};
    int sex_ = 0, indexGroup_ = 0, rear_ = 0, feed_ = 0, unreliable_ = 0;
    std::uint16_t sex_value_ = 0;
    std::string indexGroupText_, rearText_, feedText_, unreliableText_;
    std::uint16_t damMass_ = 0;
    float damHeight_ = 0;
    std::uint8_t updatePt_ = 0;
};

}  // namespace

void EditMass(std::uint8_t request) {
    // The request globals are taken over and cleared, as every window does.
    classlib::GlobalRequest() = 0;
    EditMassWindow window(request == classlib::InsertRecord);
    window.Run();
}

}  // namespace vlk05
