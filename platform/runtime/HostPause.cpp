// The host's pause and the program waits; see HostPause.h.
#include "platform/runtime/HostPause.h"

#include <map>

namespace rt {

namespace {

std::function<void()>& pauseFunction() {
    static std::function<void()> pause;
    return pause;
}

// Every logical thread runs on the one OS thread: no locks.
std::map<ThreadId, int>& programWaits() {
    static std::map<ThreadId, int> waits;
    return waits;
}

int& inputHolds() {
    static int holds = 0;
    return holds;
}

}  // namespace

void hostPause() {
    // A copy: the host may replace its pause while one runs.
    if (const std::function<void()> pause = pauseFunction()) pause();
}

void setHostPause(std::function<void()> pause) {
    pauseFunction() = std::move(pause);
}

ProgramWait::ProgramWait() : thread_(ThreadContext::current().id()) {
    ++programWaits()[thread_];
}

ProgramWait::~ProgramWait() {
    auto it = programWaits().find(thread_);
    if (it != programWaits().end() && --it->second <= 0) programWaits().erase(it);
}

bool waitsForProgram(ThreadId thread) {
    return programWaits().contains(thread);
}

InputHold::InputHold() {
    ++inputHolds();
}

InputHold::~InputHold() {
    --inputHolds();
}

bool inputHeld() {
    return inputHolds() > 0;
}

}  // namespace rt
