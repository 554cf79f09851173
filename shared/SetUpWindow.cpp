// The set-up windows' shared shape (see SetUpWindow.h).
#include "shared/SetUpWindow.h"

#include <algorithm>

#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"

namespace shared {

using classlib::ControlType;
using classlib::Level;

SetUpWindow::SetUpWindow(std::string procedure, std::string title)
    : WindowManager(std::move(procedure), std::move(title)) {
    StyleKind = 2;
}

int SetUpWindow::entry(const std::string& equate, std::string& value, const char* picture) {
    const int id = window.add(ControlType::Entry, equate);
    // Ties the control to the caller's own string, not to a copy, so that string must live as long
    // as the window does.
    window.setUse(id, classlib::UseBinding::of(value));
    window[id].picture = picture;
    return id;
}

int SetUpWindow::lookUpButton(const std::string& equate, const std::string& tip, const std::string& message) {
    const int id = window.add(ControlType::Button, equate);
    window[id].icon = "Find.ico";
    window[id].tip = tip;
    window[id].message = message;
    return id;
}

int SetUpWindow::shown(const std::string& equate, std::string& value, const char* picture) {
    const int id = window.add(ControlType::String, equate);
    window.setUse(id, classlib::UseBinding::of(value));
    window[id].picture = picture;
    return id;
}

void SetUpWindow::printAndCancel() {
    printAndCancel({.equate = "?PRINT", .text = "Print", .tip = "Print the report"},
                   {.equate = "?CANCEL", .text = "Cancel", .tip = "Cancel the report"}, true);
}

void SetUpWindow::printAndCancel(const SetUpButton& print, const SetUpButton& cancel, bool progressBar) {
    const auto add = [this](const SetUpButton& button) {
        const int id = window.add(ControlType::Button, button.equate, button.text);
        window[id].tip = button.tip;
        window[id].icon = button.icon;
        window[id].message = button.message;
        return id;
    };
    print_ = add(print);
    cancel_ = add(cancel);
    window.setCancelButton(cancel_);
    // Without a bar percent_ stays 0, which Init reads as nothing to hide.
    if (!progressBar) return;
    percent_ = window.add(ControlType::Progress, "?LOC:PERCENT");
    window.setUse(percent_, classlib::UseBinding::of(percentValue_));
}

Level SetUpWindow::Init() {
    const Level level = WindowManager::Init();
    if (Opened && percent_ != 0) window.hide(percent_);
    return level;
}

Level SetUpWindow::TakeAccepted() {
    const int field = window.field();
    // print_ and cancel_ are 0 until printAndCancel has added the buttons, so an event with no
    // field (0) would match a missing button without the non-zero test.
    if (field != 0 && field == print_) {
        // Print runs while the window is still open, so a fill inside it can read the entries and
        // move the progress bar.
        Print();
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }
    if (field != 0 && field == cancel_) {
        CloseWith(classlib::RequestCancelled);
        return Level::Notify;
    }
    return WindowManager::TakeAccepted();
}

bool SetUpWindow::fillBusy(const std::function<bool()>& fill) {
    // Must come before the fill, which would otherwise work with the values from before the user's
    // last typing.
    window.update();
    window.setBusy(true);
    const bool filled = fill();
    window.setBusy(false);
    return filled;
}

void SetUpWindow::showProgress() {
    // Starts again from empty, so a second fill does not show where the previous one ended.
    percentValue_ = 0;
    window.unhide(percent_);
}

void SetUpWindow::progress(long read, long total) {
    // Whole percent, rounded down: 1 of 3 gives 33. Reading past the total, as 12 of 10, stays at
    // 100, and a total of 0 or less counts as finished, which also avoids dividing by zero.
    const int now = total > 0 ? static_cast<int>(std::min(read * 100 / total, 100L)) : 100;
    // With 1000 records the value changes once in ten reads, so the other nine return here without
    // a redraw.
    if (now == percentValue_) return;
    percentValue_ = now;
    window.display(percent_);
}

}  // namespace shared
