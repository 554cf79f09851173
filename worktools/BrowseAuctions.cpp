// BrowseAuctions: the sales catalogues, by code or by auction date. A
// catalogue is kept in EditAuctions; its animals are listed in
// BrowseAuctionAnimals and the catalogue printed by PrintAuctions (through
// the registry). A delete asks twice and leaves the animals' catalogue codes.
#include <memory>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Lists the ZTA40 records on two tabs, each with its own sort order, and leaves inserting,
// changing and deleting to the list with EditAuctions as its form. The Animals and Print buttons
// are handled here and act on the highlighted catalogue, which they pass on through the ZTA40
// buffer. Their state is worked out again after every event, from whether the list has rows and
// whether the report is registered.
constexpr const char* kPrint = "PrintAuctions";

class BrowseAuctionsWindow : public shared::FileListWindow {
  public:
    BrowseAuctionsWindow() : FileListWindow("BrowseAuctions", "Browse the Auctions", dict::file::ZTA40) {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?Tab:1", "&Code", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "D&ate", sheet_);
        list_ = window.add(ControlType::List, "?BROWSE:1");
        window.setFormat(list_, "24L(2)|M~Code~@s5@160L(2)|M~Description~@s40@44R(2)|M~Date~L@d17@");
        insert_ = window.add(ControlType::Button, "?INSERT:3", "&Insert");
        change_ = window.add(ControlType::Button, "?CHANGE:3", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE:3", "&Delete");
        animals_ = window.add(ControlType::Button, "?ANIMALS", "&Animals");
        print_ = window.add(ControlType::Button, "?PRINTBUTTON", "Print");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
        // There is no help file to show.
        window.disable(window.add(ControlType::Button, "?HELP", "&Help"));
        AddUpdateProcedure(EditAuctions);
    }

    void OpenFiles() override {
        // The order of these names gives the field numbers 0, 1 and 2 used for the columns and
        // sort orders below.
        classlib::RelationManagerView& view = openView({"A40:AUCTIONCODE", "A40:DESCRIPTION", "A40:AUCTIONDATE"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        classlib::BrowseList& b = *browse_;
        for (int field : {0, 1, 2}) b.AddColumn({field, false});
        // First order for the code tab, second for the date tab.
        b.AddSortOrder({{0, false}});
        b.AddSortOrder({{2, false}});
        b.SetSheet(sheet_);
        b.TabFromStart = true;
        b.SetButtons(insert_, change_, delete_);
        // Number 1 is EditAuctions, the one procedure added in the constructor.
        b.UpdateProcedure = 1;
        b.Deleting = classlib::DeleteMode::Confirmed;
        // Any answer but 1 keeps the catalogue.
        b.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        b.HeaderSort = true;
    }

    void CloseFiles() override {
        // The list goes first, because the base class closes the view it reads from.
        browse_.reset();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) enableButtons();
        return level;
    }

    Level TakeEvent() override {
        const Level level = FileListWindow::TakeEvent();
        if (Opened) enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        // With an empty list there is no catalogue to pass on, so the press goes to the base
        // class.
        if ((field == animals_ || field == print_) && !browse_->Page().empty()) {
            // The highlighted catalogue is in the ZTA40 buffer (the list keeps it there).
            if (field == animals_) {
                BrowseAuctionAnimals();
                // Rebuilds the list from the record in the ZTA40 buffer instead of from the top,
                // then gives it the focus again.
                browse_->ResetFromBuffer();
                window.select(list_);
            } else {
                classlib::callProcedure(kPrint);
            }
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    void enableButtons() {
        const bool rows = !browse_->Page().empty();
        window.disable(animals_, !rows);
        // Print needs a row and a registered report; with rows but no "PrintAuctions" in the
        // registry it stays disabled while Animals is enabled.
        window.disable(print_, !rows || !classlib::isRegistered(kPrint));
    }

    int sheet_ = 0, insert_ = 0, change_ = 0, delete_ = 0, animals_ = 0, print_ = 0;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace

void BrowseAuctions() {
    BrowseAuctionsWindow window;
    window.Run();
}

}  // namespace vlk06
