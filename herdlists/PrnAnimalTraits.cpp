// PrnAnimalTraits: the window "Print Animal Traits" — a range of animal codes,
// each typed or picked; Print puts one work row per herd animal of the range
// (classes up to 100, departed ones too) into the thread's work file, prints
// their classifications and empties the work file again.
//
// The range is walked in the order the data set lists animals (by number: the
// letter part and number of From, split as animal codes are; a blank From
// starts at the first animal) and ends at the first code beyond To as text.
// A row that cannot be written undoes the fill and says so; nothing prints.
#include <algorithm>
#include <string>

#include "dictionary/AnimalRules.h"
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
#include "shared/TransactionError.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnAnimalTraitsWindow : public shared::SetUpWindow {
  public:
    PrnAnimalTraitsWindow() : SetUpWindow("PrnAnimalTraits", "Print Animal Traits") {
        window.add(ControlType::Prompt, "?LOC:FROMCOW:Prompt", "&From Animal .:");
        from_ = entry("?LOC:FROMCOW", fromCow_, "@s14");
        lookUpFrom_ = lookUpButton("?LOOKUPFROMCOW", "Press to select the starting Cow");
        shown("?LOC:FROMDESC", fromDesc_, "@s25");
        window.add(ControlType::Prompt, "?LOC:TOCOW:Prompt", "&To Animal .:");
        to_ = entry("?LOC:TOCOW", toCow_, "@s14");
        lookUpTo_ = lookUpButton("?LOOKUPTOCOW", "Press to select the last Cow to print");
        shown("?LOC:TODESC", toDesc_, "@s25");
        printAndCancel();
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTC10S, dict::file::ZTC40, dict::file::ZTC41, dict::file::ZTT10,
                         dict::file::ZTT11})
            dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }
    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == from_ || field == to_) {
            std::string& code = field == from_ ? fromCow_ : toCow_;
            if (!rt::clip(code).empty()) {
                dict::Access::ZTC10().ClearBuffer();
                dict::C10().ANIMALCODE = rt::clip(code);
                if (shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY"))
                    took(field == from_);
                else
                    window.post(classlib::Event::Accepted, field == from_ ? lookUpFrom_ : lookUpTo_);
            }
        } else if (field == lookUpFrom_ || field == lookUpTo_) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectLiveAnimals();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() == classlib::RequestCompleted) took(field == lookUpFrom_);
        }
        return SetUpWindow::TakeAccepted();
    }

  private:
    void took(bool first) {
        (first ? fromCow_ : toCow_) = dict::C10().ANIMALCODE.clipped();
        (first ? fromDesc_ : toDesc_) = dict::C10().NAME.clipped();
        window.display();
        window.select(first ? to_ : print_);
    }

    void Print() override {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        showProgress();
        shared::FCCLEARW50();
        animals.ClearBuffer();
        if (shared::SORTBYNUMBER()) {
            const dict::AnimalCodeParts first = dict::splitAnimalCode(rt::clip(fromCow_));
            dict::C10().ANIMALCODETEXT = first.letters;
            dict::C10().ANIMALCODENUMBER = first.number;
            animals.SetOrderFromBuffer(shared::keyIndex("C10:KEYANIMALCODENUMBER"));
        } else {
            dict::C10().ANIMALCODE = rt::clip(fromCow_);
            animals.SetOrderFromBuffer(shared::keyIndex("C10:ANIMALCODEKEY"));
        }
        const std::string last = rt::upper(rt::clip(toCow_));
        const bool written = shared::inWorkFileTransaction([&] {
            long read = 0;
            const dict::ZTC10Record& animal = dict::C10();
            while (animals.TryNext() == 0) {
                ++read;
                progress(read, total);
                if (animal.ANIMALCLASS > 100) continue;
                if (rt::upper(animal.ANIMALCODE.clipped()) > last) break;
                dict::Access::ZTW50().ClearBuffer();
                dict::ZTW50Record& row = dict::W50();
                row.ANIMALNUMBER = animal.ANIMALNUMBER;
                row.SIRENUMBER = animal.SIRENUMBER;
                row.ANIMALCODE = animal.ANIMALCODE.view();
                row.ANIMALCODENUMBER = animal.ANIMALCODENUMBER;
                if (dict::Access::ZTW50().TryInsert() != 0) return false;
            }
            return true;
        });
        window.setBusy(false);
        if (!written) {
            shared::transactionError(dict::Access::ZTW50().GetError());
        } else if (dict::Access::ZTW50().Records() > 0) {
            PrintAnimalTraits();
        }
        shared::FCCLEARW50();
    }

    std::string fromCow_, toCow_, fromDesc_, toDesc_;
    int from_ = 0, to_ = 0, lookUpFrom_ = 0, lookUpTo_ = 0;
};

}  // namespace

void PrnAnimalTraits() {
    PrnAnimalTraitsWindow window;
    window.Run();
}

}  // namespace vlk3a
