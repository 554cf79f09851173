// SelectBreedingGroups: picks a breeding group, listed by code with its
// description, its bull's code and its dates in and out.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/ViewJoin.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

namespace {

// The list's row: the group's fields, then its bull's.
enum Field { Code, Description, DateIn, DateOut, SireNumber, SireCode, SireAnimalNumber };

// Lists the breeding groups by code, each joined to its bull through the sire number. OpenFiles
// builds a chain in which the browse reads the join and the join reads the base window's view;
// CloseFiles takes it apart from the other end.
class SelectBreedingGroupsWindow : public shared::FileListWindow {
  public:
    SelectBreedingGroupsWindow()
        : FileListWindow("SelectBreedingGroups", "Select a Breeding Group", dict::file::ZTG11) {
        using classlib::ControlType;
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, "19L(2)|M~Cd~@s4@106L(2)|M~Description~@s25@60L(2)|M~Sire~@s14@"
                                "42R(2)|M~Date In~C(0)@d17@42R(2)|M~Date Out~C(0)@d17@");
        addPickerButtons("Close.ico");
    }

    void OpenFiles() override {
        // These fields must keep the order of the enum Field, whose values serve as indexes into
        // the row. The bull's two fields follow them, so SireCode is 5 and SireAnimalNumber 6.
        classlib::RelationManagerView& view = openView(
            {"G11:BREEDINGGROUP", "G11:DESCRIPTION", "G11:DATEIN", "G11:DATEOUT", "G11:SIRENUMBER"});
        dict::Access::ZTC10S().UseFile();
        join_ = std::make_unique<classlib::ViewJoin>(view);
        join_->setPrimaryDeclaration(dict::Access::ZTG11().Declaration());
        classlib::ViewJoinSpec bull;
        bull.file = dict::Access::ZTC10S().File();
        bull.key = shared::keyIndex("C10S:ANIMALNUMBERKEY");
        // Pairs the group's sire number, by its place in the row, with the bull's animal number,
        // by its place in the bull's file.
        bull.link = {{SireNumber, shared::fieldIndex("C10S:ANIMALNUMBER")}};
        bull.fields = {shared::fieldIndex("C10S:ANIMALCODE"), shared::fieldIndex("C10S:ANIMALNUMBER")};
        join_->addJoin(std::move(bull));
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *join_);
        // The order here is that of the headings in the list's format, not of the row: the sire's
        // code stands third on screen though it is sixth in the row.
        for (int field : {Code, Description, SireCode, DateIn, DateOut}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{Code, false}});
        browse_->SetButtons(0, 0, 0, select_);
    }
    void CloseFiles() override {
        // The browse holds a reference to the join, and the join to the view, so each goes before
        // what it uses.
        browse_.reset();
        join_.reset();
        FileListWindow::CloseFiles();
    }

  private:
    std::unique_ptr<classlib::ViewJoin> join_;
};

}  // namespace

void SelectBreedingGroups() {
    SelectBreedingGroupsWindow window;
    window.Run();
}

}  // namespace vlk3a
