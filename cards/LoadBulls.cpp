// LoadBulls: the window "Loading Bulls for Bull Cards" — empties the thread's
// work file and fills it, in one transaction, with every animal named as a
// sire by any animal (first) and every other male (then), one row per code,
// showing its progress; it closes itself when done.
#include <set>
#include <string>

#include "cards/Vlk3a.h"
#include "cards/WorkFile.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

class LoadBullsWindow : public classlib::WindowManager {
  public:
    LoadBullsWindow() : WindowManager("LoadBulls", "Loading Bulls for Bull Cards") {
        percent_ = window.add(classlib::ControlType::Progress, "?LOC:PERCENT");
    }

    void OpenFiles() override { openAnimalsAndWorkFile(); }
    void CloseFiles() override { closeAnimalsAndWorkFile(); }

    classlib::Level Init() override {
        const classlib::Level level = WindowManager::Init();
        if (!Opened) return level;
        load();
        CloseWith(classlib::RequestCompleted);
        return level;
    }

  private:
    void load() {
        shared::FCCLEARW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        total_ = 2 * animals.Records();
        window.setBusy(true);
        shared::inWorkFileTransaction([&] {
            // The sires: whoever any animal names, whatever its sex or status.
            animals.ClearBuffer();
            animals.SetOrder(shared::keyIndex("C10:SIRENUMBERKEY"));
            while (animals.TryNext() == 0) {
                step();
                dict::Access::ZTC10S().ClearBuffer();
                dict::C10S().ANIMALNUMBER = dict::C10().SIRENUMBER;
                if (dict::C10().SIRENUMBER == 0 ||
                    dict::Access::ZTC10S().TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) != 0)
                    continue;
                if (!add(dict::C10S())) return false;
            }
            // Then every male not listed yet.
            animals.ClearBuffer();
            animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
            while (animals.TryNext() == 0) {
                step();
                if (dict::C10().SEX == 2 && !add(dict::C10())) return false;
            }
            return true;
        });
        window.setBusy(false);
    }

    // A row for the animal unless its code is listed; false when the write failed.
    bool add(const dict::ZTC10Record& bull) {
        if (!listed_.insert(rt::upper(bull.ANIMALCODE.clipped())).second) return true;
        dict::Access::ZTW50().ClearBuffer();
        auto& row = dict::W50();
        row.ANIMALNUMBER = bull.ANIMALNUMBER;
        row.ANIMALCODE = bull.ANIMALCODE.view();
        row.ANIMALCODENUMBER = static_cast<std::uint32_t>(
            std::strtoul(rt::clip(shared::FCGETCODES(bull.ANIMALCODE.clipped()).substr(14, 14)).c_str(), nullptr, 10));
        row.SIRENUMBER = bull.SIRENUMBER;
        row.DESCRIPTION = bull.PREFIX.clipped().empty() ? bull.NAME.clipped()
                                                         : bull.PREFIX.clipped() + " " + bull.NAME.clipped();
        row.DAMCODE = bull.DAMCODE.view();
        row.BIRTHDATE = bull.DATEOFBIRTH;
        row.COLOURCODE = bull.COLOURCODE.view();
        row.BREDNUMBER = 0;
        return dict::Access::ZTW50().TryInsert() == 0;
    }

    void step() {
        ++visited_;
        window.setProgress(percent_, total_ > 0 ? visited_ * 100 / total_ : 0);
    }

    int percent_ = 0;
    long total_ = 0, visited_ = 0;
    std::set<std::string> listed_;
};

}  // namespace

void LoadBulls() {
    LoadBullsWindow window;
    window.Run();
}

}  // namespace vlk3a
