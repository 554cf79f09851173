// Waiting for a lock that someone else holds. The wait never blocks other
// logical threads of this process: each pause lets every ready logical thread
// run (the holder may be one of them) before the clock is looked at again.
#pragma once

#include <chrono>
#include <functional>

namespace storage {

// One pause while waiting for a lock.
void lockWaitPause();
// Replaces the pause (tests, or a host with its own scheduler); an empty
// function puts the standard one back.
void setLockWaitPause(std::function<void()> pause);

// Calls attempt() until it returns true or `wait` has passed (at least once).
bool waitFor(std::chrono::milliseconds wait, const std::function<bool()>& attempt);

}  // namespace storage
