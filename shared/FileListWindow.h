// What the pickers and tag lists share: a window with one browse list over a
// data file, opened through the file's relation manager when the window opens
// and closed again when it closes, so a file the caller has open stays open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"

namespace shared {

// The declared field index of "PREFIX:NAME".
int fieldIndex(const std::string& label);

class FileListWindow : public classlib::WindowManager {
  protected:
    FileListWindow(std::string procedure, std::string title, int file);

    // Opens the file (with its related files when asked) and builds the view
    // over the labelled fields, in view-field order.
    classlib::RelationManagerView& openView(const std::vector<std::string>& fields, bool openRelated = false);
    // The picker's two buttons: Select (shown in select mode only) and Close.
    void addPickerButtons(const std::string& closeIcon);
    void CloseFiles() override;
    // Where controls follow what the lists hold (buttons enabled only while
    // a list has rows, look-ups only while their picker is registered):
    // called once the window is open and again after every event it takes.
    virtual void EnableControls() {}
    classlib::Level Init() override;
    classlib::Level TakeEvent() override;

    int file_;
    int list_ = 0, select_ = 0;
    std::unique_ptr<classlib::RelationManagerView> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace shared
