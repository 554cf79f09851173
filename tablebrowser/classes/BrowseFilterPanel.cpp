// The browse window's query-by-example panel (see BrowseFilterPanel.h). Each
// button first ends the row being edited (the list saves it as the cursor
// leaves); "Reset" and "Load Query" apply what they leave.
#include "tablebrowser/classes/BrowseFilterPanel.h"

#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

using classlib::ControlType;

void BrowseFilterPanel::addControls(classlib::Window& window) {
    window_ = &window;
    group_ = window.add(ControlType::Group, "?QBEGROUP", "Data Filter Center");
    list_ = window.add(ControlType::List, "?FILTERLIST", {}, group_);
    window.setFormat(list_,
                     "100L(2)|M~Column~@s25@100L(2)|M~Operator~@s25@160L(2)|M~Value/Expression~@s128@"
                     "100L(2)|M~Connecting Operator~@s25@");
    const int check =
        window.add(ControlType::Check, "?CHECKCASE", "Case sensitive search for string", group_);
    window.setUse(check, classlib::UseBinding::of(caseSensitive_));
    window.disable(check);
    reset_ = window.add(ControlType::Button, "?BUTTONRESET", "Reset", group_);
    save_ = window.add(ControlType::Button, "?BUTTONSAVEQUERY", "Save Query", group_);
    saveAs_ = window.add(ControlType::Button, "?BUTTONSAVEAS", "Save As", group_);
    load_ = window.add(ControlType::Button, "?BUTTONLOADQUERY", "Load Query", group_);
    applyButton_ = window.add(ControlType::Button, "?BUTTONAPPLY", "Apply", group_);
    show(false);
}

CFILTERLIST& BrowseFilterPanel::open(classlib::WindowManager& window, std::string_view table,
                                     rt::IniClass* settings, std::function<void(const std::string&)> apply) {
    apply_ = std::move(apply);
    filter_ = std::make_unique<CFILTERLIST>();
    filter_->INIT(window, list_);
    filter_->APPNAME = "VodediRodOvoru";
    filter_->PROCNAME = rt::clip(table);
    if (settings) filter_->INITINI(*settings);
    return *filter_;
}

bool BrowseFilterPanel::shown() const {
    return window_ && !(*window_)[group_].hidden;
}

void BrowseFilterPanel::show(bool shown) {
    if (!window_) return;
    // Its controls too, so nothing is dropped on a hidden list.
    for (const classlib::Control& control : window_->controls())
        if (control.id == group_ || control.parent == group_) window_->hide(control.id, !shown);
}

void BrowseFilterPanel::reset() {
    if (!filter_) return;
    filter_->RESET();
    apply();
}

void BrowseFilterPanel::apply() {
    if (!filter_ || !apply_) return;
    const std::string text = filter_->GETFILTER();
    if (text.empty() && !filter_->FILTERQ.empty()) {
        // The rows make no filter: the one in use stays. A row that does not
        // fit has been named already; an unended last row is said here.
        if (rt::upper(filter_->FILTERQ.back().CONNECTION).find("DONE") == std::string::npos)
            rt::message(said("Query is not terminated by 'DONE' or '...) DONE'"), said("Error!"),
                        rt::Icon::Exclamation);
        return;
    }
    apply_(text);
}

bool BrowseFilterPanel::takeAccepted(int field) {
    if (!filter_ || !field) return false;
    if (field == reset_) {
        reset();
    } else if (field == save_) {
        filter_->SAVE();
    } else if (field == saveAs_) {
        filter_->SAVEAS();
    } else if (field == load_) {
        filter_->LOAD();
        apply();
    } else if (field == applyButton_) {
        apply();
    } else {
        return false;
    }
    return true;
}

}  // namespace tablebrowser
