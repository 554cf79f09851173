// The list-over-a-file window of the pickers and tag lists.
#include "shared/FileListWindow.h"

#include <stdexcept>

#include "dictionary/Vlk01.h"

namespace shared {

int fieldIndex(const std::string& label) {
    const auto field = dict::findField(label);
    if (!field) throw std::logic_error("no field " + label);
    return field->index;
}

FileListWindow::FileListWindow(std::string procedure, std::string title, int file)
    : WindowManager(std::move(procedure), std::move(title)), file_(file) {}

classlib::RelationManagerView& FileListWindow::openView(const std::vector<std::string>& fields,
                                                        bool openRelated) {
    dict::FileRelateClass& relate = dict::relate(file_);
    if (openRelated) relate.SetOpenRelated();
    relate.Open();
    // A picker asked to select hands its chosen record back in the buffer:
    // its use of the file returns a record, so closing the file does not
    // put back the record the calling procedure had (a picker closed
    // without a choice gives that back itself).
    if (Request == classlib::SelectRecord) relate.Me().UseFile(classlib::use_type::Returns);
    std::vector<int> indexes;
    for (const std::string& label : fields) indexes.push_back(fieldIndex(label));
    view_ = std::make_unique<classlib::RelationManagerView>(relate, indexes);
    return *view_;
}

void FileListWindow::addPickerButtons(const std::string& closeIcon) {
    using classlib::ControlType;
    select_ = window.add(ControlType::Button, "?Select", "&Select");
    window[select_].icon = "Select.ico";
    const int close = window.add(ControlType::Button, "?Close", "Close");
    window[close].icon = closeIcon;
    SetCloseControl(close);
}

classlib::Level FileListWindow::Init() {
    const classlib::Level level = WindowManager::Init();
    if (Opened) EnableControls();
    return level;
}

classlib::Level FileListWindow::TakeEvent() {
    const classlib::Level level = WindowManager::TakeEvent();
    if (Opened) EnableControls();
    return level;
}

void FileListWindow::CloseFiles() {
    browse_.reset();
    view_.reset();
    dict::relate(file_).Close();
}

}  // namespace shared
