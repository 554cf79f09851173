// Transactions over a list of keyed files, all-or-nothing across every file
// enlisted, also when the process dies in the middle of the commit (see
// Journal.h for how). A transaction belongs to the logical thread that began
// it. Starting one inside another joins it (the inner commit only counts
// down); commit and rollback with none active do nothing and succeed.
#pragma once

#include <chrono>
#include <functional>
#include <span>

namespace storage {

class KeyedFile;

// Begins (or joins) the current logical thread's transaction over `files`,
// waiting up to `lockWait` for each file's write lock (other logical threads
// run meanwhile). Error 5 when a lock is not had in time, 37 when a file is
// not open, 80 when a file cannot take part.
int logout(std::chrono::milliseconds lockWait, std::span<KeyedFile* const> files);
int commit();
int rollback();
bool transactionActive();

namespace testing {
// Called at each step of a multi-file commit with the step's number (the kill
// test ends the process there). Steps: 1 before the journal is written, 2 after
// it is written, 3 after it is synced, 10+i after database i committed,
// 90 before the journal is removed, 91 after.
void setCommitHook(std::function<void(int step)> hook);
}  // namespace testing

}  // namespace storage
