// "Select a Column for the Query": the query dictionary's files (ZTQ00) and,
// beside them, the columns (ZTQ01) of the highlighted file. Called to choose,
// Select or a double-click on a column closes with that column in the ZTQ01
// buffer; Close then cancels and gives the buffer back as it was.
#include <algorithm>
#include <optional>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "queries/QueryEditing.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

class SelectQueryFieldsWindow : public classlib::WindowManager {
  public:
    SelectQueryFieldsWindow() : WindowManager("SelectQueryFields", "Select a Column for the Query") {
        StyleKind = 1;
        const int sheet = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?TAB:2", "", sheet);
        files_ = window.add(ControlType::List, "?LIST");
        window.setFormat(files_, std::string("160L(2)|~File Description~@s50@"));
        columns_ = window.add(ControlType::List, "?BROWSE:1");
        window.setFormat(columns_, std::string("160L(2)|~Description~@s50@"));
        select_ = window.add(ControlType::Button, "?SELECT:2", "&Select");
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
    }

    void OpenFiles() override {
        lists_.emplace(*this, files_, columns_, classlib::LocatorKind::Incremental, ColumnsShown::OfHighlightedFile);
        // Asked to choose, the column goes back in the buffer: this use of the
        // file returns a record, so closing it does not put back the caller's.
        if (Request == classlib::SelectRecord)
            dict::relate(dict::file::ZTQ01).Me().UseFile(classlib::use_type::Returns);
        // Only a column is chosen: a double-click on a file does nothing.
        lists_->fileList->TakeKey = [](int key) {
            return key == classlib::Key::MouseLeft2 || key == classlib::Key::Insert || key == classlib::Key::Delete;
        };
        lists_->columnList->SetButtons(0, 0, 0, select_);
        lists_->columnList->TakeKey = [](int key) {
            return key == classlib::Key::Insert || key == classlib::Key::Delete || key == classlib::Key::CtrlEnter;
        };
    }

    void CloseFiles() override { lists_.reset(); }

    Level TakeAccepted() override {
        if (window.field() == close_) {
            CloseWith(Request == classlib::SelectRecord ? classlib::RequestCancelled : classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    int files_ = 0, columns_ = 0, select_ = 0, close_ = 0;
    std::optional<QueryDictionaryLists> lists_;
};

}  // namespace

void SelectQueryFields() {
    SelectQueryFieldsWindow window;
    window.Run();
}

bool fetchQueryField(const std::string& description) {
    dict::FileAccessClass& fields = dict::Access::ZTQ01();
    fields.ClearBuffer();
    dict::Q01().FIELDDESCRIPTION = description;
    if (fields.TryFetch(shared::keyIndex("Q01:KEYFIELDDESCRIPTION")) == 0) return true;
    classlib::GlobalRequest() = classlib::SelectRecord;
    SelectQueryFields();
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

}  // namespace vlk06
