// Continue: the "Warning" question the breeding-group tools ask before a cow
// is put to a bull closely related to her. The answer is written only by the
// two buttons (YES 1, NO 0); any other close leaves the caller's value, which
// the callers set to 0 first, so it counts as no.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// What the window shows of the caller's warning.
constexpr std::size_t kMessageWidth = 60;

class ContinueWindow : public classlib::WindowManager {
  public:
    ContinueWindow(std::string_view message, std::uint8_t& answer)
        : WindowManager("Continue", "Warning"), message_(message.substr(0, kMessageWidth)), answer_(answer) {
        StyleKind = 2;
        window.add(ControlType::Panel, "?Panel1");
        const int text = window.add(ControlType::String, "?LOC:MESSAGE");
        window.setUse(text, classlib::UseBinding::of(message_));
        window[text].picture = "@s60";
        window.add(ControlType::String, "?String2", "Do you want to continue ?");
        yes_ = window.add(ControlType::Button, "?YESBUTTON", "YES");
        no_ = window.add(ControlType::Button, "?NOBUTTON", "NO");
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level == Level::Benign) window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == yes_ || field == no_) {
            answer_ = field == yes_ ? 1 : 0;
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    std::string message_;
    std::uint8_t& answer_;
    int yes_ = 0;
    int no_ = 0;
};

}  // namespace

void Continue(std::string_view message, std::uint8_t& answer) {
    ContinueWindow window(message, answer);
    window.Run();
}

}  // namespace vlk06
