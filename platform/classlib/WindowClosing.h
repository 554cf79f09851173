// Closing the windows of other logical threads before the program's frame
// closes, so that each of them runs its own close (saves, questions, stored
// positions) while the program is still whole.
#pragma once

namespace classlib {

// Posts CloseDown, then CloseWindow, to the newest open window of every other logical thread
// and waits, letting those threads run, until each of them has no window left
// open (a thread's next window down is closed the same way once its top one
// has gone). Returns false as soon as all that could close have, and one
// window is still open and waiting for events again: its close was refused
// (a form whose user answered Cancel), so the caller stays open. A window
// whose close is still asking the user something is waited for.
bool closeOtherWindows();

}  // namespace classlib
