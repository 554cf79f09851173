// The tag lists' window. Marks are written at once, so they survive the
// window and are shared by every user of the data set.
//
// Select All tags exactly the records the list shows; Clear All takes every
// tag off the file, shown or not. Both run in one transaction, started with a
// one-second lock wait: when it cannot be had nothing is written, and a
// failed write or commit undoes the whole run, so a walk is never left half
// done; the user hears of a transaction that could not start or end.
#include "shared/TagList.h"

#include <chrono>
#include <memory>

#include "dictionary/Vlk01.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace shared {

namespace {

class TagListWindow : public FileListWindow {
  public:
    explicit TagListWindow(const TagListDesign& design)
        : FileListWindow(design.procedure, design.title, design.file), design_(design) {
        using classlib::ControlType;
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, design.format);
        window[list_].iconTable = {"~SmallTik.ico"};
        toggle_ = window.add(ControlType::Button, "?ToggleOne", "Toggle &One");
        window[toggle_].icon = "OnOff.ico";
        selectAll_ = window.add(ControlType::Button, "?SelectAll", "Select &All");
        window[selectAll_].icon = "Select.ico";
        clearAll_ = window.add(ControlType::Button, "?ClearAll", "&Clear All");
        window[clearAll_].icon = "Cancel.ico";
        SetCloseControl(window.add(ControlType::Button, "?OK", "OK"));
    }

    void OpenFiles() override {
        // The list only lists: no select mode, no insert or change in place;
        // the window sets no response of its own.
        Request = classlib::ViewRecord;
        CloseResponse = classlib::RequestCancelled;
        openView(design_.fields);
        if (design_.keep)
            view_->setFilter([this](const classlib::ViewRow& row) { return design_.keep(row.fields); });
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        for (int column = 0; column < 3; ++column) browse_->AddColumn({column, false});
        browse_->AddSortOrder({{1, false}});
        browse_->SetButtons(0, 0, 0, 0);
        browse_->HeaderSort = true;
    }

    classlib::Level TakeEvent() override {
        classlib::Level level = classlib::Level::Benign;
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == classlib::Key::MouseLeft2)
            toggleOne();
        else
            level = WindowManager::TakeEvent();
        showTicks();
        return level;
    }

    classlib::Level TakeAccepted() override {
        const int field = window.field();
        if (field == toggle_)
            toggleOne();
        else if (field == selectAll_)
            markAll(true);
        else if (field == clearAll_)
            markAll(false);
        else
            return WindowManager::TakeAccepted();
        return classlib::Level::Benign;
    }

  private:
    // The icon number of each shown row: 1 (the tick) when its mark counts.
    void showTicks() {
        classlib::Control& list = window[list_];
        const int iconField = list.format.columns.empty() ? 0 : list.format.columns[0].iconField;
        if (iconField < 1) return;
        const auto& page = browse_->Page();
        for (std::size_t i = 0; i < list.rows.size() && i < page.size(); ++i) {
            auto& fields = list.rows[i].fields;
            if (fields.size() < static_cast<std::size_t>(iconField))
                fields.resize(static_cast<std::size_t>(iconField));
            fields[static_cast<std::size_t>(iconField - 1)] = tickFor(page[i].fields[0]) ? "1" : "0";
        }
    }
    bool tickFor(const std::string& markText) const { return design_.shownTagged(markText); }

    void toggleOne() {
        const int highlight = browse_->Highlight();
        if (highlight < 1) return;
        dict::FileAccessClass& file = dict::access(design_.file);
        view_->load(browse_->Page()[static_cast<std::size_t>(highlight - 1)]);
        design_.setTag(!design_.tagged());
        file.Update();
        browse_->ResetFromBuffer();
        window.select(list_);
    }

    void markAll(bool tag) {
        dict::FileAccessClass& file = dict::access(design_.file);
        if (file.UseFile() != 0) return;
        storage::KeyedFile* const enlisted[] = {file.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), enlisted)) {
            transactionError(rc);
            return;
        }
        file.ClearBuffer();
        bool failed = file.SetOrder(keyIndex(design_.walkKey)) != 0;
        while (!failed && file.TryNext() == 0) {
            const bool change = tag ? design_.listed() && !design_.tagged() : design_.tagged();
            if (!change) continue;
            design_.setTag(tag);
            failed = file.Update() != 0;
        }
        if (failed)
            storage::rollback();  // the write said why
        else if (int rc = storage::commit())
            transactionError(rc);
        browse_->ResetFromStart();
        window.select(list_);
    }

    const TagListDesign& design_;
    int toggle_ = 0, selectAll_ = 0, clearAll_ = 0;
};

}  // namespace

void runTagList(const TagListDesign& design) {
    TagListWindow window(design);
    window.Run();
}

}  // namespace shared
