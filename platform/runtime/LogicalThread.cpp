// Logical threads on Boost.Context fibers, and the scheduler the host drives.
//
// The host (the original stack of the OS thread) is the main logical thread.
// Resuming a started thread switches to its fiber; the fiber switches back when
// it waits, yields or ends. Thread-end work (hooks, slot destruction) runs on
// the ending fiber, so ThreadContext::current() is still that thread's.
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/MonotonicClock.h"

#include "platform/runtime/SuspendHooks.h"

#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace rt {

namespace ctx = boost::context;

namespace {
std::vector<SuspendHook>& suspendHooks() {
    static auto* hooks = new std::vector<SuspendHook>();  // outlives every thread
    return *hooks;
}
// Runs on the thread that is about to give up control, before the switch, so
// ThreadContext::current() is still that thread's.
void runSuspendHooks() {
    for (SuspendHook hook : suspendHooks()) hook();
}
}  // namespace

// Adding the same hook twice has no effect, so it runs once per suspension.
void addSuspendHook(SuspendHook hook) {
    auto& hooks = suspendHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

// Holds all threads, event queues, timers and hooks. A started thread goes from Ready to Running
// in resume, from there to Waiting in waitFor or back to Ready in yield, and becomes Finished on
// its own fiber just before the last switch to the host. Nothing here is locked: the code relies
// on one logical thread running at a time.
class Scheduler {
  public:
    enum class State { Ready, Running, Waiting, Finished };

    struct Thread {
        explicit Thread(ThreadId id) : context(id) {}
        ThreadContext context;
        std::function<void()> procedure;
        ctx::fiber fiber;  // the thread's own fiber while it is suspended
        ctx::fiber host;   // the host's fiber while the thread runs
        std::deque<Event> events;
        State state = State::Ready;
        // Carries an exception from the fiber to the host, where resume throws it again.
        std::exception_ptr failure;
    };

    struct Timer {
        ThreadId thread;
        std::chrono::milliseconds interval;
        // Measured on the scale of now(), so it has to be shifted when the clock is replaced.
        std::chrono::milliseconds due;
    };

    struct HookEntry {
        HookId id;
        ThreadHooks hooks;
    };

    static Scheduler& instance() {
        // Never destroyed: fibers still suspended at exit are left alone rather
        // than unwound after the statics they use are gone.
        static Scheduler* scheduler = new Scheduler();
        return *scheduler;
    }

    // The main thread has a context and an event queue but no entry in `threads`, which is why the
    // code tests for kMainThread separately.
    ThreadContext mainContext{kMainThread};
    std::deque<Event> mainEvents;
    std::map<ThreadId, std::unique_ptr<Thread>> threads;
    // Holds ids, not pointers, so an entry whose thread has ended meanwhile is simply skipped by
    // runReady.
    std::deque<ThreadId> ready;
    // Null while the main thread runs.
    Thread* running = nullptr;
    ThreadId lastThreadId = kMainThread;

    std::map<TimerId, Timer> timers;
    TimerId lastTimerId = 0;
    std::function<std::chrono::milliseconds()> clock;

    std::vector<HookEntry> hooks;
    HookId lastHookId = 0;
    bool processStarted = false;
    bool processEnded = false;

    std::function<void()> readyNotifier;
    std::function<bool()> idleHandler;

    std::filesystem::path processFolder;
    bool processFolderSet = false;

    ThreadContext& currentContext() { return running ? running->context : mainContext; }

    Thread* find(ThreadId id) {
        auto it = threads.find(id);
        return it == threads.end() ? nullptr : it->second.get();
    }

    std::chrono::milliseconds now() const {
        if (clock) return clock();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    // Adds a queue entry on every call, so it is meant for a thread that is not queued yet: a new
    // one, or one that was Waiting.
    void makeReady(Thread& thread) {
        thread.state = State::Ready;
        ready.push_back(thread.context.id());
        if (readyNotifier) readyNotifier();
    }

    // Only queues the thread; the procedure first runs in a later runReady. The raw pointer stays
    // valid because the map owns the object through a unique_ptr, which does not move it.
    ThreadId start(std::function<void()> procedure, std::size_t stackSize) {
        auto thread = std::make_unique<Thread>(++lastThreadId);
        Thread* raw = thread.get();
        raw->procedure = std::move(procedure);
        ctx::protected_fixedsize_stack stack(std::max(stackSize, kMinimumStackSize));
        raw->fiber = ctx::fiber(std::allocator_arg, stack, [this, raw](ctx::fiber&& host) {
            // The first resume passes in the host's fiber; suspend needs it to switch back.
            raw->host = std::move(host);
            body(*raw);
            raw->state = State::Finished;
            // Returning the host's fiber ends this one and continues the host inside resume, which
            // can then delete the thread without standing on its stack.
            return std::move(raw->host);
        });
        ThreadId id = raw->context.id();
        threads.emplace(id, std::move(thread));
        makeReady(*raw);
        return id;
    }

    // Runs on the thread's fiber. Nothing may escape it but Boost's own unwind.
    void body(Thread& thread) {
        try {
            // Copies: a hook may add or remove hooks.
            auto entries = hooks;
            for (auto& entry : entries)
                if (entry.hooks.threadStart) entry.hooks.threadStart();
            thread.procedure();
        } catch (const ctx::detail::forced_unwind&) {
            // Boost throws this to unwind a fiber that is destroyed while suspended, and it has to
            // get back to Boost, so it must not end in the catch-all below.
            throw;
        } catch (...) {
            thread.failure = std::current_exception();
        }
        // A separate block, so the end hooks and slot destruction also run after a procedure that
        // threw.
        try {
            auto entries = hooks;
            // Reverse order: hooks added as A, B start as A, B and end as B, A.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                if (it->hooks.threadEnd) it->hooks.threadEnd();
            thread.context.destroySlots();
        } catch (const ctx::detail::forced_unwind&) {
            throw;
        } catch (...) {
            // The first failure wins: an exception from the procedure is not replaced by one from
            // the end work.
            if (!thread.failure) thread.failure = std::current_exception();
        }
        // Releases what the procedure captured while this thread is still the current one.
        thread.procedure = nullptr;
    }

    void resume(Thread& thread) {
        running = &thread;
        thread.state = State::Running;
        // Resuming uses up the fiber object and returns a new one when control comes back, so it
        // must be stored again for the next resume. After the thread's end it is empty.
        thread.fiber = std::move(thread.fiber).resume();
        running = nullptr;
        if (thread.state != State::Finished) return;
        // Failure and id are copied because erasing the entry below destroys `thread`.
        std::exception_ptr failure = thread.failure;
        ThreadId id = thread.context.id();
        for (auto it = timers.begin(); it != timers.end();)
            it = it->second.thread == id ? timers.erase(it) : std::next(it);
        threads.erase(id);
        // Thrown last, when the timers and the entry are gone, so the tables are consistent when
        // the exception leaves runReady.
        if (failure) std::rethrow_exception(failure);
    }

    // Switches from the running thread back to the host.
    void suspend() {
        // The caller must have set the thread's state first, and queued it if it is to run again
        // without an event.
        runSuspendHooks();
        Thread& thread = *running;
        // Control stays away until the next resume; the host's fiber is a new object each time and
        // is stored again.
        thread.host = std::move(thread.host).resume();
    }

    bool hasTimerEvent(const std::deque<Event>& events, TimerId id) {
        return std::any_of(events.begin(), events.end(), [id](const Event& e) {
            // The pointer form of any_cast gives null for a payload of another type, so such an
            // event is passed over without an exception.
            return e.kind == kTimerEvent && std::any_cast<TimerId>(&e.payload) &&
                   *std::any_cast<TimerId>(&e.payload) == id;
        });
    }

    void deliverDueTimers() {
        if (timers.empty()) return;
        auto time = now();
        // Collect first: posting may not change the timer table, but keep the
        // iteration independent of it anyway.
        std::vector<std::pair<TimerId, ThreadId>> due;
        for (auto& [id, timer] : timers) {
            if (timer.due > time) continue;
            // Counted from the present, not from the missed time: with an interval of 100, a timer
            // due at 1000 and noticed at 1250 posts one event and is next due at 1350.
            timer.due = time + timer.interval;
            due.emplace_back(id, timer.thread);
        }
        for (auto [id, threadId] : due) {
            std::deque<Event>* events = nullptr;
            if (threadId == kMainThread) {
                events = &mainEvents;
            } else if (Thread* thread = find(threadId)) {
                events = &thread->events;
            }
            // A timer has at most one of its events waiting in a queue, so a slow thread does not
            // collect a backlog of ticks.
            if (events && !hasTimerEvent(*events, id)) post(threadId, Event{kTimerEvent, id});
        }
    }

    // False for a thread that is unknown or finished; the event is then dropped.
    bool post(ThreadId id, Event event) {
        if (id == kMainThread) {
            mainEvents.push_back(std::move(event));
            if (readyNotifier) readyNotifier();
            return true;
        }
        Thread* thread = find(id);
        if (!thread || thread->state == State::Finished) return false;
        thread->events.push_back(std::move(event));
        // Only a Waiting thread needs queueing. A Ready one is queued already, and the running one
        // looks at its events before it waits.
        if (thread->state == State::Waiting) makeReady(*thread);
        return true;
    }

    std::size_t runReady() {
        if (running) throw std::logic_error("runReady called from a started logical thread");
        deliverDueTimers();
        // The count is fixed at the start, so threads queued during this pass wait for the next
        // one and a thread that keeps yielding cannot hold the host here.
        std::size_t count = ready.size();
        std::size_t ran = 0;
        for (std::size_t i = 0; i < count && !ready.empty(); ++i) {
            ThreadId id = ready.front();
            ready.pop_front();
            Thread* thread = find(id);
            // An id can outlast its thread or its Ready state; such entries do not count as run.
            if (!thread || thread->state != State::Ready) continue;
            ++ran;
            resume(*thread);
        }
        return ran;
    }

    // Takes the first queued event of `kind` (the first of any kind without one).
    static std::optional<Event> takeFirst(std::deque<Event>& events, const std::optional<int>& kind) {
        // Events of other kinds keep their place and order. On an empty queue begin() equals
        // end(), which gives nullopt.
        auto it =
            kind ? std::find_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == *kind; })
                 : events.begin();
        if (it == events.end()) return std::nullopt;
        Event event = std::move(*it);
        events.erase(it);
        return event;
    }

    // Waits for an event (of `kind`, when given). A started thread suspends; the
    // main thread outside any fiber drives the scheduler meanwhile.
    Event waitFor(const std::optional<int>& kind) {
        if (running) {
            Thread& thread = *running;
            // A loop, because any event wakes the thread: one of another kind stays queued and the
            // thread waits again.
            for (;;) {
                if (auto event = takeFirst(thread.events, kind)) return std::move(*event);
                thread.state = State::Waiting;
                suspend();
            }
        }
        for (;;) {
            if (auto event = takeFirst(mainEvents, kind)) return std::move(*event);
            // A due timer can post to the main thread without any thread having run, so the
            // queue's size is compared as well as the number of threads run.
            std::size_t before = mainEvents.size();
            runSuspendHooks();
            if (runReady() > 0 || mainEvents.size() != before) continue;
            if (idleHandler && idleHandler()) continue;
            // Due times are steady_clock times only while no other clock is set; with a replaced
            // clock, sleeping until them would mean nothing.
            if (!clock && !timers.empty()) {
                std::this_thread::sleep_until(std::chrono::steady_clock::time_point(nextDue()));
                continue;
            }
            // No thread is ready, the idle handler had nothing to offer and there is no timer to
            // sleep for, so waiting on would never end.
            throw std::logic_error("the main thread waits for an event that nothing can deliver");
        }
    }

    // Needs at least one timer; both callers test for that.
    std::chrono::milliseconds nextDue() const {
        auto earliest = timers.begin()->second.due;
        for (auto& [id, timer] : timers) earliest = std::min(earliest, timer.due);
        return earliest;
    }

    void yield() {
        if (!running) {
            runSuspendHooks();
            runReady();
            return;
        }
        Thread& thread = *running;
        // Goes to the back of the queue, behind every thread that is already ready. It is queued
        // directly, so the ready notifier is not called.
        ready.push_back(thread.context.id());
        thread.state = State::Ready;
        suspend();
    }

    // Asks the system once and keeps the answer, even an empty path after an error, until
    // setCurrentFolder replaces it.
    const std::filesystem::path& defaultFolder() {
        if (!processFolderSet) {
            std::error_code error;
            processFolder = std::filesystem::current_path(error);
            processFolderSet = true;
        }
        return processFolder;
    }
};

// ---- slots ------------------------------------------------------------------

namespace detail {

// Indexes are shared by all threads and never reused; each thread's slot table grows when it first
// touches a higher index.
std::size_t allocateSlotIndex() {
    static std::size_t next = 0;
    return next++;
}

// Creates the value on the thread's first access and notes the index, so that destroySlots can go
// through the values in reverse order of creation.
void* slotValue(ThreadContext& context, std::size_t index, SlotCreate create, SlotDestroy destroy) {
    if (index >= context.slots_.size()) context.slots_.resize(index + 1);
    auto& slot = context.slots_[index];
    if (!slot.value) {
        slot.value = create();
        slot.destroy = destroy;
        context.creationOrder_.push_back(index);
    }
    return slot.value;
}

}  // namespace detail

ThreadContext::~ThreadContext() {
    destroySlots();
}

void ThreadContext::destroySlots() {
    // A destructor may touch another slot and re-create it; go on until none is left.
    while (!creationOrder_.empty()) {
        std::size_t index = creationOrder_.back();
        creationOrder_.pop_back();
        // The slot is copied and cleared before its value is destroyed, so a destructor that asks
        // for the same slot gets a new value, which the loop then destroys too.
        Slot slot = slots_[index];
        slots_[index] = Slot{};
        if (slot.value) slot.destroy(slot.value);
    }
}

ThreadContext& ThreadContext::current() {
    return Scheduler::instance().currentContext();
}

// ---- free functions ---------------------------------------------------------

ThreadId start(std::function<void()> procedure, std::size_t stackSize) {
    return Scheduler::instance().start(std::move(procedure), stackSize);
}

std::size_t runReady() {
    return Scheduler::instance().runReady();
}

// Threads that wait for events and timers not yet due do not keep the loop going.
void runUntilIdle() {
    auto& scheduler = Scheduler::instance();
    while (scheduler.runReady() > 0 || !scheduler.ready.empty()) {
    }
}

Event waitForEvent() {
    return Scheduler::instance().waitFor(std::nullopt);
}

Event waitForEventOfKind(int kind) {
    return Scheduler::instance().waitFor(kind);
}

// Does not wait, switch threads or deliver timers; it only looks at what is already queued.
std::optional<Event> takeEvent() {
    auto& scheduler = Scheduler::instance();
    return Scheduler::takeFirst(scheduler.running ? scheduler.running->events : scheduler.mainEvents,
                                std::nullopt);
}

bool post(ThreadId thread, Event event) {
    return Scheduler::instance().post(thread, std::move(event));
}

void yield() {
    Scheduler::instance().yield();
}

bool isAlive(ThreadId thread) {
    if (thread == kMainThread) return true;
    auto* found = Scheduler::instance().find(thread);
    return found && found->state != Scheduler::State::Finished;
}

std::size_t startedThreadCount() {
    return Scheduler::instance().threads.size();
}

void setReadyNotifier(std::function<void()> notifier) {
    Scheduler::instance().readyNotifier = std::move(notifier);
}

void setIdleHandler(std::function<bool()> handler) {
    Scheduler::instance().idleHandler = std::move(handler);
}

TimerId startTimer(std::uint32_t intervalHundredths, ThreadId thread) {
    auto& scheduler = Scheduler::instance();
    // kNoThread stands for the calling thread.
    if (thread == kNoThread) thread = scheduler.currentContext().id();
    // Widened to 64 bits before multiplying, so large intervals do not overflow. 25 gives 250 ms,
    // and 0 is raised to 10 ms.
    std::chrono::milliseconds interval(std::max<std::int64_t>(10, std::int64_t{intervalHundredths} * 10));
    TimerId id = ++scheduler.lastTimerId;
    scheduler.timers.emplace(id, Scheduler::Timer{thread, interval, scheduler.now() + interval});
    return id;
}

// An event the timer has already posted stays in its queue.
void stopTimer(TimerId timer) {
    Scheduler::instance().timers.erase(timer);
}

void setClock(std::function<std::chrono::milliseconds()> clock) {
    auto& scheduler = Scheduler::instance();
    // Must be read before the clock is replaced. A timer due at 5000 when the old clock shows 4700
    // has 300 left; if the new clock shows 100, it becomes due at 400.
    auto before = scheduler.now();
    scheduler.clock = std::move(clock);
    auto after = scheduler.now();
    // Keep each timer's remaining time across the change of clock.
    for (auto& [id, timer] : scheduler.timers) timer.due = after + (timer.due - before);
}

std::chrono::milliseconds monotonicNow() {
    return Scheduler::instance().now();
}

std::optional<std::chrono::milliseconds> nextTimerDue() {
    auto& scheduler = Scheduler::instance();
    if (scheduler.timers.empty()) return std::nullopt;
    return scheduler.nextDue();
}

HookId addThreadHooks(ThreadHooks hooks) {
    auto& scheduler = Scheduler::instance();
    HookId id = ++scheduler.lastHookId;
    scheduler.hooks.push_back({id, hooks});
    // Hooks added while the process is running have missed startProcess, so their processInit is
    // called here.
    if (scheduler.processStarted && !scheduler.processEnded && hooks.processInit) hooks.processInit();
    return id;
}

// Passes already under way work on copies, so a hook removed during one can still be called in it.
void removeThreadHooks(HookId id) {
    auto& hooks = Scheduler::instance().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](auto& entry) { return entry.id == id; }),
                hooks.end());
}

void startProcess() {
    auto& scheduler = Scheduler::instance();
    if (scheduler.processStarted) return;
    // Set before the hooks run: a hook added by a processInit is then initialised in
    // addThreadHooks, and since it is not in the copy below it is not initialised twice.
    scheduler.processStarted = true;
    auto entries = scheduler.hooks;
    for (auto& entry : entries)
        if (entry.hooks.processInit) entry.hooks.processInit();
}

void endProcess() {
    auto& scheduler = Scheduler::instance();
    if (scheduler.processEnded) return;
    scheduler.processEnded = true;
    auto entries = scheduler.hooks;
    // Shut-down goes in reverse order of registration.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->hooks.processKill) it->hooks.processKill();
}

// ---- current folder ---------------------------------------------------------

namespace {

std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    // A relative folder is taken from the calling thread's current folder, not from the system's.
    std::filesystem::path result = folder.is_absolute() ? folder : currentFolder() / folder;
    result = result.lexically_normal();
    // "a/b/" normalises to "a/b/"; keep folders without the trailing separator.
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path())
        result = result.parent_path();
    return result;
}

}  // namespace

std::filesystem::path currentFolder() {
    auto& scheduler = Scheduler::instance();
    const auto& own = scheduler.currentContext().ownFolder();
    return own ? *own : scheduler.defaultFolder();
}

// On false nothing has changed.
bool setCurrentFolder(const std::filesystem::path& folder) {
    auto target = absoluteFolder(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(target, error)) return false;
    auto& scheduler = Scheduler::instance();
    scheduler.processFolder = target;
    scheduler.processFolderSet = true;
    auto& context = scheduler.currentContext();
    // A thread with its own folder would otherwise go on seeing the old one, as its own folder
    // comes first in currentFolder. Other threads with their own folder keep it.
    if (context.ownFolder_) context.ownFolder_ = target;
    return true;
}

// Does not check that the folder exists, unlike setCurrentFolder, and affects only the calling
// thread.
void setThreadFolder(const std::filesystem::path& folder) {
    auto target = absoluteFolder(folder);
    ThreadContext::current().ownFolder_ = target;
}

// The calling thread follows the process folder again.
void clearThreadFolder() {
    ThreadContext::current().ownFolder_.reset();
}

}  // namespace rt
