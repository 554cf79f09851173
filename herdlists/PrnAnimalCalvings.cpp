// PrnAnimalCalvings: the window "Print Cow Calvings Report" — a breed (blank:
// all), a range of cow codes each typed or picked, and whether departed cows
// are listed too; Print puts one work row per calf of every cow of the range
// that has calved into the thread's work file, prints the calvings list and
// empties the work file again.
//
// The range is tested on the code text (trailing blanks and case ignored)
// also where the data set lists animals by number, so From 10 To 11 takes 100
// and not 9; a blank To takes none. Only females of the herd (class up to 100)
// with a calving are taken. A departed calf's row carries its left-herd code.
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

// Both ends of the range, the breed and the cow's own fields pass through this, so "a12  " and
// "A12" compare as equal.
std::string comparable(std::string_view code) { return rt::upper(rt::clip(code)); }

// The ZTC10 buffer is the hand-over point between the methods: a typed code or the picker fills it
// for took(), and the loop in Print fills it for wanted() and addCalves(). Reading another animal
// through ZTC10 in those steps would replace the cow being handled.
class PrnAnimalCalvingsWindow : public shared::SetUpWindow {
  public:
    PrnAnimalCalvingsWindow() : SetUpWindow("PrnAnimalCalvings", "Print Cow Calvings Report") {
        window.add(ControlType::Prompt, "?LOC:BREEDCODE:Prompt", "&Breed .:");
        breed_ = entry("?LOC:BREEDCODE", breedCode_, "@s3");
        window[breed_].upper = true;
        window[breed_].tip = "The breed code";
        const int description = window.add(ControlType::String, "?B10:BREEDDESCRIPTION");
        // Bound straight to the ZTB10 buffer, so a breed fetched there shows at the next display()
        // without being copied.
        window.setUse(description, classlib::UseBinding::of(dict::B10().BREEDDESCRIPTION));
        window[description].picture = "@s40";
        window[description].tip = "The breed description";
        window.add(ControlType::Prompt, "?LOC:FROMCOW:Prompt", "&From Cow .:");
        from_ = entry("?LOC:FROMCOW", fromCow_, "@s14");
        lookUpFrom_ = lookUpButton("?LOOKUPFROMCOW", "Press to select the starting Cow");
        shown("?LOC:FROMDESC", fromDesc_, "@s25");
        window.add(ControlType::Prompt, "?LOC:TOCOW:Prompt", "&To Cow .:");
        to_ = entry("?LOC:TOCOW", toCow_, "@s14");
        lookUpTo_ = lookUpButton("?LOOKUPTOCOW", "Press to select the last Cow to print");
        shown("?LOC:TODESC", toDesc_, "@s25");
        historical_ = window.add(ControlType::Check, "?LOC:INCLUDEHISTORICAL", "Include historical animals");
        window.setUse(historical_, classlib::UseBinding::of(includeHistorical_));
        printAndCancel({.equate = "?PRINT", .text = "Print"}, {.equate = "?CANCEL", .text = "Cancel"}, true);
    }

    void OpenFiles() override {
        dict::Relate::ZTB10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTC15, dict::file::ZTC16, dict::file::ZTC10S,
                         dict::file::ZTC10A, dict::file::ZTC90})
            dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTB10().Close();
    }
    Level Init() override {
        // Empties the buffer behind the breed description, which could otherwise open showing a
        // breed left there by earlier work.
        dict::Access::ZTB10().ClearBuffer();
        return SetUpWindow::Init();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // Brings the typed text into the bound variable before the branches below read it.
        window.update(field);
        if (field == from_ || field == to_) {
            std::string& code = field == from_ ? fromCow_ : toCow_;
            if (!rt::clip(code).empty()) {
                dict::Access::ZTC10().ClearBuffer();
                dict::C10().ANIMALCODE = rt::clip(code);
                // A code on file is taken at once. For an unknown one the look-up button is sent
                // an Accepted event, so the picker opens through the same branch as a click on it.
                if (shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY"))
                    took(field == from_);
                else
                    window.post(classlib::Event::Accepted, field == from_ ? lookUpFrom_ : lookUpTo_);
            }
        } else if (field == lookUpFrom_ || field == lookUpTo_) {
            // The request is shared state that tells the picker to select, so the old value is
            // kept and put back for whoever set it. A pick that was not completed leaves the range
            // as it was.
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectLiveAnimals();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() == classlib::RequestCompleted) took(field == lookUpFrom_);
        } else if (field == breed_) {
            return breedAccepted();
        }
        return SetUpWindow::TakeAccepted();
    }

  private:
    // The animal in the ZTC10 buffer becomes the first or the last of the range.
    void took(bool first) {
        (first ? fromCow_ : toCow_) = dict::C10().ANIMALCODE.clipped();
        (first ? fromDesc_ : toDesc_) = dict::C10().NAME.clipped();
        window.display();
        window.select(first ? to_ : historical_);
    }

    // A typed breed not on file opens the breed picker; cancelled, the cursor stays on the breed.
    Level breedAccepted() {
        breedCode_ = rt::clip(breedCode_);
        // Blank means no breed filter, so there is nothing to look up.
        if (breedCode_.empty()) return Level::Benign;
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = breedCode_;
        if (!shared::fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY")) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            Select3aBreed();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() != classlib::RequestCompleted) {
                window.display();
                window.select(breed_);
                return Level::Notify;
            }
            // The chosen breed is taken from the ZTB10 buffer, and this replaces the unknown code
            // that was typed.
            breedCode_ = dict::B10().BREEDCODE.clipped();
        }
        window.display();
        return Level::Benign;
    }

    // Whether the cow in the ZTC10 buffer is one to list.
    bool wanted(const std::string& from, const std::string& to, const std::string& breed) const {
        const dict::ZTC10Record& cow = dict::C10();
        const std::string code = comparable(cow.ANIMALCODE.view());
        // Plain text comparison: from A5 to A7, A60 is inside because "A60" sorts before "A7",
        // while A70 is outside because it sorts after "A7".
        if (cow.ANIMALCLASS > 100 || code < from || code > to) return false;
        if (cow.SEX != 1 || cow.LACTATIONNUMBER == 0) return false;
        if (!breed.empty() && comparable(cow.BREEDCODE.view()) != breed) return false;
        // A cow with status 9 passes only while the historical box is ticked; other statuses pass
        // either way.
        return !(cow.BREEDINGSTATUS == 9 && includeHistorical_ == 0);
    }

    void Print() override {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        showProgress();
        // Rows left by an earlier list would otherwise print with this one.
        shared::FCCLEARW50();
        const bool byNumber = shared::SORTBYNUMBER() != 0;
        const std::string from = comparable(fromCow_), to = comparable(toCow_), breed = comparable(breedCode_);
        animals.ClearBuffer();
        if (byNumber) {
            // In number order the codes of a text range need not lie together, so the walk starts
            // at the first animal and leaves the choice to wanted(). In code order it can start at
            // From. Neither walk stops at To; later animals are read and rejected.
            animals.SetOrder(shared::keyIndex("C10:KEYANIMALCODENUMBER"));
        } else {
            dict::C10().ANIMALCODE = rt::clip(fromCow_);
            animals.SetOrderFromBuffer(shared::keyIndex("C10:ANIMALCODEKEY"));
        }
        shared::inWorkFileTransaction([&] {
            long read = 0;
            while (animals.TryNext() == 0) {
                ++read;
                progress(read, total);
                // A failed write ends the walk with false; an unwanted cow just lets it go on to
                // the next.
                if (wanted(from, to, breed) && !addCalves()) return false;
            }
            return true;
        });
        window.setBusy(false);
        if (dict::Access::ZTW50().Records() > 0) PrintAnimalCalvings(fromCow_, toCow_);
        shared::FCCLEARW50();
    }

    // One work row per calf of the cow in the ZTC10 buffer; false when a row could not be written.
    static bool addCalves() {
        const dict::ZTC10Record& cow = dict::C10();
        std::string sireCode, sireName;
        dict::Access::ZTC10S().ClearBuffer();
        // The sire is read through ZTC10S, so the cow stays in the ZTC10 buffer that `cow` refers
        // to. If no sire is found, both texts stay blank and the calves are still listed.
        dict::C10S().ANIMALNUMBER = cow.SIRENUMBER;
        if (shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY")) {
            sireCode = dict::C10S().ANIMALCODE.clipped();
            sireName = dict::C10S().PREFIX.clipped() + " " + dict::C10S().NAME.clipped();
        }
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        const dict::ZTC15Record& calving = dict::C15();
        const dict::ZTC16Record& calf = dict::C16();
        calvings.ClearBuffer();
        // Positions on the cow's first calving; the loop then runs until the number changes or the
        // file ends. The inner loop treats the calves of one calving in the same way, so a calving
        // without a calf record gives no row.
        dict::C15().ANIMALNUMBER = cow.ANIMALNUMBER;
        calvings.SetOrderFromBuffer(shared::keyIndex("C15:ANIMALNUMBERKEY"));
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow.ANIMALNUMBER) {
            calves.ClearBuffer();
            dict::C16().CALVINGNUMBER = calving.CALVINGNUMBER;
            calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
            while (calves.TryNext() == 0 && calf.CALVINGNUMBER == calving.CALVINGNUMBER) {
                rows.ClearBuffer();
                dict::ZTW50Record& row = dict::W50();
                row.ANIMALCODE = cow.ANIMALCODE.view();
                row.ANIMALCODENUMBER = cow.ANIMALCODENUMBER;
                // Some work fields carry something other than their names say: BREEDINGDATE holds
                // the cow's birth date, DESCRIPTION her sire's name and SOLDPRICE the cow's
                // AVEICP. Code that reads these rows has to follow the same use.
                row.BREEDINGDATE = cow.DATEOFBIRTH;
                row.DAMCODE = cow.DAMCODE.view();
                row.SIRECODE = sireCode;
                row.DESCRIPTION = sireName;
                row.BIRTHDATE = calving.CALVINGDATE;
                row.LACTNUMBER = calving.LACTNUMBER;
                // Comes from the calving, unlike SIRECODE above, which belongs to the cow's own
                // sire.
                row.SIRENUMBER = calving.SIRENUMBER;
                row.INTERCALVINGPERIOD = calving.INTERCALVINGPERIOD;
                row.CALFCODE = calf.CALFCODE.view();
                row.SEX = calf.SEX;
                row.BIRTHMASS = calf.BIRTHMASS;
                row.COLOURCODE = calf.COLOURCODE.view();
                row.PATTERNCODE = calf.PATTERNCODE.view();
                // AVEICP goes only on rows whose calving has an interval: with an AVEICP of 390, a
                // row with interval 400 gets 390 and a row with interval 0 gets 0.
                row.SOLDPRICE = calving.INTERCALVINGPERIOD != 0 ? cow.AVEICP : 0;
                row.LEFTHERDCODE = leftHerdCode(calf.CALFCODE.clipped());
                if (rows.TryInsert() != 0) return false;
            }
        }
        return true;
    }

    // The left-herd code of a calf that has left the herd; blank otherwise.
    static std::string leftHerdCode(const std::string& calfCode) {
        if (calfCode.empty()) return {};
        // The code leads to an animal number through ZTC10A, and the number to the ZTC90 record.
        // ZTC10 itself must not be used here, since its buffer still holds the cow being listed.
        // Failing either step gives a blank.
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = calfCode;
        if (!shared::fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) return {};
        dict::Access::ZTC90().ClearBuffer();
        dict::C90().ANIMALNUMBER = dict::C10A().ANIMALNUMBER;
        if (!shared::fetchBy(dict::Access::ZTC90(), "C90:ANIMALNUMBERKEY")) return {};
        return dict::C90().LEFTHERDCODE.clipped();
    }

    std::string breedCode_, fromCow_, toCow_, fromDesc_, toDesc_;
    int includeHistorical_ = 0;
    int breed_ = 0, from_ = 0, to_ = 0, lookUpFrom_ = 0, lookUpTo_ = 0, historical_ = 0;
};

}  // namespace

void PrnAnimalCalvings() {
    PrnAnimalCalvingsWindow window;
    window.Run();
}

}  // namespace vlk3a
