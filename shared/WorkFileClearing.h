// The emptying of a work file that FCCLEARW50 and FCCLEARW51 share, and the
// one transaction a set-up window fills the thread's work file ZTW50 in.
#pragma once

#include <functional>

#include "dictionary/Vlk01.h"

namespace shared {

// Deletes every record of the file in one statement with a one-second lock
// wait; on a failure the file is left as it was and the user is told.
void clearWorkFile(dict::FileAccessClass& file);

// Runs `walk` inside a transaction on ZTW50 (a one-second lock wait); `walk`
// answers false when a write failed, and then nothing of it stays. False when
// the transaction could not start or was undone, so a fill is never left half
// done.
bool inWorkFileTransaction(const std::function<bool()>& walk);
// The same over any one file (brought into use first).
bool inFileTransaction(dict::FileAccessClass& file, const std::function<bool()>& walk);

}  // namespace shared
