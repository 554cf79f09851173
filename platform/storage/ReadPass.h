// A read pass: while one lives on the current logical thread, each data file
// the thread reads outside a transaction keeps SQLite's shared lock from its
// first read on, instead of taking it and letting it go at every statement
// (each time SQLite checks the lock, the file's size and whether a journal
// waits to be rolled back). Reads find what they found before: the thread's
// own writes commit as they did, and no other connection can commit to a
// file the pass holds, so the pass reads each file as of one moment.
//
// The locks are let go when the pass ends and whenever the thread stops for
// others (it waits for an event, yields, or waits for a lock) or meets a
// commit of several files under way. So another logical thread never waits
// on them, and another program at most for one stretch of the thread's work.
// A report runs each of its portions in a pass. Passes nest.
#pragma once

#include <chrono>
#include <memory>

namespace storage {

class Connection;

class ReadPass {
  public:
    ReadPass();
    ~ReadPass();
    ReadPass(const ReadPass&) = delete;
    ReadPass& operator=(const ReadPass&) = delete;

    // Lets the locks go now; the pass goes on.
    void letGo();
    // Lets the locks go when they have been kept a tenth of a second: a long
    // walk calls it at every record, so no writer waits longer than that.
    void breathe();

  private:
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

namespace detail {
// Before a read on `connection`: keeps its shared lock when a pass is active.
void holdForPass(const std::shared_ptr<Connection>& connection);
// Lets go of every lock the current thread's pass keeps (not the one of a
// connection waiting in its busy handler).
void releaseHeldReads();
// While it lives, the current thread waits in `connection`'s busy handler.
class BusyWait {
  public:
    explicit BusyWait(const Connection* connection);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

  private:
    const Connection* previous_;
};
}  // namespace detail

}  // namespace storage
