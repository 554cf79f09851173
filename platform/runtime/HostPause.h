// Waiting on something outside the process (another program running).
//
// A logical thread that waits marks itself with a ProgramWait: its own windows
// take no clicks or keys, while the host goes on running the other threads and
// delivering their input between rounds. A program that must take no input at
// all while another one runs (it works on the same files) holds an InputHold.
// A pause in a long wait on the main thread lets the host's windows repaint,
// input waiting until it goes on. Without a host, all of this does nothing.
#pragma once

#include <functional>

#include "platform/runtime/LogicalThread.h"

namespace rt {

// One pause of a long wait.
void hostPause();
// The host's pause; an empty function removes it.
void setHostPause(std::function<void()> pause);

// While one lives, the calling thread waits for another program.
class ProgramWait {
  public:
    ProgramWait();
    ~ProgramWait();
    ProgramWait(const ProgramWait&) = delete;
    ProgramWait& operator=(const ProgramWait&) = delete;

  private:
    ThreadId thread_;
};
bool waitsForProgram(ThreadId thread);

// While one lives, no window takes clicks or keys; they go on repainting.
class InputHold {
  public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};
bool inputHeld();

}  // namespace rt
