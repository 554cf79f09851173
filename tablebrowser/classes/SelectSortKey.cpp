// SelectSortKey: the window "Select key for sorting": the table's keys with
// their components; the chosen one becomes the list's order.
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/SelectOtherTable.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Shows the sort keys with their components and hands back the row of the accepted one. A
// double-click is not handled separately: it posts an Accepted event for the "Select" button, so
// both ways end in TakeAccepted. That method checks the row, writes it to the caller's variable,
// sets chosen_ and closes. SelectSortKey returns the flag after Run.
class SetSortKeyWindow : public classlib::WindowManager {
  public:
    SetSortKeyWindow(const std::vector<SortKeyRow>& keys, int& current, const classlib::FontSpec& font)
        : WindowManager("SETSORTKEYWINDOW", "Select key for sorting"),
          count_(static_cast<int>(keys.size())),
          current_(current),
          handed_(font) {
        KeepPosition = false;
        list_ = window.add(ControlType::List, "?KEYLIST");
        window.setFormat(list_, "128L(2)|M~Key~@s64@200L(2)|M~Components~@s255@");
        std::vector<classlib::ListRow> rows;
        // One list row per key in the caller's order, which makes the list row the 1-based key
        // number.
        for (const SortKeyRow& key : keys) rows.push_back(classlib::ListRow{{key.KEYLABEL, key.KEYCOMPONENTS}});
        window.setRows(list_, std::move(rows));
        select_ = window.add(ControlType::Button, "?SELECTBUTTON", "Select");
        cancel_ = window.add(ControlType::Button, "?CANCELBUTTON", "Cancel");
        window.setDefaultButton(select_);
        window.setCancelButton(cancel_);
        // The cancel button is made known twice: to the window above, and here to the window
        // manager.
        SetCancelControl(cancel_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        font_.INIT(window, "SetSortKey", handed_.name, handed_.size);
        // Added to the list's alert keys so that a double-click reaches TakeFieldEvent as an
        // AlertKey event.
        window[list_].alertKeys.push_back(classlib::Key::MouseLeft2);
        // A row outside 1 to count_ starts at the first key: with 4 keys, 0 and 9 both give row 1.
        window.setSelection(list_, current_ >= 1 && current_ <= count_ ? current_ : 1);
        window.select(list_);
        return level;
    }

    Level TakeFieldEvent() override {
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == classlib::Key::MouseLeft2)
            window.post(classlib::Event::Accepted, select_);
        return WindowManager::TakeFieldEvent();
    }

    Level TakeAccepted() override {
        if (window.field() == select_) {
            const int selected = window[list_].selection;
            if (selected < 1 || selected > count_) {
                // Without a valid row, the first key is highlighted and the window stays open, so
                // the user sees what a second "Select" would take.
                window.setSelection(list_, 1);
                return Level::Benign;
            }
            // The one place where the caller's row changes; "Cancel" never comes through here.
            current_ = selected;
            chosen_ = true;
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    // Read by SelectSortKey once Run has returned, hence public.
    bool chosen_ = false;

  private:
    // The rows are moved into the window, so the number of keys is kept here for the range checks.
    int count_;
    // Refers to the caller's variable, which must live as long as the window.
    int& current_;
    classlib::FontSpec handed_;
    PROFONTCLASS font_;
    int list_ = 0, select_ = 0, cancel_ = 0;
};

}  // namespace

// A caller should re-sort only on true; on false `current` is unchanged. Accepting the key already
// in use also gives true.
bool SelectSortKey(const std::vector<SortKeyRow>& keys, int& current, const classlib::FontSpec& font) {
    SetSortKeyWindow window(keys, current, font);
    window.Run();
    return window.chosen_;
}

}  // namespace tablebrowser
