// The standard pause yields to the other logical threads, then sleeps a
// moment so a wait for another process does not spin.
#include "platform/storage/LockWait.h"

#include <thread>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/ReadPass.h"

namespace storage {
namespace {

std::function<void()>& pauseFunction() {
    static std::function<void()> pause;
    return pause;
}

}  // namespace

void lockWaitPause() {
    if (auto& pause = pauseFunction()) {
        pause();
        return;
    }
    rt::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void setLockWaitPause(std::function<void()> pause) { pauseFunction() = std::move(pause); }

bool waitFor(std::chrono::milliseconds wait, const std::function<bool()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (attempt()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        detail::releaseHeldReads();  // the holder may be waiting on a lock a read pass keeps
        lockWaitPause();
    }
}

}  // namespace storage
