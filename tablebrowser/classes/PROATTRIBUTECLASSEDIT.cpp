// PROATTRIBUTECLASS::EDIT and VIEW: the window "Attributes", which lists the
// settings as the file holds them, and its window "Edit" for one value. The
// user works on a copy: only "Save" puts it back and writes the file.
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

// Lets the user edit the stored settings through two nested windows. EDIT reloads the file and
// copies the rows into a vector of name and value pairs, which AttributesWindow lists and changes
// by reference. For one row it runs EditValueWindow, which writes into that pair only on OK. When
// the list closes with its saved flag set, EDIT rebuilds the queue from the vector and calls SAVE;
// otherwise the vector is simply dropped.
class EditValueWindow : public classlib::WindowManager {
  public:
    EditValueWindow(const std::string& name, std::string& value)
        : WindowManager("P5$EDITWINDOW", "Edit"), value_(value), typed_(value) {
        KeepPosition = false;
        window.add(ControlType::Prompt, "?ATTRIBUTEPROMPT", name + ":");
        entry_ = window.add(ControlType::Entry, "?EDITVALUE");
        window[entry_].picture = "@s255";
        // The entry is bound to the copy typed_ and not to value_, so cancelling leaves the
        // caller's string untouched.
        window.setUse(entry_, classlib::UseBinding::of(typed_));
        ok_ = window.add(ControlType::Button, "?OKBUTTON", "&OK");
        cancel_ = window.add(ControlType::Button, "?CANCELEDITBUTTON", "&Cancel");
        window.setDefaultButton(ok_);
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.display(entry_);
        window.select(entry_);
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() == ok_) {
            // Brings the text on the screen into typed_ before it is read, as OK can be pressed
            // while the entry is still being edited.
            window.update(entry_);
            // Trailing blanks go first, then the text is held to the 255 characters that the VALUE
            // field has room for.
            value_ = rt::clip(typed_).substr(0, 255);
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Refers to a string inside the list window's vector, which must not grow or shrink while this
    // window is open.
    std::string& value_;
    std::string typed_;
    int entry_ = 0, ok_ = 0, cancel_ = 0;
};

class AttributesWindow : public classlib::WindowManager {
  public:
    AttributesWindow(const std::string& title, std::vector<std::pair<std::string, std::string>>& work)
        : WindowManager("P5$ATTRWINDOW", "Attributes"), title_(title), work_(work) {
        KeepPosition = false;
        list_ = window.add(ControlType::List, "?WORKATTIBUTEQ");
        // The column pictures, @s30 and @s255, match the widths of the ATTRIBUTE and VALUE fields.
        window.setFormat(list_, "127L(2)|FM~Attribute~@s30@20L(2)|M~Value~@s255@");
        edit_ = window.add(ControlType::Button, "?EDITBUTTON", "Edit");
        save_ = window.add(ControlType::Button, "?SAVEBUTTON", "Save");
        cancel_ = window.add(ControlType::Button, "?CANCELBUTTON", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
        showRows();
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        // A double click or Enter on the list arrives as an alert key event, which TakeFieldEvent
        // turns into the same action as the Edit button.
        window[list_].alertKeys = {Key::MouseLeft2, Key::Enter};
        window.setTitle(title_);
        // List selections count from 1; an empty list is left without one.
        if (!work_.empty()) window.setSelection(list_, 1);
        window.select(list_);
        return level;
    }
    Level TakeFieldEvent() override {
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            (window.keyCode() == Key::MouseLeft2 || window.keyCode() == Key::Enter)) {
            editRow();
            return Level::Benign;
        }
        return WindowManager::TakeFieldEvent();
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == edit_) {
            editRow();
            return Level::Benign;
        }
        if (field == save_) {
            // The only place that sets the flag, so leaving the window in any other way makes EDIT
            // discard the work.
            saved = true;
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    bool saved = false;

  private:
    // The list holds rows built from work_, so it has to be filled again after each edit to show
    // the new value.
    void showRows() {
        std::vector<classlib::ListRow> rows;
        for (const auto& [name, value] : work_) rows.push_back(classlib::ListRow{{name, value}});
        window.setRows(list_, std::move(rows));
    }
    void editRow() {
        const int row = window[list_].selection;
        // Without a valid selection no editor opens; the first row, if there is one, is selected
        // so that the next attempt has a target.
        if (row < 1 || row > static_cast<int>(work_.size())) {
            if (!work_.empty()) window.setSelection(list_, 1);
            return;
        }
        // Selection 1 is element 0. The binding is a reference, so the editor's OK changes work_
        // directly.
        auto& [name, value] = work_[static_cast<std::size_t>(row - 1)];
        EditValueWindow editor(name, value);
        editor.Run();
        showRows();
        // Put back after the rows were replaced, so the user stays on the setting just edited.
        window.setSelection(list_, row);
        window.select(list_);
    }

    std::string title_;
    // Owned by EDIT, which reads it after this window has finished.
    std::vector<std::pair<std::string, std::string>>& work_;
    int list_ = 0, edit_ = 0, save_ = 0, cancel_ = 0;
};

}  // namespace

void PROATTRIBUTECLASS::EDIT() {
    LOAD();  // what was changed in memory and not saved is dropped
    std::vector<std::pair<std::string, std::string>> work;
    // LOAD has just created the queue if there was none, so the pointer can be followed without a
    // check.
    RecordQueue& settings = *ATTRIBUTEQ;
    for (std::size_t row = 1; row <= settings.records(); ++row) {
        settings.get(row);
        work.emplace_back(settings.text(0), settings.text(1));
    }
    AttributesWindow window(rt::clip(NAME), work);
    window.Run();
    // On cancel the queue keeps the rows just loaded from the file.
    if (!window.saved) return;
    // All rows are rebuilt in the order they were read. Only values can be edited, so the order by
    // name that ADD maintains is not disturbed.
    settings.free();
    for (const auto& [name, value] : work) {
        settings.clearRecord();
        settings.setText(0, name);
        settings.setText(1, value);
        settings.add();
    }
    // SAVE still compares hashes, so pressing Save without having changed a value need not write
    // the file.
    SAVE();
}

void PROATTRIBUTECLASS::VIEW() {
    // Unlike EDIT, this does not load: it shows the rows in memory, unsaved changes included, and
    // so needs a queue that already exists.
    if (!ATTRIBUTEQ) {
        rt::message(said("Attribute object not initialized"));
        return;
    }
    files_.VIEW(*ATTRIBUTEQ, FILENAME());
}

}  // namespace tablebrowser
