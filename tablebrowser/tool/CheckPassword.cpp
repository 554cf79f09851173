// CheckPassword: the only way into the table browser. It asks for an access
// code; a right code and OK open the table browser window on this thread, and
// when that window has closed this one closes too.
//
// The codes are never held in the program or a settings file: the login kit
// keeps them as salted hashes (the setting "TableBrowserAccessCodes") and
// answers whether a typed code is one of them. A code is a number, so it is
// checked as its canonical decimal text ("0123456" is 123456, "123456.00"
// too); anything else never matches. With no codes set every code is wrong.
// Each wrong code costs a pause, and after too many wrong codes in a short
// time the tool does not open at all.
#include "tablebrowser/tool/CheckPassword.h"

#include <optional>

#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/login/LoginKit.h"
#include "platform/login/Secret.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"
#include "tablebrowser/tool/VodediRodOvoru.h"

namespace tablebrowser {

std::optional<std::string> canonicalCode(std::string_view entry) {
    const std::string text = rt::trim(entry);
    const std::size_t point = text.find('.');
    const std::string_view whole = std::string_view(text).substr(0, point);
    if (whole.empty()) return std::nullopt;
    for (const char c : whole)
        if (!rt::isDigit(c)) return std::nullopt;
    if (point != std::string::npos)
        for (const char c : std::string_view(text).substr(point + 1))
            if (c != '0') return std::nullopt;
    const std::size_t first = whole.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(whole.substr(first));
}

namespace {

using classlib::ControlType;
using classlib::Level;

bool afrikaans() {
    return shared::GLO().LANGUAGENO == 2;
}

class CheckPasswordWindow : public classlib::WindowManager {
  public:
    CheckPasswordWindow() : WindowManager("CheckPassword", "Password to protect Browse Any Table") {
        StyleKind = 4;
        window.add(ControlType::Prompt, "?LOC:DATEPASS:PROMPT", "Enter the &Password please .:");
        entry_ = window.add(ControlType::Entry, "?LOC:DATEPASS");
        window[entry_].picture = "@s20";
        window[entry_].password = true;
        window.setUse(entry_, classlib::UseBinding::of(datePass_));
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window[ok_].icon = "Ok.ico";
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window[cancel_].icon = "Cancel.ico";
        window.setDefaultButton(ok_);
        window.setCancelButton(cancel_);
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == entry_) {
            checkEntry();
        } else if (field == ok_) {
            if (access_) VodediRodOvoru();
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        } else if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    void checkEntry() {
        std::optional<std::string> code = canonicalCode(datePass_);
        // The typed text is not kept once it has been looked at.
        std::fill(datePass_.begin(), datePass_.end(), ' ');
        datePass_.clear();
        window.display(entry_);
        login::LoginKit& kit = login::kit();
        const login::Secret secret(code ? std::string_view(*code) : std::string_view());
        if (code) std::fill(code->begin(), code->end(), '0');
        const login::CodeCheck result = kit.checkAccessCode(kit.appNumQueue().current(), kAccessCodeSetting, secret);
        if (result == login::CodeCheck::Right) {
            access_ = true;
            return;
        }
        if (result == login::CodeCheck::TooMany)
            tooManyWrongCodes();
        else if (afrikaans())
            rt::message("Die wagwoord is nie reg nie ...", "Waarskuwing!", rt::Icon::Information);
        else
            rt::message("The password is incorrect ...", "Warning!", rt::Icon::Information);
        CloseWith(classlib::RequestCancelled);
    }

    std::string datePass_;
    bool access_ = false;
    int entry_ = 0, ok_ = 0, cancel_ = 0;
};

}  // namespace

void tooManyWrongCodes() {
    if (afrikaans())
        rt::message("Te veel verkeerde kodes; probeer later weer.", "Waarskuwing!", rt::Icon::Exclamation);
    else
        rt::message("Too many wrong codes; try again later.", "Warning!", rt::Icon::Exclamation);
}

void CheckPassword() {
    login::LoginKit& kit = login::kit();
    const login::Session session = kit.appNumQueue().current();
    if (!kit.mayRunUnlessUnset(session, "CheckPassword")) {
        kit.showMessage(login::MessageId::AccessRestricted);
        return;
    }
    if (kit.accessCodesLocked(session, kAccessCodeSetting)) {
        tooManyWrongCodes();
        return;
    }
    CheckPasswordWindow window;
    window.Run();
}

}  // namespace tablebrowser
