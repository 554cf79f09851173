// "Query Sorting Options": the run's sort options in the thread's ZTQ17, one
// row per result column, whose Order and SubT the user edits in place (each
// finished row is written at once). OK sorts the result again with the
// options as they stand; Close keeps the edits without sorting. Rows are
// neither added nor removed here: ZTQ17 follows the format.
#include <algorithm>

#include "dictionary/Vlk01.h"
#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/WindowRequests.h"
#include "queries/Queries.h"
#include "shared/FileListWindow.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

class QuerySortWindow : public shared::FileListWindow {
  public:
    QuerySortWindow() : FileListWindow("QuerySort", "Query Sorting Options", dict::file::ZTQ17) {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?TAB:2", "", sheet_);
        list_ = window.add(ControlType::List, "?BROWSE:1");
        window.setFormat(list_, std::string("160L(2)|~Field~@s50@24R(2)|~Order~@n3b@22L(22)|I~SubT~L(0)@n3@"));
        window[list_].iconTable = {"~SmallTik.Ico"};
        ok_ = window.add(ControlType::Button, "?SELECT:2", "OK");
        change_ = window.add(ControlType::Button, "?CHANGE:3", "&Edit");
        for (const char* equate : {"?INSERT:3", "?DELETE:3"}) {
            const int hidden = window.add(ControlType::Button, equate, equate[1] == 'I' ? "&Insert" : "&Delete");
            window.hide(hidden);
        }
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
    }

    void OpenFiles() override {
        classlib::RelationManagerView& view =
            openView({"Q17:FIELDDESCRIPTION", "Q17:SEQUENCE", "Q17:SUBTOTALS"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        classlib::BrowseList& list = *browse_;
        list.AddColumn({0, false});
        list.AddColumn({1, true});
        list.AddColumn({2, true});
        classlib::browseCells(list).checkColumns = {3};
        list.AddSortOrder({{0, false}}, classlib::LocatorKind::Incremental);
        list.SetSheet(sheet_);
        list.SetButtons(0, change_, 0);
        list.HeaderSort = true;
        // The options are edited, never added or removed; a double-click edits
        // the clicked cell, also when the window was opened to choose.
        list.TakeKey = [this](int key) {
            if (key == Key::Insert || key == Key::Delete) return true;
            if (key == Key::MouseLeft2) {
                browse_->AskChange(std::max(1, window[list_].column));
                return true;
            }
            return false;
        };
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == ok_) {
            UpdateSort();
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        if (field == close_) {
            CloseWith(Request == classlib::SelectRecord ? classlib::RequestCancelled : classlib::RequestCompleted);
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    int sheet_ = 0, ok_ = 0, change_ = 0, close_ = 0;
};

}  // namespace

void QuerySort() {
    // The result file stays open beside the options while the window lives.
    dict::relate(dict::file::ZTQMAIN).Open();
    {
        QuerySortWindow window;
        window.Run();
    }
    dict::relate(dict::file::ZTQMAIN).Close();
}

}  // namespace vlk06
