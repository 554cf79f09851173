// CheckIntegrity: removes the records that belong to no animal or no calving
// from the five central herd files: animals without a code, cycles and
// phase records without an animal, calvings without an animal or a calving
// number, calves without a calving. Records whose number is set but points
// nowhere are kept. Each file is read once in file order, only the records
// that may go (SQLite tests their blank code or zero number first), and they
// are deleted directly, without the relation rules.
//
// Guarantees: the purge is one transaction over the five files, so either
// all of them are purged or, after a failed delete (shown), none is. An
// animal without a code that still has cycles, calvings or phase records is
// kept, so the purge never makes new orphans. Only a user whose access to
// this procedure is granted (supervisors always) can start it.
#include <chrono>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/login/LoginKit.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Whether the file holds a record whose first key component, the animal
// number, is `animal`.
template <class Record>
bool hasRecordOf(dict::FileAccessClass& file, Record& record, const char* key, std::uint32_t animal) {
    file.ClearBuffer();
    record.ANIMALNUMBER = animal;
    file.SetOrderFromBuffer(shared::keyIndex(key));
    return file.TryNext() == 0 && record.ANIMALNUMBER == animal;
}

// An animal without a code goes unless it still has records of its own.
bool purgedAnimal() {
    const dict::ZTC10Record& animal = dict::C10();
    if (!animal.ANIMALCODE.clipped().empty()) return false;
    const std::uint32_t number = animal.ANIMALNUMBER;
    if (number == 0) return true;
    return !hasRecordOf(dict::Access::ZTA10(), dict::A10(), "A10:ANIMALNUMBERKEY", number) &&
           !hasRecordOf(dict::Access::ZTC15(), dict::C15(), "C15:ANIMALNUMBERKEY", number) &&
           !hasRecordOf(dict::Access::ZTP10(), dict::P10(), "P10:ANIMALNUMBERKEY", number);
}

using Op = storage::FieldCondition::Op;

struct Purge {
    int file;
    bool (*purged)();
    storage::FieldCondition (*candidates)();  // the records `purged` may admit
};
constexpr Purge kPurges[] = {
    {dict::file::ZTC10, purgedAnimal, [] { return fieldIs("C10:ANIMALCODE", Op::Equal, std::string()); }},
    {dict::file::ZTA10, [] { return dict::A10().ANIMALNUMBER == 0; },
     [] { return fieldIs("A10:ANIMALNUMBER", Op::Equal, 0); }},
    {dict::file::ZTP10, [] { return dict::P10().ANIMALNUMBER == 0; },
     [] { return fieldIs("P10:ANIMALNUMBER", Op::Equal, 0); }},
    {dict::file::ZTC15, [] { return dict::C15().ANIMALNUMBER == 0 || dict::C15().CALVINGNUMBER == 0; },
     [] { return anyOf({fieldIs("C15:ANIMALNUMBER", Op::Equal, 0), fieldIs("C15:CALVINGNUMBER", Op::Equal, 0)}); }},
    {dict::file::ZTC16, [] { return dict::C16().CALVINGNUMBER == 0; },
     [] { return fieldIs("C16:CALVINGNUMBER", Op::Equal, 0); }},
};

class CheckIntegrityWindow : public classlib::WindowManager {
  public:
    CheckIntegrityWindow() : WindowManager("CheckIntegrity", "Check Data Integrity") {
        StyleKind = 2;
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
        start_ = window.add(ControlType::Button, "?Start", "&Start");
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        for (int file : kUsed) dict::access(file).Open();
    }
    void CloseFiles() override {
        for (int file : kUsed) dict::access(file).Close();
        dict::relate(dict::file::ZTA10).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) {
            login::LoginKit& kit = login::kit();
            window.disable(start_, !kit.mayRun(kit.appNumQueue().current(), "CheckIntegrity"));
        }
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() != start_) return WindowManager::TakeAccepted();
        window.setBusy(true);
        window.unhide(progress_);
        const int rc = purge();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC10, dict::file::ZTC15, dict::file::ZTC16, dict::file::ZTP10,
                                    dict::file::ZTP11};

    int purge() {
        long total = 0;
        long records[std::size(kPurges)];
        storage::KeyedFile* files[std::size(kPurges)];
        for (std::size_t i = 0; i < std::size(kPurges); ++i) {
            dict::FileAccessClass& file = dict::access(kPurges[i].file);
            records[i] = std::max(file.Records(), 0L);
            total += records[i];
            file.UseFile();
            files[i] = file.File();
        }
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        long read = 0;
        for (std::size_t i = 0; i < std::size(kPurges); ++i) {
            const Purge& purge = kPurges[i];
            dict::FileAccessClass& file = dict::access(purge.file);
            file.ClearBuffer();
            file.SetOrder(-1);
            const ReadsWhere candidates(file, purge.candidates());
            while (file.TryNext() == 0) {
                if (!purge.purged()) continue;
                // The purge tests of the animals read other files: the
                // animal is read again before it is deleted.
                const std::string position = file.Position();
                if (file.TryReget(position) != 0 || file.TryDeleteRecord() != 0) return rolledBack(file);
            }
            read += records[i];
            showProgress(read, total);
        }
        return storage::commit();
    }

    void showProgress(long read, long total) {
        const int now = total > 0 ? static_cast<int>(std::min(read * 100 / total, 100L)) : 100;
        if (now == percent_) return;
        percent_ = now;
        window.display(progress_);
    }

    int progress_ = 0, start_ = 0, percent_ = 0;
};

}  // namespace

void CheckIntegrity() {
    CheckIntegrityWindow window;
    window.Run();
}

}  // namespace vlk06
