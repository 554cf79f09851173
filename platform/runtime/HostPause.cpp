// The host's pause; see HostPause.h.
#include "platform/runtime/HostPause.h"

namespace rt {

namespace {

std::function<void()>& pauseFunction() {
    static std::function<void()> pause;
    return pause;
}

}  // namespace

void hostPause() {
    // A copy: the host may replace its pause while one runs.
    if (const std::function<void()> pause = pauseFunction()) pause();
}

void setHostPause(std::function<void()> pause) {
    pauseFunction() = std::move(pause);
}

}  // namespace rt
