// ViewOneCycles: the heat, service and pregnancy-check records of the animal
// in the caller's ZTC10 buffer, one lactation at a time, with the bull's code.
// It changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "codetables/AnimalHistory.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/expr/Bind.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Its list refuses the edit keys itself, so the request it was called with is left as it is.
class ViewOneCyclesWindow : public AnimalHistoryWindow {
  public:
    ViewOneCyclesWindow()
        : AnimalHistoryWindow("ViewOneCycles", "View Cycles for", dict::file::ZTA10, {.viewOnly = false}) {
        lactation_ = dict::C10().LACTATIONNUMBER;
        // Starting both at the same value means the first event does not cause a needless
        // rereading of the list.
        shownLactation_ = lactation_;
        addLactationSpin("&Calving # .:", lactation_);
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(
            list_,
            "16R(2)|M~ToC~L@n1b@16R(2)|M~Br#~L@n3@44R(2)|M~Heat~L@d17@44R(2)|M~Breed~L@d17@"
            "44R(2)|M~Out Date~L@d17@56L(2)|M~Bull~@s14@20R(2)|M~#Str~L@n3.1b@16R(2)|M~Days~L@n3b@"
            "20R(2)|M~Mass~L@n4b@16R(2)|M~CS~L@n3.1b@[40L(2)|M~Batch #~@s10@160L(2)|M~Veterinary~@s40@]"
            "|M~Batch; Vet~[12L(2)|M~Cic~@s1@100L(2)|M~Certified By Whom~@s25@]|M~Certified~");
        addCloseButton();
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        // Positions in this list are the view field numbers used below: 0 to 2 sort the rows, 15
        // links to the bull, and the joined bull's code becomes 16.
        classlib::RelationManagerView& cycles = openView(
            {"A10:ANIMALNUMBER", "A10:LACTNUMBER", "A10:CYCLEDATE", "A10:TYPEOFCYCLE", "A10:BREEDINGNUMBER",
             "A10:INSEMINATIONDATE", "A10:BREEDINGOUTDATE", "A10:NUMBEROFSTRAWS", "A10:CYCLEDAYS",
             "A10:COWMASS", "A10:CONDITIONSCORE", "A10:BATCHNUMBER", "A10:VETERINARY", "A10:CICRESULT",
             "A10:CERTIFIEDBYWHOM", "A10:SIRENUMBER"},
            true);
        dict::relate(dict::file::ZTC10S).Open();
        joined_ = std::make_unique<classlib::ViewJoin>(cycles);
        joined_->addJoin({.file = dict::access(dict::file::ZTC10S).File(),
                          .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                          .link = {{15, shared::fieldIndex("C10S:ANIMALNUMBER")}},
                          .fields = {shared::fieldIndex("C10S:ANIMALCODE")}});
        // The animal's rows, of the lactation the spin field shows.
        expr::bind("Loc:LactationNumber", lactation_);
        joined_->setRange({std::to_string(dict::C10().ANIMALNUMBER)});
        // The filter refers to the bound name and not to a fixed number, so a new lactation takes
        // effect when the list is read again, without setting the filter anew.
        joined_->setFilterText("(A10:LactNumber = Loc:LactationNumber)");
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *joined_);
        // Fourteen fields in the order of the format's columns; 16, the bull's code, stands sixth,
        // after the out date.
        for (int field : {3, 4, 2, 5, 6, 16, 7, 8, 9, 10, 11, 12, 13, 14}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{0, false}, {1, false}, {2, false}});
    }

    // The name is unbound after the list and the join are gone, because the join's filter uses it.
    void CloseFiles() override {
        browse_.reset();
        joined_.reset();
        expr::unbind("Loc:LactationNumber");
        FileListWindow::CloseFiles();
        dict::relate(dict::file::ZTC10S).Close();
    }

    // Handles an event in two steps: edit keys on the list are stopped before the base class sees
    // them, and after the base class has run, a changed lactation makes the list start again.
    Level TakeEvent() override {
        // Nothing is inserted, changed or deleted here.
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey) {
            const int key = window.keyCode();
            // Insert, Delete, Ctrl+Enter and the double click end here; other alert keys go on to
            // the base class.
            if (key == classlib::Key::Insert || key == classlib::Key::Delete ||
                key == classlib::Key::CtrlEnter || key == classlib::Key::MouseLeft2)
                return Level::Benign;
        }
        const Level level = AnimalHistoryWindow::TakeEvent();
        // Tested after the base class has dealt with the event, so a change made during it is seen
        // at once. Going from 3 to 2 finds 2 against 3, stores 2 and rereads the list; at the next
        // event both are 2 and nothing happens.
        if (lactation_ != shownLactation_) {
            shownLactation_ = lactation_;
            // The list exists only between OpenFiles and CloseFiles, while events can arrive
            // outside that time.
            if (browse_) browse_->ResetFromStart();
        }
        return level;
    }

  private:
    // The bound filter name refers to lactation_ itself, so it has to remain a member that lives
    // as long as the window.
    std::uint16_t lactation_ = 0, shownLactation_ = 0;
    std::unique_ptr<classlib::ViewJoin> joined_;
};

}  // namespace

void ViewOneCycles() {
    ViewOneCyclesWindow window;
    window.Run();
}

}  // namespace vlk02
