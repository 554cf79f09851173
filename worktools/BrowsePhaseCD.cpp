// BrowsePhaseCD: the central growth-test groups of phases C and D (ZTP50),
// with their form, and the actions on the highlighted group: Completed works
// every bull's results out from the weighings on file, Print offers the three
// growth-test reports (of the official reports library, through the
// procedure registry: an item whose report is not there says so).
//
// A group is deleted after both questions, and only while it has no weigh
// days and no results (the relation rules refuse it otherwise).
#include <string>
#include <vector>

#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/GrowthTests.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kReports[] = {"PrintPhaseDSummary", "PrintPhaseCDDate", "PrintPhaseCDAnimal"};

// The rows "by Animal Code" prints: every weighing of the group in the
// ZTP50 buffer whose animal is on file. A failed add is shown and the fill
// goes on.
void fillWeighingsByAnimal() {
    shared::FCCLEARW50();
    dict::FileAccessClass& weighings = dict::Access::ZTP52();
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    dict::FileAccessClass& rows = dict::Access::ZTW50();
    const dict::ZTP52Record& weighing = dict::P52();
    const std::uint32_t group = dict::P50().TGNUMB;
    weighings.ClearBuffer();
    dict::P52().TGNUMB = group;
    weighings.SetOrderFromBuffer(shared::keyIndex("P52:KEYTGNUMBANIMALNUMBERWEIGHDATE"));
    while (weighings.TryNext() == 0 && weighing.TGNUMB == group) {
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = weighing.ANIMALNUMBER;
        if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) continue;
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALNUMBER = weighing.ANIMALNUMBER;
        row.ANIMALCODE = dict::C10().ANIMALCODE;
        row.BIRTHDATE = weighing.WEIGHDATE;
        row.MASS = weighing.WEIGHT;
        row.BREEDINGDATE = weighing.ADG;
        row.ACTHEIGHT = weighing.ACTHEIGHT;
        row.ACTLENGTH = weighing.ACTLENGTH;
        row.ACTSCROTUM = weighing.ACTSCROTUM;
        row.ACTSKINTHICK = weighing.ACTSKINTHICK;
        row.TICKCOUNT = weighing.TICKCOUNT;
        row.SIRECODE = dict::C10().ANIMALCODE;
        if (rows.TryInsert() != 0) shared::transactionError(rows.GetError());
    }
}

class BrowsePhaseCDWindow : public vlk02::CodeTableWindow {
  public:
    explicit BrowsePhaseCDWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        print_ = window.add(ControlType::Button, "?Print", "&Print");
        completed_ = window.add(ControlType::Button, "?TestCompleted", "&Completed");
        window[completed_].tip = "The test has been completed, update all relevant files";
        help_ = window.add(ControlType::Button, "?Help", "Help");
    }

    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        for (int file : kUsed) dict::relate(file).Open();
    }
    void CloseFiles() override {
        for (int file : kUsed) dict::relate(file).Close();
        CodeTableWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = CodeTableWindow::Init();
        if (Opened) {
            window.disable(help_);  // no help file
            enableActions();
        }
        return level;
    }
    Level TakeEvent() override {
        const Level level = CodeTableWindow::TakeEvent();
        if (Opened) enableActions();
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field != print_ && field != completed_) return CodeTableWindow::TakeAccepted();
        if (!loadHighlighted()) return Level::Benign;
        if (field == completed_) {
            window.setBusy(true);
            completeTestGroup();
            window.setBusy(false);
        } else {
            print();
        }
        list().ResetFromBuffer();
        window.select(window.find("?Browse:1"));
        return Level::Benign;
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTP51, dict::file::ZTP52, dict::file::ZTP53, dict::file::ZTW50};

    void enableActions() {
        const bool rows = !list().Page().empty();
        window.disable(print_, !rows);
        window.disable(completed_, !rows);
    }
    bool loadHighlighted() { return vlk06::loadHighlighted(list(), view()); }

    void print() {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const int item = classlib::popupMenu(
            window, afrikaans ? "&Groeitoetsresultate|-|volgens &Weegdatum|-|volgens &Dierkode"
                              : "&Growth test results|-|by &Weigh date|-|by &Animal Code");
        if (item >= 1 && item <= 3) {
            if (item == 3) fillWeighingsByAnimal();
            const char* report = kReports[item - 1];
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = 0;
            classlib::callProcedure(report);  // says "Procedure not defined" while absent
            classlib::GlobalRequest() = request;
        }
        shared::FCCLEARW50();
    }

    int print_ = 0, completed_ = 0, help_ = 0;
};

// The group form; a completed insert goes on to the take-on of bulls for
// the new group.
void editGroupThenTakeOn() {
    const int request = classlib::GlobalRequest();
    EditPhaseTestGroups();
    if (request != classlib::InsertRecord || classlib::GlobalResponse() != classlib::RequestCompleted) return;
    classlib::GlobalRequest() = 0;
    TakeOnPhaseCDAnimals();
    classlib::GlobalResponse() = classlib::RequestCompleted;
}

}  // namespace

void BrowsePhaseCD() {
    using vlk02::Entry;
    static const vlk02::CodeTableDesign design{
        .procedure = "BrowsePhaseCD",
        .file = dict::file::ZTP50,
        .title = "Phase D Tests",
        .columns = {{"P50:TESTGROUP", Entry::AsTyped, false},
                    {"P50:TESTYEAR", Entry::AsTyped, false},
                    {"P50:TESTPHASE", Entry::AsTyped, false},
                    {"P50:ADPDATE", Entry::AsTyped, false},
                    {"P50:STRDATE", Entry::AsTyped, false},
                    {"P50:TERDATE", Entry::AsTyped, false},
                    {"P50:TESTLGTH", Entry::AsTyped, false},
                    {"P50:AVGAGE", Entry::AsTyped, false},
                    {"P50:AVGADG", Entry::AsTyped, false}},
        .hidden = {"P50:TESTNUMB", "P50:TGNUMB", "P50:TCNUMB"},
        .format = "48L(2)|M~Group~@s12@24R(2)|M~Year~L@n4@20L(2)|M~Phase~@s2@40R(2)|M~Adp Date~L@d17@"
                  "40R(2)|M~Start~L@d17@40R(2)|M~Terminate~L@d17@24R(2)|M~Days~L@n5@28R(2)|M~Avg Age~L@n6@"
                  "28R(2)|M~Avg ADG~L@n-7@",
        .tabs = {{"", {"P50:TESTGROUP", "P50:TESTYEAR", "P50:TESTPHASE", "P50:TESTNUMB"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .headerSort = true,
        .openRelated = true,
        .form = editGroupThenTakeOn,
        .buttons = {{"?Animals", "Take on &Animals", TakeOnPhaseCDAnimals},
                    {"?WeightRecording", "&Mass Recordings", PhaseCDMassRecordings}},
    };
    BrowsePhaseCDWindow window(design);
    window.Run();
}

}  // namespace vlk06
