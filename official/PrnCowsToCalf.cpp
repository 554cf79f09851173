// PrnCowsToCalf: the window "Print Cows to Calf" — a range of expected
// calving dates and the order of the list (by animal code, the animal
// number's order, or by expected calving date; the two boxes exclude each
// other). Print runs the chosen list and closes the window, also when no
// box is ticked. The work file is emptied when the window opens and closes.
#include <cstdint>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/SetupControls.h"
#include "official/Vlk3b.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/Confirmations.h"
#include "shared/SetUpWindow.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnCowsToCalfWindow : public shared::SetUpWindow {
  public:
    PrnCowsToCalfWindow() : SetUpWindow("PrnCowsToCalf", "Print Cows to Calf") {
        window.add(ControlType::Prompt, "?LOC:FROMDATE:PROMPT", "&From Date .:");
        dateEntry(window, "?LOC:FROMDATE", fromDate_);
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "&To Date .:");
        dateEntry(window, "?LOC:TODATE", toDate_);
        const int sort = window.add(ControlType::Group, "?SortGroup", "Sort");
        byCode_ = checkBox(window, "?LOC:SORT1", "Animal Code", sort1_);
        byDate_ = checkBox(window, "?LOC:SORT2", "Expected Calving Date", sort2_);
        // The two order boxes stand inside the group that names them.
        for (const int box : {byCode_, byDate_}) window[box].parent = sort;
        printAndCancel({.equate = "?Print", .text = "&Print", .icon = "Print.ico"},
                       {.equate = "?Close", .text = "Close", .icon = "Close.ico"}, false);
    }

    void OpenFiles() override { dict::Relate::ZTC10().Open(); }
    void CloseFiles() override { dict::Relate::ZTC10().Close(); }

    Level Init() override {
        const Level level = SetUpWindow::Init();
        if (Opened) {
            shared::FCCLEARW50();
            excludeBoxes();
        }
        return level;
    }
    Level Kill() override {
        if (Opened) shared::FCCLEARW50();
        return SetUpWindow::Kill();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == byCode_ || field == byDate_) {
            window.update(field);
            excludeBoxes();
        }
        return SetUpWindow::TakeAccepted();
    }

    void Print() override {
        window.update();
        if (sort1_ == 1)
            PrintCowsToCalf(fromDate_, toDate_);
        else if (sort2_ == 1)
            PrintCowsToCalfDate(fromDate_, toDate_);
    }

  private:
    // A ticked box disables the other.
    void excludeBoxes() {
        window.disable(byDate_, sort1_ == 1);
        window.disable(byCode_, sort2_ == 1);
    }

    std::int32_t fromDate_ = 0, toDate_ = 0;
    int sort1_ = 0, sort2_ = 0;
    int byCode_ = 0, byDate_ = 0;
};

}  // namespace

void PrnCowsToCalf() {
    PrnCowsToCalfWindow window;
    window.Run();
}

}  // namespace vlk3b
