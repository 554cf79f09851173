// The window "Onetime Password" the lock asks and gives passwords in: the
// challenge number, the duration (once only, or a number of minutes, whose
// entry is enabled only for the second), and the password. Choosing a
// duration or changing the minutes works the password out again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/WindowManager.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/PROONETIMEPASSWORDCLASS.h"

namespace tablebrowser {

class OneTimePasswordWindow : public classlib::WindowManager {
  public:
    // `asking`: the user types the password (Check, Cancel); else the
    // number is typed and the password shown (Close). `target` names what is unlocked.
    OneTimePasswordWindow(PROONETIMEPASSWORDCLASS& lock, bool asking, std::string target = {});

    classlib::Level Init() override;
    classlib::Level TakeAccepted() override;

    bool granted = false;

  private:
    // The password the number and the duration call for.
    void recompute();
    void showDuration();

    PROONETIMEPASSWORDCLASS& lock_;
    bool asking_;
    PROFONTCLASS font_;
    std::int32_t number_ = 0;
    std::int32_t type_ = 1;  // 1 once only, 2 for a number of minutes
    std::int32_t minutes_ = 0;
    std::int64_t code_ = 0;
    std::int32_t expected_ = 0;
    std::string target_;
    int warning_ = 0, value_ = 0, duration_ = 0, durationPrompt_ = 0, minutesPrompt_ = 0, minutesEntry_ = 0;
    int code_entry_ = 0, check_ = 0, cancel_ = 0, close_ = 0;
};

}  // namespace tablebrowser
