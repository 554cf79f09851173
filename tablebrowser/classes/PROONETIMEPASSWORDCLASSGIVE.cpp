// PROONETIMEPASSWORDCLASS::GIVE: the support side types the user's number
// and reads the password for the duration chosen.
#include "tablebrowser/classes/OneTimePasswordWindow.h"

namespace tablebrowser {

void PROONETIMEPASSWORDCLASS::GIVE() {
    OneTimePasswordWindow window(*this, false);
    window.Run();
}

}  // namespace tablebrowser
