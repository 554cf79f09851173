// FCDELETE: the question every list asks before it deletes the highlighted
// record. No is the default, so Enter never deletes.
#include "platform/runtime/Message.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"

namespace shared {

std::uint8_t FCDELETE() {
    const unsigned pressed =
        shared::GLO().LANGUAGENO == 2
            ? rt::message("U keuse is om die verligte rekord te SKRAP ...|Is u seker?", "Bevestig Skrap",
                          rt::Icon::Exclamation, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo)
            : rt::message("You have requested to DELETE the highlighted record ...|Are you sure?",
                          "Confirm Delete", rt::Icon::Exclamation, rt::ButtonYes | rt::ButtonNo,
                          rt::ButtonNo);
    return pressed == rt::ButtonYes ? 1 : 0;
}

}  // namespace shared
