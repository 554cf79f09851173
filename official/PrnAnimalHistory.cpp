// PrnAnimalNotes and PrnAnimalWeights: the windows "Print Animal Notes" and
// "Print Animal Weights", alike but for their names and the list they print.
// Select Animals opens the shared tag list, which stores its tags on the
// animals at once (they stay for later lists); Print runs the list over the
// tagged animals for the date range and closes the window.
#include <cstdint>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/SetupControls.h"
#include "official/Vlk3b.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/SetUpWindow.h"
#include "shared/TagLists.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

struct AnimalHistoryDesign {
    const char* procedure;
    const char* title;
    void (*report)(std::int32_t fromDate, std::int32_t toDate);
};

class AnimalHistoryWindow : public shared::SetUpWindow {
  public:
    explicit AnimalHistoryWindow(const AnimalHistoryDesign& design)
        : SetUpWindow(design.procedure, design.title), design_(design) {
        window.add(ControlType::Prompt, "?LOC:FROMDATE:PROMPT", "&From Date .:");
        dateEntry(window, "?LOC:FROMDATE", fromDate_);
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "&To Date .:");
        dateEntry(window, "?LOC:TODATE", toDate_);
        select_ = window.add(ControlType::Button, "?SelectAnimals", "Select Animals");
        printAndCancel({.equate = "?Print", .text = "&Print", .icon = "Print.ico"},
                       {.equate = "?Close", .text = "Close", .icon = "Close.ico"}, false);
    }

    void OpenFiles() override { dict::Relate::ZTC10().Open(); }
    void CloseFiles() override { dict::Relate::ZTC10().Close(); }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == select_) {
            shared::MarkAnimals();
        }
        return SetUpWindow::TakeAccepted();
    }

    void Print() override {
        window.update();
        design_.report(fromDate_, toDate_);
    }

  private:

    const AnimalHistoryDesign& design_;
    std::int32_t fromDate_ = 0, toDate_ = 0;
    int select_ = 0;
};

}  // namespace

void PrnAnimalNotes() {
    static constexpr AnimalHistoryDesign design{"PrnAnimalNotes", "Print Animal Notes", PrintAnimalNotes};
    AnimalHistoryWindow window(design);
    window.Run();
}

void PrnAnimalWeights() {
    static constexpr AnimalHistoryDesign design{"PrnAnimalWeights", "Print Animal Weights", PrintAnimalWeights};
    AnimalHistoryWindow window(design);
    window.Run();
}

}  // namespace vlk3b
