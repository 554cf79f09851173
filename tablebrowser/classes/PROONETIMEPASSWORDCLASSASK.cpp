// PROONETIMEPASSWORDCLASS::ASK: a running timed grant lets the user through
// without a window; otherwise the password of a random challenge is asked.
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/OneTimePasswordWindow.h"

namespace tablebrowser {

bool PROONETIMEPASSWORDCLASS::ASK(std::string_view target) {
    if (granted(now())) return true;
    OneTimePasswordWindow window(*this, true, rt::clip(target));
    window.Run();
    return window.granted;
}

}  // namespace tablebrowser
