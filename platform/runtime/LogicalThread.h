// Logical threads: every procedure started from a menu runs on its own logical
// thread, with its own record buffers, managers and request globals. Here a
// logical thread is a fiber (Boost.Context) on the one OS thread; only one runs
// at a time, so process-wide data needs no locks.
//
// Guarantees:
// - `start` never runs the procedure before it returns; the scheduler (driven
//   by the host through `runReady` / `runUntilIdle`) runs it later.
// - Everything per thread is reached through `ThreadContext::current()`; code
//   outside any started thread runs on the main (first) thread.
// - A started thread runs the thread-start hooks (registration order) before
//   its procedure and the thread-end hooks (reverse order) after it, then
//   destroys its slot values (reverse order of creation).
// - A thread that waits for an event is resumed only when an event is posted to
//   it; events are delivered in the order they were posted.
#pragma once

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace rt {

using ThreadId = std::uint32_t;
inline constexpr ThreadId kNoThread = 0;
inline constexpr ThreadId kMainThread = 1;

using TimerId = std::uint32_t;

// An event delivered to a logical thread. The window layer defines the kinds it
// posts (all >= 0); the runtime's own kinds are negative.
struct Event {
    int kind = 0;
    std::any payload;
};
inline constexpr int kTimerEvent = -1;          // payload: the TimerId that fired
inline constexpr int kMessageAnswerEvent = -2;  // payload: std::size_t, the button pressed

class ThreadContext;

namespace detail {
std::size_t allocateSlotIndex();
using SlotCreate = void* (*)();
using SlotDestroy = void (*)(void*);
void* slotValue(ThreadContext& context, std::size_t index, SlotCreate create, SlotDestroy destroy);
}  // namespace detail

// The per-thread context. One exists for the main thread (for the life of the
// process) and one for each started thread (for the life of that thread).
class ThreadContext {
  public:
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    ~ThreadContext();

    // The context of the thread running now; the main thread's outside any
    // started thread.
    static ThreadContext& current();

    ThreadId id() const { return id_; }
    bool isMain() const { return id_ == kMainThread; }

    // This thread's own current folder, if it has one (see currentFolder()).
    const std::optional<std::filesystem::path>& ownFolder() const { return ownFolder_; }

  private:
    friend class Scheduler;
    friend void* detail::slotValue(ThreadContext&, std::size_t, detail::SlotCreate, detail::SlotDestroy);
    friend void setThreadFolder(const std::filesystem::path&);
    friend void clearThreadFolder();
    friend bool setCurrentFolder(const std::filesystem::path&);

    explicit ThreadContext(ThreadId id) : id_(id) {}
    void destroySlots();

    struct Slot {
        void* value = nullptr;
        detail::SlotDestroy destroy = nullptr;
    };
    ThreadId id_;
    std::vector<Slot> slots_;                 // by slot index
    std::vector<std::size_t> creationOrder_;  // slot indexes, oldest first
    std::optional<std::filesystem::path> ownFolder_;
};

// A typed per-thread variable: each logical thread gets its own
// default-constructed T on first use, destroyed when the thread ends. Declare
// slots as namespace-scope or static objects.
template <class T>
class ThreadSlot {
  public:
    ThreadSlot() : index_(detail::allocateSlotIndex()) {}
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    T& get() const { return in(ThreadContext::current()); }
    T& in(ThreadContext& context) const {
        return *static_cast<T*>(detail::slotValue(context, index_, &create, &destroy));
    }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }

  private:
    static void* create() { return new T(); }
    static void destroy(void* value) { delete static_cast<T*>(value); }
    std::size_t index_;
};

// ---- starting threads and scheduling ----------------------------------------

// Smallest stack given to a thread, whatever the caller asks for (the old
// platform's 25000 bytes is far too small for today's libraries).
inline constexpr std::size_t kMinimumStackSize = 1024 * 1024;

// Creates a logical thread that will run `procedure`; the caller does not wait.
ThreadId start(std::function<void()> procedure, std::size_t stackSize = 0);

// Host side: resumes once every thread that is ready now (after delivering the
// timer events that are due); returns how many ran. Must not be called from a
// started thread. An exception that escaped a thread's procedure is rethrown
// here after the thread has ended.
std::size_t runReady();
// Host side: runReady until no thread is ready.
void runUntilIdle();

// Suspends the current thread until an event is posted to it; returns it. On the
// main thread outside any fiber this drives the scheduler until an event for
// the main thread arrives (asking the idle handler when nothing is ready); it
// throws std::logic_error when nothing can ever deliver one.
Event waitForEvent();
// Waits for the next event of `kind`; other events stay queued, in order, for
// the next waitForEvent (a message box waiting for its answer leaves the
// window's own events alone).
Event waitForEventOfKind(int kind);
// Takes the next event already posted to the current thread, without waiting.
std::optional<Event> takeEvent();
// Queues `event` for `thread`; false when there is no such live thread.
bool post(ThreadId thread, Event event);
// Lets every other ready thread run once before the current one goes on.
void yield();

bool isAlive(ThreadId thread);
std::size_t startedThreadCount();  // live started threads (the main thread not counted)

// The Qt host is told when a thread becomes ready, so it can call runReady soon.
void setReadyNotifier(std::function<void()> notifier);
// Called by waitForEvent on the main thread when no thread is ready and no
// event has arrived; returns false when nothing more can happen.
void setIdleHandler(std::function<bool()> handler);

// ---- timers -----------------------------------------------------------------

// Posts a kTimerEvent to `thread` (the current thread by default) every
// `intervalHundredths` hundredths of a second, as measured by the scheduler's
// clock. A timer event not yet taken is not queued twice.
TimerId startTimer(std::uint32_t intervalHundredths, ThreadId thread = kNoThread);
void stopTimer(TimerId timer);
// Monotonic clock used for timers; an empty function restores the steady clock.
void setClock(std::function<std::chrono::milliseconds()> clock);
// When the earliest timer is due, on the scheduler's clock.
std::optional<std::chrono::milliseconds> nextTimerDue();

// ---- thread hooks -----------------------------------------------------------

struct ThreadHooks {
    std::function<void()> processInit{};  // on the main thread, once the process has started
    std::function<void()> threadStart{};  // on each started thread, before its procedure
    std::function<void()> threadEnd{};    // on each started thread, after its procedure
    std::function<void()> processKill{};  // on the main thread at process end
};
using HookId = std::uint32_t;

// Registers hooks. If the process has already started, processInit runs at
// once. Start hooks run in registration order, end and kill hooks in reverse.
HookId addThreadHooks(ThreadHooks hooks);
void removeThreadHooks(HookId id);
// Runs the processInit hooks on the main thread (once per process).
void startProcess();
// Runs the processKill hooks in reverse order (once per process).
void endProcess();

// ---- current folder ---------------------------------------------------------

// The folder relative names resolve against: the thread's own folder where one
// is set, else the process default (the working folder at start).
std::filesystem::path currentFolder();
// Changes the process default (and the calling thread's own folder, if it has
// one). A relative path is taken against currentFolder(). False, and nothing
// changed, when the folder does not exist.
bool setCurrentFolder(const std::filesystem::path& folder);
// Gives the calling thread a folder of its own, independent of the default.
void setThreadFolder(const std::filesystem::path& folder);
void clearThreadFolder();

}  // namespace rt
