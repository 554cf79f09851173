// "Couple Columns to Files": the query dictionary's files beside its
// uncoupled columns (file number 0); Select (or a double-click on a column)
// puts the highlighted column into the highlighted file, and the window stays
// open for the next. The column is written through the file's access manager
// alone; a refusal (the file already has that description) is shown and the
// column stays uncoupled.
#include <optional>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "queries/Queries.h"
#include "queries/QueryEditing.h"
#include "shared/FileListWindow.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

class CoupleFieldsWindow : public classlib::WindowManager {
  public:
    CoupleFieldsWindow() : WindowManager("CoupleFields", "Couple Columns to Files") {
        StyleKind = 1;
        window.add(ControlType::Panel, "?PANEL1");
        files_ = window.add(ControlType::List, "?LIST");
        window.setFormat(files_, std::string("200L(2)|~File Description~@s50@"));
        columns_ = window.add(ControlType::List, "?LIST:2");
        window.setFormat(columns_, std::string("120L(2)|~Description~@s50@160L(2)|~Field Name~@s40@"));
        select_ = window.add(ControlType::Button, "?SELECT", "&Select");
        window[select_].icon = "Select.ico";
        const int close = window.add(ControlType::Button, "?CLOSE", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
    }

    void OpenFiles() override {
        lists_.emplace(*this, files_, columns_, classlib::LocatorKind::Incremental, ColumnsShown::Uncoupled);
        lists_->fileList->TakeKey = [](int key) { return isEdit(key) || key == classlib::Key::MouseLeft2; };
        lists_->columnList->TakeKey = [this](int key) {
            if (key == classlib::Key::MouseLeft2) couple();
            return isEdit(key) || key == classlib::Key::MouseLeft2;
        };
    }

    void CloseFiles() override { lists_.reset(); }

    Level TakeAccepted() override {
        if (window.field() == select_) {
            couple();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // The lists only show: nothing is added, changed or removed by key here.
    static bool isEdit(int key) {
        return key == classlib::Key::Insert || key == classlib::Key::Delete || key == classlib::Key::CtrlEnter;
    }

    void couple() {
        if (lists_->fileList->Page().empty() || lists_->columnList->Page().empty()) return;
        Update();
        dict::Q01().FILENUMBER = dict::Q00().FILENUMBER;
        dict::Access::ZTQ01().Update();
        Reset(true);
        lists_->columnList->ResetFromStart();
        window.select(columns_);
    }

    int files_ = 0, columns_ = 0, select_ = 0;
    std::optional<QueryDictionaryLists> lists_;
};

}  // namespace

void CoupleFields() {
    CoupleFieldsWindow window;
    window.Run();
}

}  // namespace vlk06
