// Qt key events as the platform's key codes: the key's virtual-key number,
// plus 256 with Shift, 512 with Ctrl and 1024 with Alt (Ctrl+' is 734).
#pragma once

class QKeyEvent;

namespace qthost {

// 0 for keys the platform has no code for (a lone Shift, dead keys ...).
int platformKeyCode(int qtKey, int qtModifiers);
int platformKeyCode(const QKeyEvent& event);

}  // namespace qthost
