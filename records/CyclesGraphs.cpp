// CyclesGraphs: two graphs of the live herd's reproduction, counted once as
// the window opens: the cows in each band of expected inter-calving period,
// and the calvings expected in each calendar month. It changes no data.
#include <array>
#include <map>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/GraphPrint.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/LeanPass.h"
#include "shared/StraightWrite.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The band of an expected inter-calving period in days.
std::string intervalBand(std::int64_t days) {
    // Each limit belongs to the band below it, since the tests are strict: 450 days gives
    // "400-450", 451 gives "450 +", and 330 gives "0 - 330". A negative interval also lands in "0
    // - 330".
    if (days > 450) return "450 +";
    if (days > 400) return "400-450";
    if (days > 330) return "330-400";
    return "0 - 330";
}

class CyclesGraphsWindow : public classlib::WindowManager {
  public:
    CyclesGraphsWindow() : WindowManager("CyclesGraphs", "Cycle Graphs") {
        intervals_ = window.add(ControlType::Graph, "?INSIGHT");
        pattern_ = window.add(ControlType::Graph, "?INSIGHT:3");
        print_ = window.add(ControlType::Button, "?PRINT", "Print");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        dict::relate(dict::file::ZTC10A).Open();
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZTC10A).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // The files can be read only if the window opened; otherwise the base class's answer goes
        // back with nothing counted.
        if (!Opened) return level;
        count();
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == print_) {
            classlib::printGraphs(window, {intervals_, pattern_});  // both on one page
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    void count() {
        // All four bands start at zero so that an empty one still gets its bar. The keys must
        // match the texts of intervalBand() exactly, or the ++ below would add a fifth band.
        std::map<std::string, double> bands = {{"0 - 330", 0}, {"330-400", 0}, {"400-450", 0}, {"450 +", 0}};
        // Index 0 is January. Years are not kept apart, so calvings expected in March of two
        // different years share one bar.
        std::array<double, 12> months{};
        // Every animal is looked at: only the three fields the graphs count are read.
        shared::leanPass<dict::ZTC10Record>(
            dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY",
            {"C10:BREEDINGSTATUS", "C10:LASTCALVINGDATE", "C10:EXPECTEDCALVINGDATE"},
            [&](const dict::ZTC10Record& animal) {
                if (animal.BREEDINGSTATUS == 9) return;
                // A date of 0 means none, and subtracting it would give a huge interval that falls
                // in "450 +". With a last calving on day 80000 and the next expected on day 80365,
                // the 365 days count in "330-400".
                if (animal.LASTCALVINGDATE != 0 && animal.EXPECTEDCALVINGDATE != 0)
                    ++bands[intervalBand(std::int64_t{animal.EXPECTEDCALVINGDATE} - animal.LASTCALVINGDATE)];
                // An animal with no earlier calving still counts here, though it has no interval.
                // The test also keeps a missing date from being turned into an array index.
                if (animal.EXPECTEDCALVINGDATE != 0)
                    ++months[static_cast<std::size_t>(rt::month(animal.EXPECTEDCALVINGDATE) - 1)];
            });
        const std::string animalsLabel(inLanguage("# Animals", "# Diere"));
        classlib::GraphData intervals{std::string(inLanguage("Inter Calving Periods", "Interkalfperiodes")),
                                      animalsLabel,
                                      classlib::GraphKind::Bar,
                                      {}};
        // The map hands out its keys in text order, which for these four labels is also the order
        // of rising days. A new label must keep that property or the bars change places.
        for (const auto& [band, animalsInBand] : bands) intervals.points.emplace_back(band, animalsInBand);
        classlib::GraphData pattern{std::string(inLanguage("Calving Pattern", "Kalfpatroon")),
                                    animalsLabel,
                                    classlib::GraphKind::Bar,
                                    {}};
        for (std::size_t month = 0; month < months.size(); ++month)
            pattern.points.emplace_back(std::to_string(month + 1), months[month]);
        window.setGraph(intervals_, std::move(intervals));
        window.setGraph(pattern_, std::move(pattern));
    }

    int intervals_ = 0, pattern_ = 0, print_ = 0;
};

}  // namespace

void CyclesGraphs() {
    CyclesGraphsWindow window;
    window.Run();
}

}  // namespace vlk05
