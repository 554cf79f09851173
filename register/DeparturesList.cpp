// The shared shape of the departure lists.
#include "register/DeparturesList.h"

#include <utility>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"

namespace vlk04 {

using classlib::ControlType;

// Gives the departure lists their common controls, join, file handling and reason picker over the
// departure file. A derived list adds its controls through the helpers, calls joinDepartures()
// while opening its files, and builds its browse on the join. CloseFiles() undoes this in reverse.
// The related files are held as a span, so the caller's array must outlive the window.
DeparturesList::DeparturesList(std::string procedure, std::string title, std::span<const int> related)
    : FileListWindow(std::move(procedure), std::move(title), dict::file::ZTC90), related_(related) {
    StyleKind = 1;
    AddUpdateProcedure(EditHistoricalAnimal);
}

int DeparturesList::addTabs() {
    sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
    SheetControl = sheet_;
    const int codes = window.add(ControlType::Tab, "?Tab:1", "&Animal Code", sheet_);
    const int reason = window.add(ControlType::Tab, "?Tab:2", "&Left Herd Code", sheet_);
    selectReason_ = window.add(ControlType::Button, "?SelectReason", "Select a Left Herd Reason", reason);
    return codes;
}

void DeparturesList::addEditButton(const char* editTip) {
    change_ = window.add(ControlType::Button, "?Change", "&Edit");
    if (*editTip) window[change_].tip = editTip;
}

void DeparturesList::addCloseButton() {
    const int close = window.add(ControlType::Button, "?Close", "Close");
    window[close].icon = "Close.ico";
    SetCloseControl(close);
}

classlib::ViewJoin& DeparturesList::joinDepartures(const std::vector<std::string>& fields) {
    classlib::RelationManagerView& view = openView(fields);
    for (int file : related_) dict::relate(file).Open();
    join_ = std::make_unique<classlib::ViewJoin>(view);
    join_->setPrimaryDeclaration(dict::access(dict::file::ZTC90).Declaration());
    return *join_;
}

void DeparturesList::CloseFiles() {
    // The browse reads the join and the join reads the view, so they go in that order, before the
    // files close.
    browse_.reset();
    join_.reset();
    for (int file : related_) dict::relate(file).Close();
    FileListWindow::CloseFiles();
}

classlib::Level DeparturesList::selectReason() {
    // A cancelled picker leaves the reason and the list as they were; only the cursor moves back
    // to the list.
    if (runPicker(LeftHerdReasons)) {
        leftHerdCode_ = dict::L10().LEFTHERDCODE.clipped();
        browse_->ResetFromStart();
        Reset(true);
    }
    window.select(list_);
    return classlib::Level::Benign;
}

}  // namespace vlk04
