// SelectOtherTable: the window "Select table" ("Open other tables"): the
// tables the browser can open, one found by typing part of its name.
#include "tablebrowser/classes/SelectOtherTable.h"

#include <algorithm>

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/TypeAhead.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Lists the tables by name and hands back the row of the one accepted. The constructor copies the
// names into both the list and labels_, in the same order, so a list row is also a position in
// labels_. Keys and selection changes on the list are passed to a TypeAhead object, which works on
// the list, the search field, the prompt and the button. Only TakeAccepted writes the caller's row
// and sets chosen_, which SelectOtherTable returns after Run.
class BrowseOtherWindow : public classlib::WindowManager {
  public:
    BrowseOtherWindow(const BrowserListQueue& tables, int& current, const classlib::FontSpec& font,
                      int lineHeight)
        : WindowManager("BROWSEOTHERWINDOW", "Select table"), current_(current), handed_(font) {
        KeepPosition = false;
        list_ = window.add(ControlType::List, "?BROWSERLISTQ");
        window.setFormat(list_, "80L(2)|M~Table~@s80@");
        // Zero is the caller's way of asking for the font's own line height.
        window[list_].lineHeight = lineHeight;
        std::vector<classlib::ListRow> rows;
        for (const auto& entry : tables) {
            labels_.push_back(entry.BROWSERFILENAME);
            rows.push_back(classlib::ListRow{{entry.BROWSERFILENAME}});
        }
        window.setRows(list_, std::move(rows));
        prompt_ = window.add(ControlType::Prompt, "?PROMPT:SEARCH", "Search:");
        search_ = window.add(ControlType::String, "?SEARCHSTR");
        window[search_].picture = "@s80";
        select_ = window.add(ControlType::Button, "?SELECTOTHERBUTTON", "Select");
        window.setDefaultButton(select_);
        // Built here and not in the initializer list, because it needs the control numbers that
        // window.add has just returned.
        typeAhead_ = std::make_unique<TypeAhead>(window, list_, search_, prompt_, select_);
        // The search field shows the TypeAhead object's own text, so that object must exist before
        // the binding is made.
        window.setUse(search_, classlib::UseBinding::of(typeAhead_->text()));
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        // Uses the font handed in by the caller, under this window's own name "browseother".
        font_.INIT(window, "browseother", handed_.name, handed_.size);
        typeAhead_->alertKeys();
        window.disable(prompt_);
        const int count = static_cast<int>(labels_.size());
        // A starting row outside the list falls back to the first: with 5 tables, both 0 and 12
        // give row 1.
        window.setSelection(list_, current_ >= 1 && current_ <= count ? current_ : 1);
        window.select(list_);
        return level;
    }

    Level TakeWindowEvent() override {
        // The base class handles the event first; the list is sized afterwards, when the window is
        // opening.
        const Level level = WindowManager::TakeWindowEvent();
        if (window.event() == classlib::Event::OpenWindow) {
            // Every table in sight where the screen allows, and never a list
            // shorter than ten rows; "Search:" and "Select" stand below it.
            const int count = static_cast<int>(labels_.size());
            // Nothing to do when the list already shows exactly as many rows as there are tables.
            if (window[list_].visibleRows != count) {
                // 3 tables ask for 10 rows, 25 tables for 25.
                window[list_].listRows = std::max(count, 10);
                window.touch(list_);
            }
        }
        return level;
    }

    Level TakeFieldEvent() override {
        // The labels go along with the key so that typed text can be compared with the names. The
        // base class still gets the event afterwards.
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey)
            typeAhead_->key(window.keyCode(), labels_);
        return WindowManager::TakeFieldEvent();
    }

    Level TakeNewSelection() override {
        const Level level = WindowManager::TakeNewSelection();
        // The key code is passed on with the change of selection. Changes in other controls are
        // not the search's concern.
        if (window.field() == list_) typeAhead_->newSelection(window.keyCode());
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == select_) {
            const int selected = window[list_].selection;
            // An empty list or a lost highlight gives no valid row; then the window stays open and
            // current_ keeps its value.
            if (selected >= 1 && selected <= static_cast<int>(labels_.size())) {
                current_ = selected;
                chosen_ = true;
                CloseWith(classlib::RequestCompleted);
            }
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    // Public because SelectOtherTable reads it after Run. It stays false unless a valid row was
    // accepted.
    bool chosen_ = false;

  private:
    // The caller's variable itself, so it must outlive the window.
    int& current_;
    std::vector<std::string> labels_;
    std::unique_ptr<TypeAhead> typeAhead_;
    classlib::FontSpec handed_;
    PROFONTCLASS font_;
    int list_ = 0, prompt_ = 0, search_ = 0, select_ = 0;
};

}  // namespace

// On false, `current` still holds the row it came in with.
bool SelectOtherTable(const BrowserListQueue& tables, int& current, const classlib::FontSpec& font,
                      int lineHeight) {
    BrowseOtherWindow window(tables, current, font, lineHeight);
    window.Run();
    return window.chosen_;
}

}  // namespace tablebrowser
