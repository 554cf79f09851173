// The query catalogue "Queries": the data set's column formats (ZTQ10) and
// selections (ZTQ15) side by side; "View the &Query" runs the highlighted
// selection with the highlighted format in the run window. Each list's three
// buttons reach its form (EditQueryFormats, EditQueryDetail) through the
// window's dispatcher, and are enabled only while that form is registered.
#include <array>
#include <memory>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "queries/Queries.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Pairs two lists, column formats and selections, and runs the highlighted pair. The constructor
// only creates controls and keeps their ids; OpenFiles then builds a view and a browse on each
// list control, and CloseFiles drops them again. Each event passes through TakeEvent, which
// refreshes the state of the query button, and a press of that button is handled in TakeAccepted,
// which opens the run window. The two lists are handed over through the ZTQ10 and ZTQ15 record
// buffers, not through arguments.
class ViewMainQueryWindow : public classlib::WindowManager {
  public:
    ViewMainQueryWindow() : WindowManager("ViewMainQuery", "Queries") {
        StyleKind = 1;
        window.add(ControlType::Panel, "?PANEL1");
        formats_ = window.add(ControlType::List, "?LIST:2");
        window.setFormat(formats_, std::string("160L(2)|~Queries~@s40@"));
        formatButtons_ = {button("?INSERT", "&Insert", "Insert.ico"), button("?CHANGE", "&Edit", "Edit.ico"),
                          button("?DELETE", "&Delete", "Delete.ico")};
        selections_ = window.add(ControlType::List, "?LIST");
        window.setFormat(selections_, std::string("160L(2)|~Query selections~@s40@"));
        selectionButtons_ = {button("?INSERT:2", "&Add", "Insert.ico"), button("?CHANGE:2", "&Change", "Edit.ico"),
                             button("?DELETE:2", "&Remove", "Delete.ico")};
        query_ = button("?QUERY", "View the &Query", "Subs.ico");
        SetCloseControl(button("?CLOSE", "Close", "Close.ico"));
        // The order of these two calls matters: OpenFiles gives the format list procedure number 1
        // and the selection list number 2, so swapping them would open the wrong form.
        AddUpdateProcedure([] { callForm("EditQueryFormats"); });
        AddUpdateProcedure([] { callForm("EditQueryDetail"); });
    }

    void OpenFiles() override {
        for (auto* relate : {&dict::Relate::ZTQ00(), &dict::Relate::ZTQ10(), &dict::Relate::ZTQ15()}) {
            relate->SetOpenRelated();
            relate->Open();
        }
        // Needs the control ids from the constructor and the files opened just above.
        formatList_ = list(dict::Relate::ZTQ10(), "Q10", formats_, 1, formatButtons_, "EditQueryFormats", formatView_);
        selectionList_ =
            list(dict::Relate::ZTQ15(), "Q15", selections_, 2, selectionButtons_, "EditQueryDetail", selectionView_);
    }

    void CloseFiles() override {
        // The browses go before the views they were built on. Once they are null, enableQuery
        // counts both lists as empty.
        formatList_.reset();
        selectionList_.reset();
        formatView_.reset();
        selectionView_.reset();
        for (auto* relate : {&dict::Relate::ZTQ15(), &dict::Relate::ZTQ10(), &dict::Relate::ZTQ00()}) relate->Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) enableQuery();
        return level;
    }

    Level TakeEvent() override {
        // Checked before each event is handled, so the button follows rows added to or deleted
        // from either list.
        enableQuery();
        return WindowManager::TakeEvent();
    }

    Level TakeAccepted() override {
        if (window.field() == query_) {
            // The run window reads the ZTQ10 and ZTQ15 buffers, so the highlighted rows must be in
            // them before it opens.
            Update();
            ViewQueriesDataFiles();
            Reset(true);
            window.select(formats_);
            // Returns here, so the base class does not handle this button.
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    int button(const char* equate, const char* text, const char* icon) {
        const int id = window.add(ControlType::Button, equate, text);
        window[id].icon = icon;
        return id;
    }

    static void callForm(const char* name) {
        // A name that is not registered gives null, and the call does nothing.
        if (const auto* form = classlib::findProcedure<void()>(name)) (*form)();
    }

    // The view is stored in the caller's member because the returned browse works on it and needs
    // it for as long as it lives.
    std::unique_ptr<classlib::BrowseList> list(dict::FileRelateClass& file, const std::string& prefix, int control,
                                               int procedure, const std::array<int, 3>& buttons,
                                               const char* form, std::unique_ptr<classlib::RelationManagerView>& view) {
        // Later calls use positions in this field list: 0 is the description, which is shown, and
        // 1 is the auto number, which sorts.
        view = std::make_unique<classlib::RelationManagerView>(
            file, std::vector<int>{dict::findField(prefix + ":QUERYDESCRIPTION")->index,
                                   dict::findField(prefix + ":QUERYAUTONUMBER")->index});
        auto browse = std::make_unique<classlib::BrowseList>(*this, control, *view);
        browse->AddColumn({0, false});
        // The order the headers were stored in: their numbers count up as they are added.
        browse->AddSortOrder({{1, false}}, classlib::LocatorKind::None);
        browse->HeaderSort = true;
        if (classlib::isRegistered(form)) {
            browse->SetButtons(buttons[0], buttons[1], buttons[2]);
            browse->UpdateProcedure = procedure;
        } else {
            for (int id : buttons) window.disable(id);
        }
        return browse;
    }

    void enableQuery() {
        // Three formats with no selections leave the button disabled; one row in each list enables
        // it.
        const bool both = formatList_ && selectionList_ && !formatList_->Page().empty() &&
                          !selectionList_->Page().empty();
        window.disable(query_, !both);
    }

    int formats_ = 0, selections_ = 0, query_ = 0;
    std::array<int, 3> formatButtons_{}, selectionButtons_{};
    // Declared before the browses, since members are destroyed in reverse order and the browses
    // must go first.
    std::unique_ptr<classlib::RelationManagerView> formatView_, selectionView_;
    std::unique_ptr<classlib::BrowseList> formatList_, selectionList_;
};

}  // namespace

void ViewMainQuery() {
    ViewMainQueryWindow window;
    window.Run();
}

}  // namespace vlk06
