// EditEIPSettings: "Edit-In-Place Settings". The tab, enter and arrow actions
// are shown split into their save action and their flags, and joined again
// when the window closes.
#include "tablebrowser/classes/EditEIPSettings.h"

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/classlib/WindowUse.h"
#include "tablebrowser/classes/PROFONTCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace action = classlib::eip_action;

// Edits the edit-in-place values as separate lists and check boxes. The constructor splits each
// action byte into members bound to the controls, Init shows them, and TakeAccepted joins them
// again on Close and writes them to the caller's values. Leaving the window in another way leaves
// those values as they were. The second half of each pair is what gets stored and must match the
// save bits of the action byte.
const std::vector<std::pair<std::string, std::string>> kSaveItems = {
    {"Default", "0"}, {"Always", "1"}, {"Never", "2"}, {"Prompted", "4"}};

class EIPSettingsWindow : public classlib::WindowManager {
  public:
    EIPSettingsWindow(EIPSettings& values, const classlib::FontSpec& font)
        : WindowManager("EIPSETTINGWINDOW", "Edit-In-Place Settings"), values_(values), handed_(font) {
        KeepPosition = false;
        // Breaks one action byte into a save choice and flags of 0 or 1, the form in which
        // TakeAccepted multiplies them back. The retain pointer is null for tab and enter, which
        // have no such check box.
        const auto split = [](std::int32_t byte, std::int32_t& save, std::int32_t& remain,
                              std::int32_t* retain) {
            save = byte & action::SaveMask;
            remain = (byte & action::RemainEditing) ? 1 : 0;
            if (retain) *retain = (byte & action::RetainColumn) ? 1 : 0;
        };
        split(values_.tabAction, tabSave_, tabRemain_, nullptr);
        split(values_.enterAction, enterSave_, enterRemain_, nullptr);
        split(values_.arrowAction, arrowSave_, arrowRemain_, &arrowRetain_);
        focusLoss_ = values_.focusLossAction & action::SaveMask;
        insert_ = values_.eipInsert;
        delete_ = values_.deleteAction;

        // The order of these calls matters: each control goes into the group added last, so moving
        // a line can put it under another heading.
        group("?TABGROUP", "Action upon tab at end of row");
        saveList("?THISTABSAVE", "Save", tabSave_);
        check("?THISTABRETAIN", "Remain editing", tabRemain_);
        group("?ENTERGROUP", "Action upon ENTER key");
        saveList("?THISENTERSAVE", "Save", enterSave_);
        check("?THISENTERRETAIN", "Remain editing", enterRemain_);
        group("?ARROWGROUP", "Default action upon arrow key");
        saveList("?THISARROWSAVE", "Save", arrowSave_);
        check("?THISARROWRETAIN", "Remain editing", arrowRemain_);
        check("?THISARROWRETAINCOL", "Retain column", arrowRetain_);
        group("?FOCUSGROUP", "Action upon focus loss");
        saveList("?THISFOCUSLOSSACTION", "Save", focusLoss_);
        group("?INSERTGROUP", "Insertion point");
        dropList("?THISEIPINSERT", {{"Before", "9"}, {"After", "0"}, {"Append", "10"}}, insert_);
        group("?DELETEGROUP", "Action  on delete");
        dropList("?THISDELETEACTION", {{"Always", "1"}, {"Prompted", "4"}, {"Never", "2"}}, delete_);
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
        SetCloseControl(close_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        font_.INIT(window, "GlobalSettings", handed_.name, handed_.size);
        window.display();  // Close takes back what the window shows
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == close_) {
            // Brings the controls' contents into the bound members; without it the old values
            // would be joined.
            window.update();
            // Adding works like joining bits here, because the save part holds no flag bits and
            // each flag is 0 or 1. "Prompted" with "Remain editing" ticked gives 4 +
            // RemainEditing; unticked, the product is 0 and 4 remains.
            values_.tabAction = tabSave_ + action::RemainEditing * tabRemain_;
            values_.enterAction = enterSave_ + action::RemainEditing * enterRemain_;
            values_.arrowAction =
                arrowSave_ + action::RemainEditing * arrowRemain_ + action::RetainColumn * arrowRetain_;
            values_.focusLossAction = focusLoss_;
            values_.eipInsert = insert_;
            values_.deleteAction = delete_;
        }
        // Close goes on to the base class as well, which knows the button from SetCloseControl.
        // The values are already written by then.
        return WindowManager::TakeAccepted();
    }

  private:
    void group(const char* equate, const char* text) {
        // Remembered as the parent for the controls that follow, until the next call replaces it.
        group_ = window.add(ControlType::Group, equate, text);
    }
    void saveList(const char* equate, const char* prompt, std::int32_t& value) {
        window.add(ControlType::Prompt, std::string(equate) + ":PROMPT", prompt, group_);
        dropList(equate, kSaveItems, value);
    }
    // The items are taken by value because their texts are translated in place; a reference would
    // change kSaveItems, which several lists share. Only the shown half is translated, so the
    // stored numbers stay the same in any language.
    void dropList(const char* equate, std::vector<std::pair<std::string, std::string>> items,
                  std::int32_t& value) {
        const int id = window.add(ControlType::DropList, equate, {}, group_);
        // The items are this window's texts too.
        for (auto& [text, stored] : items) text = classlib::translateText("EIPSETTINGWINDOW", text);
        window.setItems(id, std::move(items));
        // The control is tied to the caller's variable, which must therefore live as long as the
        // window; the constructor passes members only.
        window.setUse(id, classlib::UseBinding::of(value));
    }
    void check(const char* equate, const char* text, std::int32_t& value) {
        const int id = window.add(ControlType::Check, equate, text, group_);
        window.setUse(id, classlib::UseBinding::of(value));
    }

    // The caller's own object, written only on Close. EditGlobalSettings passes its working copy
    // here.
    EIPSettings& values_;
    classlib::FontSpec handed_;
    PROFONTCLASS font_;
    std::int32_t tabSave_ = 0, tabRemain_ = 0, enterSave_ = 0, enterRemain_ = 0;
    std::int32_t arrowSave_ = 0, arrowRemain_ = 0, arrowRetain_ = 0, focusLoss_ = 0, insert_ = 0, delete_ = 1;
    int group_ = 0, close_ = 0;
};

}  // namespace

void EditEIPSettings(EIPSettings& values, const classlib::FontSpec& font) {
    EIPSettingsWindow window(values, font);
    window.Run();
}

}  // namespace tablebrowser
