// The scheduler's monotonic clock, for measuring how long something took: it
// never jumps with the time of day, and the clock a test installs with
// setClock is the one read here.
#pragma once

#include <chrono>

namespace rt {

// Now on the scheduler's clock (the steady clock unless setClock replaced it).
std::chrono::milliseconds monotonicNow();

}  // namespace rt
