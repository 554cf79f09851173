// TagWindow: a list of entries with a tick box each; "&Select" (also Enter
// and a double-click) turns the highlighted one round, "Select &All",
// "Select &None" and "&Invert" all of them. Only OK gives the ticks back.
#include "tablebrowser/classes/TagWindow.h"

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROFONTCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Shows a list with a tick per entry and works on copies of the ticks until OK. The constructor
// takes the listed rows of the caller into tags_, each with its index in the caller's vector; the
// buttons and alert keys change tags_, and show() redraws the list from it. OK copies the ticks
// back and sets confirmed_, which TagWindow returns. Descriptions and names are read from the
// caller's rows at every redraw, so that vector must not change while the window runs.
class TagRecordsWindow : public classlib::WindowManager {
  public:
    TagRecordsWindow(std::vector<TagRow>& rows, bool withDescriptions, TagPlace& place,
                     std::string_view title, const classlib::FontSpec& font)
        : WindowManager("TagWindow", "Tag records"),
          caller_(rows),
          place_(place),
          title_(title),
          handed_(font) {
        KeepPosition = false;
        // Rows not marked LISTED are left out, so list rows and caller rows can differ. With the
        // second of three rows unlisted, tags_ holds indexes 0 and 2, and list row 2 stands for
        // the caller's third row.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].LISTED) tags_.push_back({rows[i].TICKED, i});
        list_ = window.add(ControlType::List, "?TAGQ");
        // Without descriptions the column gets width 0 instead of being dropped, so the fields
        // that show() supplies keep their positions.
        window.setFormat(list_, std::string("14L(2)I|M@s1@") + (withDescriptions ? "80" : "0") +
                                    "L(2)|M~Description~@s40@120L(2)|M~Name~@s64@");
        // The order matters: show() sends "1" for the first icon, unticked, and "2" for the
        // second, ticked.
        window[list_].iconTable = {"~browseboxoff.ico", "~browseboxon.ico"};
        select_ = window.add(ControlType::Button, "?TAGSELECTBUTTON", "&Select");
        all_ = window.add(ControlType::Button, "?TAGSELECTALLBUTTON", "Select &All");
        none_ = window.add(ControlType::Button, "?TAGSELECTNONEBUTTON", "Select &None");
        invert_ = window.add(ControlType::Button, "?TAGINVERTBUTTON", "&Invert");
        ok_ = window.add(ControlType::Button, "?TAGOKBUTTON", "OK");
        cancel_ = window.add(ControlType::Button, "?TAGCANCELBUTTON", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
        show();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        // Replaces the "Tag records" given to the base class with the caller's title.
        window.setTitle(rt::clip(title_));
        font_.INIT(window, "browsetag", handed_.name, handed_.size);
        // Assigned, not appended, so the list answers to these two keys and TakeFieldEvent need
        // not ask which one it was.
        window[list_].alertKeys = {classlib::Key::MouseLeft2, classlib::Key::Enter};
        if (!tags_.empty()) window.setSelection(list_, 1);
        window.select(list_);
        return level;
    }

    Level TakeFieldEvent() override {
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey) toggleSelected();
        return WindowManager::TakeFieldEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == select_) {
            toggleSelected();
        } else if (field == all_ || field == none_ || field == invert_) {
            // "All" gives true, "None" false and "Invert" the opposite of each entry's own tick:
            // on, off, on becomes off, on, off.
            for (Tag& tag : tags_) tag.ticked = field == all_ ? true : field == none_ ? false : !tag.ticked;
            show();
        } else if (field == ok_) {
            // The stored index leads back to the right caller row; rows that were not listed keep
            // their ticks.
            for (const Tag& tag : tags_) caller_[tag.row].TICKED = tag.ticked;
            confirmed_ = 1;
            CloseWith(classlib::RequestCompleted);
        } else {
            return WindowManager::TakeAccepted();
        }
        return Level::Benign;
    }

    // Saves the window's place before the base class ends the window. This does not depend on OK,
    // so the place is kept even when the ticks are dropped.
    Level Kill() override {
        const classlib::WindowPlace& placed = window.place();
        place_ = {placed.x, placed.y, placed.width, placed.height};
        return WindowManager::Kill();
    }

    // 1 after OK, otherwise 0; TagWindow reads it after Run.
    std::uint8_t confirmed_ = 0;

  private:
    struct Tag {
        bool ticked = false;
        std::size_t row = 0;  // in the caller's rows
    };

    void toggleSelected() {
        const int at = window[list_].selection;
        if (at < 1 || at > static_cast<int>(tags_.size())) {
            // With no valid highlight nothing is ticked; the first entry is highlighted instead,
            // and the next "Select" acts on it.
            if (!tags_.empty()) window.setSelection(list_, 1);
            return;
        }
        tags_[static_cast<std::size_t>(at - 1)].ticked = !tags_[static_cast<std::size_t>(at - 1)].ticked;
        show();
    }

    // Rebuilds all list rows from tags_. It has to follow each change of a tick, since the list
    // holds texts of its own.
    void show() {
        std::vector<classlib::ListRow> shown;
        for (const Tag& tag : tags_)
            shown.push_back({{"", tag.ticked ? "2" : "1", caller_[tag.row].DESCRIPTION, caller_[tag.row].NAME}});
        // Read before the rows are replaced and put back after, so the highlight stays on the
        // entry just toggled.
        const int selected = window[list_].selection;
        window.setRows(list_, std::move(shown));
        if (selected >= 1) window.setSelection(list_, selected);
    }

    // The caller's own rows: read for display, but written only on OK.
    std::vector<TagRow>& caller_;
    TagPlace& place_;
    std::string title_;
    classlib::FontSpec handed_;
    PROFONTCLASS font_;
    std::vector<Tag> tags_;
    int list_ = 0, select_ = 0, all_ = 0, none_ = 0, invert_ = 0, ok_ = 0, cancel_ = 0;
};

}  // namespace

// Returns 1 if the ticks in `rows` were taken over with OK and 0 if they are as before. `place` is
// updated separately from that answer.
std::uint8_t TagWindow(std::vector<TagRow>& rows, bool withDescriptions, TagPlace& place,
                       std::string_view title, const classlib::FontSpec& font) {
    TagRecordsWindow window(rows, withDescriptions, place, title, font);
    window.Run();
    return window.confirmed_;
}

}  // namespace tablebrowser
