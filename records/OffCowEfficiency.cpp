// OffCowEfficiency: the official cow-efficiency and reproduction indexes of
// the cows still in the herd, keyed straight into the animal records in
// place. Each completed row is written at once through the animal file's
// relation manager; closing the window undoes nothing.
#include <memory>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowEvents.h"
#include "records/Vlk05.h"
#include "shared/FileListWindow.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

class OffCowEfficiencyWindow : public shared::FileListWindow {
  public:
    OffCowEfficiencyWindow()
        : FileListWindow("OffCowEfficiency", "Edit Cow Efficiency Index", dict::file::ZTC10) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@36R(2)|M~Eff Index~L@n-7@"
                         "36R(2)|M~Repro Index~L@n-7@");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetCloseControl(ok);
        SetCancelControl(cancel);
    }

    void OpenFiles() override {
        classlib::RelationManagerView& view = openView({"C10:ANIMALCODE", "C10:NAME", "C10:EFFICIENCYINDEX",
                                                        "C10:REPRODUCTIONINDEX", "C10:ANIMALNUMBER"},
                                                       true);
        view.setFilterText("(C10:BreedingStatus  < 9 AND C10:Sex = 1)");
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        browse_->AddColumn({0, false});
        browse_->AddColumn({1, false});
        browse_->AddColumn({2, true});
        browse_->AddColumn({3, true});
        browse_->AddSortOrder({{0, false}}, classlib::LocatorKind::Step);
        browse_->SetButtons(0, change_, 0);
        browse_->HeaderSort = true;
    }

    Level TakeEvent() override {
        // Animals are neither added nor removed here.
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            (window.keyCode() == classlib::Key::Insert || window.keyCode() == classlib::Key::Delete))
            return Level::Benign;
        return FileListWindow::TakeEvent();
    }

  private:
    int change_ = 0;
};

}  // namespace

void OffCowEfficiency() {
    OffCowEfficiencyWindow window;
    window.Run();
}

}  // namespace vlk05
