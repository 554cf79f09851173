// PrnPaddockAnimals: the window "Print Paddock Animals" — a range of paddock
// codes (opening on the whole file) and "Summarized". Summarized prints the
// stocking periods of the range (PrintPaddockSummary) and leaves the work
// file alone; otherwise Print puts the animals now in each paddock of the
// range (not departed, not class 101) into the thread's work file, prints
// them by paddock and empties the work file. Nothing chosen closes the window
// without a word.
//
// The rows go in in one transaction: a row that cannot be written undoes the
// fill, says so, and nothing prints.
#include <algorithm>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/Vlk03.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "shared/WorkFileClearing.h"

namespace vlk03 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The entries work directly on the string members: Init fills them, TakeAccepted checks what is
// typed and Print reads them. The control numbers in from_ and to_ tell which end of the range an
// event belongs to.
class PrnPaddockAnimalsWindow : public shared::SetUpWindow {
  public:
    PrnPaddockAnimalsWindow() : SetUpWindow("PrnPaddockAnimals", "Print Paddock Animals") {
        window.add(ControlType::Prompt, "?LOC:FROMPADDOCK:Prompt", "&From Paddock .:");
        from_ = paddockEntry("?LOC:FROMPADDOCK", fromPaddock_);
        shown("?LOC:FROMDESC", fromDesc_, "@s30");
        window.add(ControlType::Prompt, "?LOC:TOPADDOCK:Prompt", "&To Paddock .:");
        to_ = paddockEntry("?LOC:TOPADDOCK", toPaddock_);
        shown("?LOC:TODESC", toDesc_, "@s30");
        const int summary = window.add(ControlType::Check, "?LOC:SUMMARY", "Summarized");
        window.setUse(summary, classlib::UseBinding::of(summary_));
        printAndCancel();
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        // These two are only declared as used, not opened through their relations, so CloseFiles
        // has no matching Close for them.
        dict::Access::ZTC10S().UseFile();
        dict::Access::ZTP60().UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }

    // The range opens on the whole paddock file.
    Level Init() override {
        const Level level = SetUpWindow::Init();
        // Without open files there is nothing to read the range from, so the base class's result
        // is passed on as it is.
        if (!Opened) return level;
        dict::FileAccessClass& paddocks = dict::Access::ZTP60();
        paddocks.ClearBuffer();
        paddocks.SetOrder(shared::keyIndex("P60:KEYPADDOCKCODE"));
        bool first = true;
        // Reading in key order, the first record sets the lower end and each record overwrites the
        // upper end, so the last one stays. A1, B2 and C3 give A1 to C3; a single paddock fills
        // both ends, and an empty file leaves both blank.
        while (paddocks.TryNext() == 0) {
            if (first) {
                fromPaddock_ = dict::P60().PADDOCKCODE.clipped();
                fromDesc_ = dict::P60().DESCRIPTION.clipped();
                first = false;
            }
            toPaddock_ = dict::P60().PADDOCKCODE.clipped();
            toDesc_ = dict::P60().DESCRIPTION.clipped();
        }
        // The base class's Init has already run, so the window is drawn again to show the values
        // filled in since.
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // The typed text must reach the member first, because paddockAccepted checks the member
        // and not the screen. If it refuses the code, the base class does not get to handle the
        // event.
        window.update(field);
        if ((field == from_ || field == to_) && paddockAccepted(field == from_) != Level::Benign) return Level::Notify;
        return SetUpWindow::TakeAccepted();
    }

  private:
    int paddockEntry(const std::string& equate, std::string& value) {
        const int id = entry(equate, value, "@s5");
        window[id].upper = true;
        window[id].tip = "The paddock code";
        return id;
    }

    // A paddock not on file opens the paddock picker; cancelled, the cursor
    // goes back to the field.
    Level paddockAccepted(bool first) {
        // References let the same steps serve both ends of the range and write straight back to
        // the right members.
        std::string& code = first ? fromPaddock_ : toPaddock_;
        std::string& description = first ? fromDesc_ : toDesc_;
        dict::Access::ZTP60().ClearBuffer();
        dict::P60().PADDOCKCODE = rt::clip(code);
        const bool found = shared::fetchBy(dict::Access::ZTP60(), "P60:KEYPADDOCKCODE");
        description = found ? dict::P60().DESCRIPTION.clipped() : std::string();
        // A blank code is accepted without the picker and simply shows an empty description.
        if (!found && !rt::clip(code).empty()) {
            // The request is shared by the whole program, so it is saved, set for the picker and
            // put back at once, before the response is tested, so that both outcomes leave it as
            // it was.
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectPaddocks();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() != classlib::RequestCompleted) {
                window.display();
                window.select(first ? from_ : to_);
                return Level::Notify;
            }
            // The picker leaves the chosen paddock in the file's buffer, and the code and
            // description are taken from there without another fetch.
            code = dict::P60().PADDOCKCODE.clipped();
            description = dict::P60().DESCRIPTION.clipped();
        }
        window.display();
        return Level::Benign;
    }

    // Walks the paddocks of the range and, for each, its animals by the key on paddock and animal
    // code. It returns false at the first failed insert, which is what makes Print report an
    // error; a range without animals still returns true.
    bool fill() {
        dict::FileAccessClass& paddocks = dict::Access::ZTP60();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = paddocks.Records();
        paddocks.ClearBuffer();
        dict::P60().PADDOCKCODE = rt::clip(fromPaddock_);
        // Reading starts at the lower code instead of the top of the file, so only the upper end
        // needs testing in the loop.
        paddocks.SetOrderFromBuffer(shared::keyIndex("P60:KEYPADDOCKCODE"));
        const std::string last = rt::upper(rt::clip(toPaddock_));
        const int byPaddock = shared::keyIndex("C10:KEYPADDOCKANIMALCODE");
        long read = 0;
        while (paddocks.TryNext() == 0) {
            progress(++read, total);
            const std::string paddock = dict::P60().PADDOCKCODE.clipped();
            // The paddocks come in key order, so no later one can be in the range. With B2 as the
            // last code, "b2" is still taken and "B3" stops the loop.
            if (rt::upper(paddock) > last) break;
            animals.ClearBuffer();
            dict::C10().PADDOCKCODE = paddock;
            animals.SetOrderFromBuffer(byPaddock);
            const dict::ZTC10Record& animal = dict::C10();
            while (animals.TryNext() == 0 && rt::equalNoCase(animal.PADDOCKCODE.clipped(), paddock)) {
                // An animal left out only skips to the next read; the loop goes on to the others
                // in the same paddock.
                if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS == 101) continue;
                // Cleared for each animal, so the fields not set below cannot keep values from an
                // earlier row.
                dict::Access::ZTW50().ClearBuffer();
                dict::ZTW50Record& row = dict::W50();
                // The work row carries the paddock code in SIRECODE. PrintPaddockAnimals sorts,
                // groups and looks up the paddock by this field, so the two must be changed
                // together.
                row.SIRECODE = paddock;
                row.ANIMALCODE = animal.ANIMALCODE.view();
                row.SEX = animal.SEX;
                row.MASS = animal.LASTMASS;
                row.CONDITIONSCORE = animal.LASTCONDITIONSCORE;
                if (dict::Access::ZTW50().TryInsert() != 0) return false;
            }
        }
        return true;
    }

    void Print() override {
        window.setBusy(true);
        if (summary_ != 0) {
            PrintPaddockSummary(fromPaddock_, toPaddock_);
        } else {
            showProgress();
            // Rows left over from earlier work would be printed along with the new ones, so the
            // file is emptied before the fill as well as after it.
            shared::FCCLEARW50();
            const bool written = shared::inWorkFileTransaction([this] { return fill(); });
            if (!written)
                shared::transactionError(dict::Access::ZTW50().GetError());
            else if (dict::Access::ZTW50().Records() > 0)
                PrintPaddockAnimals();
            // Reached after a failed fill, an empty range and a printed list alike. It must stay
            // behind PrintPaddockAnimals, which reads these rows.
            shared::FCCLEARW50();
        }
        window.setBusy(false);
    }

    std::string fromPaddock_, toPaddock_, fromDesc_, toDesc_;
    // Bound to the check box as a number: 0 when it is not ticked, which is how the window opens.
    int summary_ = 0;
    int from_ = 0, to_ = 0;
};

}  // namespace

void PrnPaddockAnimals() {
    PrnPaddockAnimalsWindow window;
    window.Run();
}

}  // namespace vlk03
