// PrnUserMarks: the window "Set Up User Marks Report" — one user mark, typed
// or picked, or blank for every mark; Print puts one work row per mark
// carried (an animal with both marks qualifying gives two) by the herd's
// animals (not departed, class up to 100) into the thread's work file,
// prints the user-mark list and empties the work file again. Each of the two
// passes starts at the chosen mark in its key, and the progress counts both
// passes against twice the animals, so it ends at 100 %.
#include <algorithm>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnUserMarksWindow : public shared::SetUpWindow {
  public:
    PrnUserMarksWindow() : SetUpWindow("PrnUserMarks", "Set Up User Marks Report") {
        window.add(ControlType::Prompt, "?LOC:USERMARKCODE:Prompt", "&User Mark .:");
        mark_ = window.add(ControlType::Entry, "?LOC:USERMARKCODE");
        window.setUse(mark_, classlib::UseBinding::of(markCode_));
        window[mark_].picture = "@s2";
        window[mark_].upper = true;
        window[mark_].tip = "The User Mark, or leave blank to print ALL";
        lookUp_ = lookUpButton("?LookupMark");
        printAndCancel({.equate = "?Print", .text = "&Print", .icon = "Print.ico"},
                       {.equate = "?Cancel", .text = "Cancel"}, true);
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        dict::Relate::ZTU10().Open();
    }
    void CloseFiles() override {
        dict::Relate::ZTU10().Close();
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }
    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == mark_) {
            markCode_ = rt::clip(markCode_);
            if (!markCode_.empty()) {
                dict::Access::ZTU10().ClearBuffer();
                dict::U10().USERMARK = markCode_;
                if (shared::fetchBy(dict::Access::ZTU10(), "U10:USERMARKKEY"))
                    took();
                else
                    window.post(classlib::Event::Accepted, lookUp_);
            }
        } else if (field == lookUp_) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectUserMarks();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() == classlib::RequestCompleted) took();
        }
        return SetUpWindow::TakeAccepted();
    }

  private:
    void took() {
        markCode_ = dict::U10().USERMARK.clipped();
        window.display();
        window.select(print_);
    }

    void Print() override {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = 2 * animals.Records();
        shared::FCCLEARW50();
        showProgress();
        long read = 0;
        shared::inWorkFileTransaction([&] { return pass(1, read, total) && pass(2, read, total); });
        window.setBusy(false);
        if (dict::Access::ZTW50().Records() > 0) PrintUserMarkDetail();
        shared::FCCLEARW50();
    }

    // One pass over the animals by their first or second mark, from the chosen mark on.
    bool pass(int which, long& read, long total) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        const auto& carried = which == 1 ? animal.USERMARKCODE1 : animal.USERMARKCODE2;
        const std::string chosen = rt::upper(markCode_);
        animals.ClearBuffer();
        (which == 1 ? dict::C10().USERMARKCODE1 : dict::C10().USERMARKCODE2) = chosen;
        animals.SetOrderFromBuffer(shared::keyIndex(which == 1 ? "C10:USERMARKCODE1KEY" : "C10:USERMARKCODE2KEY"));
        while (animals.TryNext() == 0) {
            ++read;
            progress(read, total);
            if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS > 100) continue;
            const std::string mark = carried.clipped();
            if (chosen.empty() ? mark.empty() : rt::upper(mark) != chosen) continue;
            dict::Access::ZTW50().ClearBuffer();
            dict::W50().ANIMALCODE = animal.ANIMALCODE.view();
            dict::W50().USERMARK = mark;
            if (dict::Access::ZTW50().TryInsert() != 0) return false;
        }
        return true;
    }

    std::string markCode_;
    int mark_ = 0, lookUp_ = 0;
};

}  // namespace

void PrnUserMarks() {
    PrnUserMarksWindow window;
    window.Run();
}

}  // namespace vlk3a
