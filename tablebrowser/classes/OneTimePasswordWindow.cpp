// The window "Onetime Password", asking or giving.
#include "tablebrowser/classes/OneTimePasswordWindow.h"

#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

using classlib::ControlType;
using classlib::Level;
using classlib::UseBinding;

// Runs one password dialog in two roles chosen by asking_. When asking, it draws a challenge
// number and compares the typed password with the expected one; when giving, the user types the
// number and the password is worked out and shown. Both roles call the lock's CALC with the number
// and the minutes, 0 standing for once only, so they agree only when number and duration match.
// The controls are bound to members: TakeAccepted updates them from the window before using them,
// and recompute displays them afterwards.
OneTimePasswordWindow::OneTimePasswordWindow(PROONETIMEPASSWORDCLASS& lock, bool asking, std::string target)
    : WindowManager("OneTimePassword", "Onetime Password"),
      lock_(lock),
      asking_(asking),
      target_(std::move(target)) {
    KeepPosition = false;
    if (asking_) {
        window.add(ControlType::Panel, "?PANEL1");
        warning_ = window.add(ControlType::Prompt, "?WARNINGPROMPT", "Onetime password for access to:");
    }
    window.add(ControlType::Prompt, "?ONETIMEVALUE:PROMPT", "Number:");
    value_ = window.add(ControlType::Entry, "?ONETIMEVALUE");
    window[value_].picture = "@n10";
    window.setUse(value_, UseBinding::of(number_));
    // The number is the challenge that Init draws, so the asking user may read it but not change
    // it.
    if (asking_) window.setReadOnly(value_);
    durationPrompt_ = window.add(ControlType::Prompt, "?PASSWORDTYPE:PROMPT", "Duration:");
    duration_ = window.add(ControlType::Option, "?PASSWORDTYPE");
    window.setUse(duration_, UseBinding::of(type_));
    // The radio values are what type_ receives: "1" gives once only, "2" a timed grant.
    window[window.add(ControlType::Radio, "?PASSWORDTYPE:RADIO1", "Once only", duration_)].value = "1";
    window[window.add(ControlType::Radio, "?PASSWORDTYPE:RADIO2", "For a number of minutes", duration_)]
        .value = "2";
    minutesPrompt_ = window.add(ControlType::Prompt, "?NOOFMINUTES:PROMPT", "Number of minutes:");
    minutesEntry_ = window.add(ControlType::Entry, "?NOOFMINUTES");
    window[minutesEntry_].picture = "@n3b";
    window.setUse(minutesEntry_, UseBinding::of(minutes_));
    window.add(ControlType::Prompt, "?ONETIMECODE:PROMPT", "Password:");
    code_entry_ = window.add(ControlType::Entry, "?ONETIMECODE");
    window[code_entry_].picture = "@n13b";
    window.setUse(code_entry_, UseBinding::of(code_));
    if (asking_) {
        check_ = window.add(ControlType::Button, "?CHECKBUTTON", "Check");
        cancel_ = window.add(ControlType::Button, "?CANCELBUTTON", "Cancel");
        window.setDefaultButton(check_);
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    } else {
        // Here the password is a result that recompute writes into code_, so it cannot be typed
        // over.
        window.setReadOnly(code_entry_);
        close_ = window.add(ControlType::Button, "?CLOSEBUTTON", "Close");
        SetCloseControl(close_);
    }
}

Level OneTimePasswordWindow::Init() {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (asking_) {
        window.setText(warning_, window[warning_].text + " " + target_);
        // With the duration hidden, type_ keeps its initial 1, so CALC and grant both receive 0
        // minutes.
        if (lock_.ONCEONLY) {
            // Every grant is once only: the duration is not asked.
            for (int control : {durationPrompt_, duration_, minutesPrompt_, minutesEntry_})
                window.hide(control);
            // The radios are controls with ids of their own, so they are found through their
            // parent and hidden one by one.
            for (const classlib::Control& c : window.controls())
                if (c.parent == duration_) window.hide(c.id);
        } else if (lock_.NOOFMINUTES != 0) {
            // A timed grant that ran out is offered again for as long.
            type_ = 2;
            minutes_ = lock_.NOOFMINUTES;
        }
        // Drawn once per Init: a wrong password leaves the number standing, so the same challenge
        // can be tried again.
        number_ = static_cast<std::int32_t>(rt::random(lock_.RANDOMMIN, lock_.RANDOMMAX));
    }
    font_.INIT(window, "OneTimePassword");
    // Must follow the presetting of type_ above, because the minutes are enabled or disabled from
    // its value.
    showDuration();
    recompute();
    window.select(asking_ ? code_entry_ : value_);
    return level;
}

void OneTimePasswordWindow::showDuration() {
    const bool timed = type_ == 2;
    window.disable(minutesPrompt_, !timed);
    window.disable(minutesEntry_, !timed);
}

void OneTimePasswordWindow::recompute() {
    expected_ = lock_.CALC(number_, type_ == 2 ? minutes_ : 0);
    // Only the giving window shows the result. When asking, code_ is left alone so that what the
    // user typed survives a recalculation.
    if (!asking_) code_ = expected_;
    window.display();
}

Level OneTimePasswordWindow::TakeAccepted() {
    const int field = window.field();
    if (field == duration_) {
        window.update(duration_);
        // Going back to once only discards the minutes, including any preset from the lock, so
        // choosing the timed grant again starts from 0.
        if (type_ != 2) minutes_ = 0;
        showDuration();
        recompute();
        if (type_ == 2) window.select(minutesEntry_);
        return Level::Benign;
    }
    if (field == minutesEntry_ || field == value_) {
        window.update(field);
        recompute();
        return Level::Benign;
    }
    if (asking_ && field == check_) {
        // Takes in every bound control, since the fields may hold entries that have not been
        // accepted one by one.
        window.update();
        // A timed grant of 0 minutes would give CALC the same arguments as once only, so the user
        // is sent back to enter the minutes.
        if (type_ == 2 && minutes_ == 0) {
            window.select(minutesEntry_);
            return Level::Benign;
        }
        // Worked out afresh because the update above may have changed the duration or the minutes
        // since the last recompute.
        expected_ = lock_.CALC(number_, type_ == 2 ? minutes_ : 0);
        if (code_ == expected_ || (lock_.BACKDOORPASSWORD > 0 && code_ == lock_.BACKDOORPASSWORD)) {
            lock_.grant(type_ == 2 ? minutes_ : 0, lock_.now());
            // Tells the code that ran the window that access was given; it stays false on every
            // other way out.
            granted = true;
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        rt::message(said("Password incorrect"), said("Try again"), rt::Icon::Information);
        window.select(code_entry_);
        return Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

}  // namespace tablebrowser
