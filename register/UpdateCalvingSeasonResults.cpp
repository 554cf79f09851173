// UpdateCalvingSeasonResults: counts the season figures of the birth group in
// the ZTG10 buffer and stores them in the group's record. It shows its
// progress while it counts and closes itself.
//
// The figures, for a group from S to E and a gestation of G days (the
// program settings' value, 279 when that is 0 or unreadable):
// - Bred: services (type of cycle 1 to 5) inseminated on or after S - G and
//   ended (out date, else insemination date) on or before E - G;
// - CiC: pregnancy checks (type 99) dated S to E with a positive result;
// - Births: the calves of the calvings dated S to E;
// - Wean: the group's animals still in the herd, whatever their age, and
//   those that left more than 160 days after birth.
// The totals start from 0, so a second run gives the same figures; only the
// four totals of the stored group are written, and a failed write is said.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Text.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/LeanPass.h"
#include "shared/Reposting.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr int kOpened[] = {dict::file::ZTA10, dict::file::ZTS01, dict::file::ZTC10,
                           dict::file::ZTC15, dict::file::ZTG10, dict::file::ZTC90};

struct Totals {
    std::uint32_t bred = 0, pregnant = 0, births = 0, wean = 0;
};

std::uint16_t saturated(std::uint32_t value) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 65535));
}

class SeasonResultsWindow : public classlib::WindowManager {
  public:
    SeasonResultsWindow() : WindowManager("UpdateCalvingSeasonResults", "Updating Calving Season Results") {
        StyleKind = 2;
        const int percent = window.add(ControlType::String, "?LOC:PERCENT");
        window.setUse(percent, classlib::UseBinding::of(percentText_));
        window[percent].picture = "@n3";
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
        window.setBusy(true);
        const Totals totals = count();
        window.setBusy(false);
        store(totals);
        CloseWith(classlib::RequestCompleted);
        return level;
    }

  private:
    void step() {
        ++done_;
        const int percent =
            estimate_ > 0 ? static_cast<int>(std::min<long>(done_ * 100 / estimate_, 100)) : 100;
        if (percent != percent_) {
            percent_ = percent;
            percentText_ = std::to_string(percent);
            window.display();
        }
    }

    Totals count() {
        const dict::ZTG10Record& group = dict::G10();
        const std::int32_t start = group.STARTINGDATE, end = group.ENDINGDATE;
        const std::string code = group.GROUPCODE.clipped();
        const std::int32_t gestation = shared::gestationDays();
        const long groups = std::max(1L, dict::Access::ZTG10().Records());
        estimate_ = std::max(0L, dict::Access::ZTA10().Records()) +
                    std::max(0L, dict::Access::ZTC15().Records()) / groups +
                    std::max(0L, dict::Access::ZTC10().Records()) / groups;
        Totals totals;

        // Every cycle record is looked at: only the five fields the figures need are read.
        shared::leanPass<dict::ZTA10Record>(
            dict::Access::ZTA10(), "A10:ANIMALNUMBERKEY",
            {"A10:TYPEOFCYCLE", "A10:INSEMINATIONDATE", "A10:BREEDINGOUTDATE", "A10:CYCLEDATE", "A10:CICRESULT"},
            [&](const dict::ZTA10Record& cycle) {
                step();
                if (cycle.TYPEOFCYCLE >= 1 && cycle.TYPEOFCYCLE <= 5) {
                    const std::int32_t ended =
                        cycle.BREEDINGOUTDATE != 0 ? cycle.BREEDINGOUTDATE : cycle.INSEMINATIONDATE;
                    if (cycle.INSEMINATIONDATE >= start - gestation && ended <= end - gestation) ++totals.bred;
                } else if (cycle.TYPEOFCYCLE == 99 && cycle.CYCLEDATE >= start && cycle.CYCLEDATE <= end) {
                    const std::string result = rt::upper(cycle.CICRESULT.clipped());
                    if (result == "J" || result == "Y") ++totals.pregnant;
                }
            });

        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        calvings.ClearBuffer();
        dict::C15().CALVINGDATE = start;
        calvings.SetOrderFromBuffer(keyIndex(calvings.Declaration(), "KEYCALVINGDATE"));
        while (calvings.TryNext() == 0 && dict::C15().CALVINGDATE <= end) {
            step();
            totals.births += dict::C15().NUMBEROFCALVES;
        }

        // The group's animals, then the departures of those that left: only
        // the fields the figure needs are read, and the departures in one pass
        // (an animal has one departure record at most) instead of a look-up
        // per departed animal.
        std::unordered_map<std::uint32_t, std::int32_t> departedBirths;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().GROUPCODE = code;
        shared::leanPass<dict::ZTC10Record>(
            dict::Access::ZTC10(), "C10:GROUPCODEKEY", 1,
            {"C10:ANIMALNUMBER", "C10:BREEDINGSTATUS", "C10:DATEOFBIRTH"}, [&](const dict::ZTC10Record& animal) {
                step();
                if (animal.BREEDINGSTATUS != 9)
                    ++totals.wean;
                else
                    departedBirths.emplace(animal.ANIMALNUMBER, animal.DATEOFBIRTH);
            });
        if (!departedBirths.empty())
            shared::leanPass<dict::ZTC90Record>(
                dict::Access::ZTC90(), "C90:ANIMALNUMBERKEY", {"C90:ANIMALNUMBER", "C90:LEFTHERDDATE"},
                [&](const dict::ZTC90Record& departure) {
                    const auto found = departedBirths.find(departure.ANIMALNUMBER);
                    if (found != departedBirths.end() && departure.LEFTHERDDATE - found->second > 160)
                        ++totals.wean;
                });
        return totals;
    }

    // The four totals written over the stored group, nothing else of it.
    static void store(const Totals& totals) {
        dict::FileAccessClass& groups = dict::Access::ZTG10();
        const std::string code = dict::G10().GROUPCODE.clipped();
        groups.ClearBuffer();
        dict::G10().GROUPCODE = code;
        if (!fetchBy(dict::file::ZTG10, "GROUPCODEKEY")) {
            classlib::errorObject().report(rt::Msg::UpdateError);
            return;
        }
        dict::ZTG10Record& group = dict::G10();
        group.TOTALSERVES = saturated(totals.bred);
        group.TOTALPREGNANT = saturated(totals.pregnant);
        group.TOTALBIRTHS = saturated(totals.births);
        group.TOTALWEAN = saturated(totals.wean);
        if (groups.TryUpdate() != 0) classlib::errorObject().report(rt::Msg::UpdateError);
    }

    std::string percentText_ = "0";
    long estimate_ = 0, done_ = 0;
    int percent_ = 0;
};

}  // namespace

void UpdateCalvingSeasonResults() {
    SeasonResultsWindow window;
    window.Run();
}

}  // namespace vlk04
