// "Query Files and Columns": the query dictionary's files (ZTQ00) and, beside
// them, the columns (ZTQ01) of the highlighted file, each list maintained
// through its form (EditQueryFiles, EditQueryFields). Uncouple takes the
// highlighted column out of its file; Couple opens CoupleFields to put
// uncoupled columns into files. No menu item opens it: it is registered by
// name.
//
// Couple and Uncouple write the column through the file's access manager
// alone (no relation rules): a refusal, such as a description the target
// group already has, is shown and the column stays where it was.
#include <optional>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "queries/Queries.h"
#include "queries/QueryEditing.h"
#include "shared/FileListWindow.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

class QueryFilesWindow : public classlib::WindowManager {
  public:
    QueryFilesWindow() : WindowManager("QueryFiles", "Query Files and Columns") {
        StyleKind = 1;
        files_ = window.add(ControlType::List, "?BROWSE:1");
        window.setFormat(files_, std::string("80L(2)|~File Description~@s50@"));
        columns_ = window.add(ControlType::List, "?LIST");
        window.setFormat(columns_, std::string("200L(2)|~Columns~@s50@"));
        select_ = window.add(ControlType::Button, "?SELECT:2", "&Select");
        couple_ = window.add(ControlType::Button, "?COUPLEFIELDS", "C&ouple");
        uncouple_ = window.add(ControlType::Button, "?UNCOUPLE", "&Uncouple");
        for (const char* equate : {"?INSERT", "?CHANGE", "?DELETE", "?INSERT:3", "?CHANGE:3", "?DELETE:3"})
            buttons_.push_back(window.add(ControlType::Button, equate,
                                          equate[1] == 'I' ? "&Insert" : equate[1] == 'C' ? "&Change" : "&Delete"));
        const int sheet = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?TAB:2", "", sheet);
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
        window.add(ControlType::Button, "?HELP", "Help");  // no help file ships: it opens nothing
        AddUpdateProcedure(EditQueryFiles);
        AddUpdateProcedure(EditQueryFields);
    }

    void OpenFiles() override {
        lists_.emplace(*this, files_, columns_, classlib::LocatorKind::Step, ColumnsShown::OfHighlightedFile);
        classlib::BrowseList& files = *lists_->fileList;
        files.SetButtons(buttons_[3], buttons_[4], buttons_[5], select_);
        files.UpdateProcedure = 1;
        files.Deleting = classlib::DeleteMode::ByForm;
        files.HeaderSort = true;
        classlib::BrowseList& columns = *lists_->columnList;
        columns.SetButtons(buttons_[0], buttons_[1], buttons_[2]);
        columns.UpdateProcedure = 2;
        columns.Deleting = classlib::DeleteMode::ByForm;
        columns.HeaderSort = true;
    }

    void CloseFiles() override { lists_.reset(); }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == close_) {
            CloseWith(Request == classlib::SelectRecord ? classlib::RequestCancelled : classlib::RequestCompleted);
            return Level::Benign;
        }
        if (field == uncouple_ || field == couple_) {
            // Both lists need a highlighted row.
            if (lists_->fileList->Page().empty() || lists_->columnList->Page().empty()) return Level::Benign;
            Update();
            if (field == uncouple_) {
                dict::Q01().FILENUMBER = 0;
                dict::Access::ZTQ01().Update();
                Reset(true);
                window.select(columns_);
            } else {
                CoupleFields();
                Reset(false);
            }
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    int files_ = 0, columns_ = 0, select_ = 0, couple_ = 0, uncouple_ = 0, close_ = 0;
    std::vector<int> buttons_;
    std::optional<QueryDictionaryLists> lists_;
};

}  // namespace

void QueryFiles() {
    QueryFilesWindow window;
    window.Run();
}

}  // namespace vlk06
