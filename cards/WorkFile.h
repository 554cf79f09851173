// The set-up windows' writes to the thread's work file ZTW50: all of one walk
// in one transaction (a one-second lock wait), so a walk is never left half
// done.
#pragma once

#include <functional>

namespace vlk3a {

// Runs `walk` inside a transaction on ZTW50; `walk` answers false when a write
// failed, and then nothing of it stays. False when the transaction could not
// start or was undone.
bool inWorkFileTransaction(const std::function<bool()>& walk);

}  // namespace vlk3a
