// PrnGenerations: the window "Print Generation Report" — a range of animal
// codes, each typed or picked; Print puts every live herd animal of the range
// into the thread's work file, prints their pedigree pages and empties the
// work file again.
//
// The range is read in the order the user lists animals in: by the code's
// letter part and number when sorting by number (a first code with letters
// starts at its letter part and number), else by the code; the last code
// bounds the range in that same order, so "5" to "20" by number selects 5 to
// 20 and a blank last code selects nothing.
#include <string>

#include "cards/Vlk3a.h"
#include "cards/WorkFile.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

// Whether `code` lies beyond `last` in the order the animals are read.
bool beyond(const std::string& code, const std::string& last, bool byNumber) {
    if (!byNumber) return rt::upper(rt::clip(code)) > rt::upper(rt::clip(last));
    const dict::AnimalCodeParts a = dict::splitAnimalCode(rt::clip(code));
    const dict::AnimalCodeParts b = dict::splitAnimalCode(rt::clip(last));
    const std::string la = rt::upper(a.letters), lb = rt::upper(b.letters);
    return la != lb ? la > lb : a.number > b.number;
}

class PrnGenerationsWindow : public shared::SetUpWindow {
  public:
    PrnGenerationsWindow() : SetUpWindow("PrnGenerations", "Print Generation Report") {
        window.add(ControlType::Prompt, "?LOC:FROMGROUP:PROMPT", "&From Cow .:");
        from_ = entry("?LOC:FROMCOW", fromCow_, "@s14");
        lookUpFrom_ = lookUpButton("?LOOKUPFROMCOW", "Press to select the starting Cow", "From Cow lookup button");
        shown("?LOC:FROMDESC", fromDesc_, "@s25");
        window.add(ControlType::Prompt, "?LOC:TOGROUP:PROMPT", "&To Cow .:");
        to_ = entry("?LOC:TOCOW", toCow_, "@s14");
        lookUpTo_ = lookUpButton("?LOOKUPTOCOW", "Press to select the last Cow to print", "To Cow lookup button");
        shown("?LOC:TODESC", toDesc_, "@s25");
        printAndCancel();
    }

    void OpenFiles() override { openAnimalsAndWorkFile(); }
    void CloseFiles() override { closeAnimalsAndWorkFile(); }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == from_ || field == to_) {
            std::string& code = field == from_ ? fromCow_ : toCow_;
            if (!rt::clip(code).empty()) {
                if (find(code))
                    took(field == from_);
                else
                    window.post(classlib::Event::Accepted, field == from_ ? lookUpFrom_ : lookUpTo_);
            }
        } else if (field == lookUpFrom_ || field == lookUpTo_) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectAllAnimals();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() == classlib::RequestCompleted) took(field == lookUpFrom_);
        }
        return SetUpWindow::TakeAccepted();
    }

  private:
    static bool find(const std::string& code) {
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(code);
        return dict::Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) == 0;
    }
    // The animal in the ZTC10 buffer becomes the first or the last of the range.
    void took(bool first) {
        (first ? fromCow_ : toCow_) = dict::C10().ANIMALCODE.clipped();
        (first ? fromDesc_ : toDesc_) = dict::C10().NAME.clipped();
        window.display();
        window.select(first ? to_ : print_);
    }

    void Print() override {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        const long total = animals.Records();
        showProgress();
        shared::FCCLEARW50();
        const bool byNumber = shared::SORTBYNUMBER() != 0;
        animals.ClearBuffer();
        if (byNumber) {
            const dict::AnimalCodeParts first = dict::splitAnimalCode(rt::clip(fromCow_));
            dict::C10().ANIMALCODETEXT = first.letters;
            dict::C10().ANIMALCODENUMBER = first.number;
            animals.SetOrderFromBuffer(shared::keyIndex("C10:KEYANIMALCODENUMBER"));
        } else {
            dict::C10().ANIMALCODE = rt::clip(fromCow_);
            animals.SetOrderFromBuffer(shared::keyIndex("C10:ANIMALCODEKEY"));
        }
        shared::inWorkFileTransaction([&] {
            long read = 0;
            while (animals.TryNext() == 0) {
                ++read;
                progress(read, total);
                const auto& animal = dict::C10();
                if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS > 100) continue;
                if (beyond(animal.ANIMALCODE.clipped(), toCow_, byNumber)) break;
                rows.ClearBuffer();
                auto& row = dict::W50();
                row.ANIMALNUMBER = animal.ANIMALNUMBER;
                row.ANIMALCODE = animal.ANIMALCODE.view();
                row.ANIMALCODENUMBER = animal.ANIMALCODENUMBER;
                row.SIRENUMBER = animal.SIRENUMBER;
                row.LACTATIONNUMBER = animal.LACTATIONNUMBER;
                if (rows.TryInsert() != 0) return false;
            }
            return true;
        });
        window.setBusy(false);
        if (rows.Records() > 0) PrintGenerations();
        shared::FCCLEARW50();
    }

    std::string fromCow_, toCow_, fromDesc_, toDesc_;
    int from_ = 0, to_ = 0, lookUpFrom_ = 0, lookUpTo_ = 0;
};

}  // namespace

void PrnGenerations() {
    PrnGenerationsWindow window;
    window.Run();
}

}  // namespace vlk3a
