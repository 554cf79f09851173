// AutoUpdateGroups: every animal with a code put into the birth group whose
// dates hold its birth date, with the counts read, changed and not changed.
//
// The group of a birth date is the first group, by ending date, that ends on
// or after it; an animal born before that group starts is not changed. The
// changes are written in one transaction on ZTC10: a failed write leaves no
// animal changed and is shown. An animal already in its group is counted as
// changed but not written again.
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Globals.h"
#include "shared/LeanPass.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

struct BirthGroup {
    std::int32_t start = 0, end = 0;
    std::string code;
};

// The groups with an ending date, in ending-date order.
std::vector<BirthGroup> groupsByEndingDate() {
    std::vector<BirthGroup> groups;
    dict::FileAccessClass& file = dict::Access::ZTG10();
    file.ClearBuffer();
    file.SetOrder(shared::keyIndex("G10:KEYENDINGDATE"));
    while (file.TryNext() == 0)
        groups.push_back({dict::G10().STARTINGDATE, dict::G10().ENDINGDATE, dict::G10().GROUPCODE.clipped()});
    return groups;
}

class AutoUpdateGroupsWindow : public classlib::WindowManager {
  public:
    AutoUpdateGroupsWindow() : WindowManager("AutoUpdateGroups", "Auto Update Birth Groups") {
        StyleKind = 2;
        window.add(ControlType::String, "?String1", "This option will automatically move animals into birth groups");
        window.add(ControlType::String, "?String2", "according to their birth dates.");
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
        go_ = window.add(ControlType::Button, "?Go", "Go");
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).SetOpenRelated();
        dict::relate(dict::file::ZTC10).Open();
        dict::Access::ZTG10().Open();
    }
    void CloseFiles() override {
        dict::Access::ZTG10().Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level TakeAccepted() override {
        if (window.field() != go_) return WindowManager::TakeAccepted();
        window.setBusy(true);
        window.unhide(progress_);
        long read = 0, changed = 0, unchanged = 0;
        const int rc = update(read, changed, unchanged);
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        const std::string text =
            shared::GLO().LANGUAGENO == 2
                ? "Lees " + std::to_string(read) + " rekords ...|Het verander op " + std::to_string(changed) +
                      "|Nie verander op " + std::to_string(unchanged)
                : "Read " + std::to_string(read) + " records ...|Do update on " + std::to_string(changed) +
                      "|No update on " + std::to_string(unchanged);
        rt::message(text, inLanguage("Results", "Resultate"));
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

  private:
    int update(long& read, long& changed, long& unchanged) {
        const std::vector<BirthGroup> groups = groupsByEndingDate();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.UseFile();
        storage::KeyedFile* const files[] = {animals.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        // One lean pass over the coded animals finds those to move; only
        // they are read whole and written.
        std::vector<std::pair<std::uint32_t, const BirthGroup*>> moves;
        const int rc = shared::leanPass<dict::ZTC10Record>(
            animals, "C10:ANIMALCODEKEY", {"C10:ANIMALNUMBER", "C10:DATEOFBIRTH", "C10:GROUPCODE"},
            [&](const dict::ZTC10Record& animal) {
                ++read;
                const auto group =
                    std::lower_bound(groups.begin(), groups.end(), animal.DATEOFBIRTH,
                                     [](const BirthGroup& g, std::int32_t birth) { return g.end < birth; });
                if (group == groups.end()) return;
                if (group->start > animal.DATEOFBIRTH) {
                    ++unchanged;
                    return;
                }
                ++changed;
                if (animal.GROUPCODE.clipped() != group->code) moves.emplace_back(animal.ANIMALNUMBER, &*group);
            });
        if (rc != 0) {
            storage::rollback();
            return rc;
        }
        long written = 0;
        for (const auto& [number, group] : moves) {
            showPercent(window, progress_, percent_, ++written, static_cast<long>(moves.size()));
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) continue;
            dict::C10().GROUPCODE = group->code;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        return commitWrites();  // a commit that fails is undone as a whole
    }

    int progress_ = 0, go_ = 0;
    int percent_ = 0;
};

}  // namespace

void AutoUpdateGroups() {
    AutoUpdateGroupsWindow window;
    window.Run();
}

}  // namespace vlk05
