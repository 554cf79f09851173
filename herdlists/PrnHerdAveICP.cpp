// PrnHerdAveICP: the window "Herd Average ICP" — one herd, typed or picked
// (through the herd list of the breed and herd lookups, when it is there);
// Print puts one work row per cow of the herd in the herd that has calved at
// least twice (her sire, her stored average ICP, her calvings on file and the
// days from her first to her last calving) into the thread's work file,
// prints the herd's average ICP and empties the work file again.
//
// The days and the calvings counted are each cow's own: her earliest and
// latest calving on file, whatever lactations they carry, so a cow with
// records missing never borrows another cow's dates.
#include <algorithm>
#include <climits>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kHerdPicker = "Herds";

class PrnHerdAveICPWindow : public shared::SetUpWindow {
  public:
    PrnHerdAveICPWindow() : SetUpWindow("PrnHerdAveICP", "Herd Average ICP") {
        window.add(ControlType::Prompt, "?H10:HERDCODE:Prompt", "Herd .:");
        herd_ = window.add(ControlType::Entry, "?H10:HERDCODE");
        window.setUse(herd_, classlib::UseBinding::of(dict::H10().HERDCODE));
        window[herd_].picture = "@s2";
        window[herd_].upper = true;
        window[herd_].tip = "The herd code";
        const int description = window.add(ControlType::String, "?H10:DESCRIPTION");
        window.setUse(description, classlib::UseBinding::of(dict::H10().DESCRIPTION));
        window[description].picture = "@s25";
        window[description].tip = "The herd description";
        printAndCancel({.equate = "?Print", .text = "&Print"}, {.equate = "?Cancel", .text = "Cancel"}, true);
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTC10S, dict::file::ZTH10, dict::file::ZTC15}) dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }
    Level Init() override {
        dict::Access::ZTH10().ClearBuffer();
        return SetUpWindow::Init();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == herd_) return herdAccepted();
        return SetUpWindow::TakeAccepted();
    }

  private:
    // A herd not on file opens the herd list as a picker; cancelled (or not there), the cursor stays.
    Level herdAccepted() {
        const std::string code = dict::H10().HERDCODE.clipped();
        if (code.empty()) return Level::Benign;
        if (!shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY")) {
            dict::H10().HERDCODE = code;
            bool chosen = false;
            if (classlib::isRegistered(kHerdPicker)) {
                const int request = classlib::GlobalRequest();
                classlib::GlobalRequest() = classlib::SelectRecord;
                classlib::callProcedure(kHerdPicker);
                classlib::GlobalRequest() = request;
                chosen = classlib::GlobalResponse() == classlib::RequestCompleted;
            }
            if (!chosen) {
                window.display();
                window.select(herd_);
                return Level::Notify;
            }
        }
        window.display();
        return Level::Benign;
    }

    void Print() override {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        shared::FCCLEARW50();
        showProgress();
        const std::string herd = rt::upper(dict::H10().HERDCODE.clipped());
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
        shared::inWorkFileTransaction([&] {
            long read = 0;
            const dict::ZTC10Record& cow = dict::C10();
            while (animals.TryNext() == 0) {
                ++read;
                progress(read, total);
                if (cow.SEX != 1 || rt::upper(cow.HERDCODE.clipped()) != herd || cow.BREEDINGSTATUS >= 9 ||
                    cow.LACTATIONNUMBER < 2)
                    continue;
                if (!addCow()) return false;
            }
            return true;
        });
        window.setBusy(false);
        if (dict::Access::ZTW50().Records() > 0) PrintHerdAveICP(0);
        shared::FCCLEARW50();
    }

    static bool addCow() {
        const dict::ZTC10Record& cow = dict::C10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALCODE = cow.ANIMALCODE.view();
        row.BIRTHDATE = cow.DATEOFBIRTH;
        row.DAMCODE = cow.DAMCODE.view();
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = cow.SIRENUMBER;
        shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
        row.SIRECODE = dict::C10S().ANIMALCODE.view();
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        const dict::ZTC15Record& calving = dict::C15();
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = cow.ANIMALNUMBER;
        calvings.SetOrderFromBuffer(shared::keyIndex("C15:ANIMALNUMBERKEY"));
        std::int32_t first = INT32_MAX, last = INT32_MIN;
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow.ANIMALNUMBER) {
            first = std::min(first, calving.CALVINGDATE);
            last = std::max(last, calving.CALVINGDATE);
            ++row.LACTATIONNUMBER;
        }
        row.STOCKCOUNT = row.LACTATIONNUMBER >= 2 ? static_cast<std::uint32_t>(last - first) : 0;
        row.INTERCALVINGPERIOD = cow.AVEICP;
        return rows.TryInsert() == 0;
    }

    int herd_ = 0;
};

}  // namespace

void PrnHerdAveICP() {
    PrnHerdAveICPWindow window;
    window.Run();
}

}  // namespace vlk3a
