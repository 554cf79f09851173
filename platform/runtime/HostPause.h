// A pause in a long wait on something outside the process (another program
// running): the host's windows repaint, while input waits until the waiting
// thread goes on. Without a host that installs one, a pause does nothing.
#pragma once

#include <functional>

namespace rt {

// One pause of a long wait.
void hostPause();
// The host's pause; an empty function removes it.
void setHostPause(std::function<void()> pause);

}  // namespace rt
