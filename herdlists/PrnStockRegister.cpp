// PrnStockRegister: a set-up window of the stock register that nothing in the
// program opens (the breeding records' stock-register window prints the
// register itself). Print does nothing; Cancel closes it.
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnStockRegisterWindow : public classlib::WindowManager {
  public:
    PrnStockRegisterWindow() : WindowManager("PrnStockRegister", "Print Birth Groups / Calving Seasons") {
        StyleKind = 2;
        window.add(ControlType::Button, "?PRINT", "Print");
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
        percent_ = window.add(ControlType::Progress, "?LOC:PERCENT");
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) window.hide(percent_);
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() == cancel_) CloseWith(classlib::RequestCancelled);
        return WindowManager::TakeAccepted();
    }

  private:
    int cancel_ = 0, percent_ = 0;
};

}  // namespace

void PrnStockRegister() {
    PrnStockRegisterWindow window;
    window.Run();
}

}  // namespace vlk3a
