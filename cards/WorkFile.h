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

// The files of a window that fills the work file from the animals: the
// animal file (and its sire alias) and ZTW50, opened with the window and
// closed with it.
void openAnimalsAndWorkFile();
void closeAnimalsAndWorkFile();

}  // namespace vlk3a
