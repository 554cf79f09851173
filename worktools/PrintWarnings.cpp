// PrintWarnings: the animals the handheld read-back marked "2" because their
// last calving date on the recorder differs from the herd's, in animal-number
// order, each with its warning, and how many were listed. Each listed
// animal's mark is cleared as its line is prepared, so a second run lists
// nothing; an animal whose user tag "1" the read-back had replaced gets its
// tag back. A mark that cannot be cleared stays, and the user is told how
// many after the report.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/report/Report.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderRun.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

enum Field { Number, Mark };

struct WarningsState {
    std::string user, message;
    std::int64_t today = 0;
    std::int32_t count = 0;
    int notCleared = 0;
};

struct WarningsLayout {
    explicit WarningsLayout(WarningsState& state) {
        report::Band& header = report.pageHeader({500, 500, 7300, 1100});
        header.string("Tarvello Warnings", {0, 0, 4000, 250}, "?String1");
        header.field("?LOC:USER", {0, 300, 4000, 200}, "@s40", [&state] { return report::Value{state.user}; });
        header.string("as at .:", {4300, 300, 900, 200}, "?String2");
        header.field("?LOC:TODAY", {5300, 300, 1200, 200}, "@d17", [&state] { return report::Value{state.today}; });
        header.line({0, 600, 7300, 0}, "?Line1");
        header.string("Code", {0, 700, 900, 200}, "?String3");
        header.string("Name", {1000, 700, 2700, 200}, "?String4");
        header.string("Warning", {3800, 700, 3400, 200}, "?String5");
        header.line({0, 950, 7300, 0}, "?Line2");

        report::Band& detail = report.detail("Detail", 7300, 220);
        detail.field("?C10:ANIMALCODE", {0, 0, 900, 200}, "@s6",
                     [] { return report::Value{dict::C10().ANIMALCODE.clipped()}; });
        detail.field("?C10:NAME", {1000, 0, 2700, 200}, "@s25",
                     [] { return report::Value{dict::C10().NAME.clipped()}; });
        detail.field("?LOC:MESSAGE", {3800, 0, 3400, 200}, "@s50", [&state] { return report::Value{state.message}; });

        report::Break& end = report.addBreak("EndOfReport", [] { return report::Value{std::int64_t{0}}; });
        report::Band& footer = report.groupFooter(end, 500, "Footer");
        footer.string("End of Report", {0, 100, 2000, 200}, "?String6");
        footer.string("Animals listed .:", {3800, 100, 1800, 200}, "?String7");
        footer.field("?LOC:COUNT", {5700, 100, 900, 200}, "@n-7",
                     [&state] { return report::Value{std::int64_t{state.count}}; });

        report::Band& pageFooter = report.pageFooter({500, 11000, 7300, 300});
        pageFooter.line({0, 0, 7300, 0}, "?Line3");
        // The English page number in either language (not the frame's ?PAGECOUNT).
        pageFooter.pageNumber("?PAGENUMBER", {5800, 50, 1500, 200}, "@pPage <<<#p");
    }
    report::Report report;
};

class WarningsReport : public shared::ReportFrame {
  public:
    WarningsReport(report::Report& layout, WarningsState& state)
        : ReportFrame("vlk06", "PrintWarnings", layout), state_(state) {}
    void OpenTitles() override {
        state_.today = today;
        // The user named in the data set's own settings; blank without them.
        state_.user = rt::getIni("SPECS", "User", "",
                                 rt::joinPath(shared::GLO().DATADIR.clipped(), "Tworx.Ini"))
                          .substr(0, 40);
    }

  private:
    WarningsState& state_;
};

}  // namespace

void PrintWarnings() {
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    animals.Open();
    WarningsState state;
    {
        WarningsLayout layout(state);
        classlib::RelationManagerView view(
            animals, {shared::fieldIndex("C10:ANIMALNUMBER"), shared::fieldIndex("C10:MARKRECORD")});
        view.setOrder({{Number, false}});
        view.setFilter([](const classlib::ViewRow& row) { return rt::clip(row.fields[Mark]) == "2"; });
        WarningsReport manager(layout.report, state);
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&state, afrikaans] {
            dict::ZTC10Record& animal = dict::C10();
            if (animal.MARKRECORD.clipped().empty()) return;
            state.message = afrikaans ? "Laaste kalfdatum verskil." : "Last calving date differs.";
            ++state.count;
            // The record as stored now, its mark given back or cleared.
            const dict::ZTC10Record shown = animal;
            dict::Access::ZTC10().ClearBuffer();
            animal.ANIMALNUMBER = shown.ANIMALNUMBER;
            if (dict::Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) == 0) {
                animal.MARKRECORD = taggedBeforeMarking().erase(animal.ANIMALNUMBER) ? "1" : "";
                if (dict::Access::ZTC10().TryUpdate() != 0) ++state.notCleared;
            } else {
                ++state.notCleared;
            }
            animal = shown;
        });
        manager.Run(process);
    }
    animals.Close();
    if (state.notCleared > 0) {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const std::string count = std::to_string(state.notCleared);
        rt::message(afrikaans ? "Die merk van " + count + " dier(e) kon nie skoongemaak word nie; hulle bly gemerk."
                              : "The mark of " + count + " animal(s) could not be cleared; they stay marked.",
                    "Tarvello", rt::Icon::Exclamation);
    }
}

}  // namespace vlk06
