// fcPrintCopies: asks for the number of copies, 1 to start with. There is no
// Cancel: however the window closes, the number in the field is the answer.
#include "shared/PrintCopies.h"

#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"

namespace shared {

namespace {

class PrintCopiesWindow : public classlib::WindowManager {
  public:
    PrintCopiesWindow() : WindowManager("fcPrintCopies", "Print Copies") {
        using classlib::ControlType;
        StyleKind = 2;
        window.add(ControlType::Panel, "?Panel1");
        window.add(ControlType::Prompt, "?LOC:COPIES:Prompt", "How many copies to print? .:");
        const int entry = window.add(ControlType::Entry, "?LOC:COPIES");
        window[entry].picture = "@n3";
        window.setUse(entry, classlib::UseBinding::of(copies));
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        window[ok].icon = "Ok.ico";
        SetCloseControl(ok);
    }
    std::int16_t copies = 1;
};

}  // namespace

std::int16_t fcPrintCopies() {
    PrintCopiesWindow window;
    window.Run();
    return window.copies;
}

}  // namespace shared
