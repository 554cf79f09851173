// The table browser's procedure in the registry: the frame's Utilities item
// "Browse Any Table" starts it on a thread of its own.
#include "tablebrowser/TableBrowserExports.h"

#include "platform/classlib/Procedures.h"
#include "platform/login/LoginKit.h"
#include "tablebrowser/tool/CheckPassword.h"

namespace tablebrowser {

void registerExports() {
    classlib::registerProcedure("CheckPassword", CheckPassword, "VLK01");
    // Three codes of up to six digits, taken as numbers ("0123" is 123).
    login::kit().addAccessCodeSet(std::string(kAccessCodeSetting), 3, [](std::string_view typed) {
        std::optional<std::string> code = canonicalCode(typed);
        if (code && code->size() > 6) code.reset();
        return code;
    });
}

}  // namespace tablebrowser
