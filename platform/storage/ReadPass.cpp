#include "platform/storage/ReadPass.h"

#include <utility>
#include <vector>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/SuspendHooks.h"
#include "platform/storage/Connection.h"

namespace storage {

namespace {

// A statement left after its first row keeps the read transaction, and so
// the shared lock, open; resetting it lets them go. It changes nothing and
// is not a transaction of the connection's (inTransaction stays false).
constexpr const char* kHoldSql = "SELECT 1 FROM sqlite_schema /* read pass */";

struct Held {
    const Connection* connection;
    std::weak_ptr<Connection> alive;  // a connection let go resets its statements itself
    sqlite3_stmt* statement;
};

struct PassState {
    int depth = 0;
    std::vector<Held> held;
    const Connection* busy = nullptr;  // waiting in its busy handler: not to be touched
};

rt::ThreadSlot<PassState> passState;
int livePasses = 0;    // in every thread: most threads never hold a pass
int heldAnywhere = 0;  // locks kept, in every thread

void releaseOnSuspend() {
    if (heldAnywhere > 0) detail::releaseHeldReads();
}

}  // namespace

ReadPass::ReadPass() {
    static const bool hooked = (rt::addSuspendHook(releaseOnSuspend), true);
    (void)hooked;
    ++passState->depth;
    ++livePasses;
}

ReadPass::~ReadPass() {
    --livePasses;
    if (--passState->depth == 0) detail::releaseHeldReads();
}

void ReadPass::letGo() {
    detail::releaseHeldReads();
    since_ = std::chrono::steady_clock::now();
}

void ReadPass::breathe() {
    if (std::chrono::steady_clock::now() - since_ >= std::chrono::milliseconds(100)) letGo();
}

namespace detail {

void holdForPass(const std::shared_ptr<Connection>& connection) {
    if (livePasses == 0 || !connection || !connection->folderLock || connection->inTransaction()) return;
    PassState& state = passState.get();
    if (state.depth == 0 || state.busy == connection.get()) return;
    for (const Held& h : state.held)
        if (h.connection == connection.get() && !h.alive.expired()) return;
    sqlite3_stmt* s = connection->statement(kHoldSql);
    if (!s) return;
    if (sqlite3_step(s) != SQLITE_ROW) {
        sqlite3_reset(s);  // the read that follows meets the same trouble and says so
        return;
    }
    state.held.push_back({connection.get(), connection, s});
    ++heldAnywhere;
}

void releaseHeldReads() {
    if (heldAnywhere == 0) return;
    PassState& state = passState.get();
    std::vector<Held> kept;
    for (Held& h : state.held) {
        if (h.connection == state.busy && !h.alive.expired()) {
            kept.push_back(std::move(h));
            continue;
        }
        if (!h.alive.expired()) sqlite3_reset(h.statement);
        --heldAnywhere;
    }
    state.held = std::move(kept);
}

BusyWait::BusyWait(const Connection* connection) : previous_(passState->busy) {
    passState->busy = connection;
    releaseHeldReads();  // the holder of the lock waited for may wait on ours
}

BusyWait::~BusyWait() {
    passState->busy = previous_;
}

}  // namespace detail

}  // namespace storage
