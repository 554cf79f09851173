/*
 * Exercises cooperative threads: a started procedure only queues, runs when runUntilIdle or a
 * waiting main thread drives the scheduler, and keeps control until it yields, waits or returns.
 * The order of steps is therefore exact, and the tests compare whole traces. Events are posted to
 * a thread by its id and taken in order of arrival or by kind; timers deliver events too, judged
 * by a clock the test can supply. Hooks, clock and default folder belong to the whole process, so
 * they are put back after use.
 */
#include "platform/runtime/LogicalThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Removes the hooks and the fake clock a test installed, whatever happens.
class LogicalThreadTest : public ::testing::Test {
  protected:
    // Hooks and clock go before the last run, because both may refer to locals of a test body that
    // has already returned, and runUntilIdle could still call them.
    void TearDown() override {
        for (auto id : hookIds) rt::removeThreadHooks(id);
        rt::setClock({});
        rt::runUntilIdle();
    }
    // Keeps the id, so that TearDown removes the hooks even when an assertion leaves the test
    // early.
    rt::HookId addHooks(rt::ThreadHooks hooks) {
        hookIds.push_back(rt::addThreadHooks(std::move(hooks)));
        return hookIds.back();
    }
    std::vector<rt::HookId> hookIds;
};

struct Counter {
    int value = 0;
};
// One variable with a separate Counter for each logical thread; the arrow reaches the one of the
// thread running at that moment.
rt::ThreadSlot<Counter> counter;

TEST_F(LogicalThreadTest, StartDoesNotRunTheProcedureUntilTheSchedulerDoes) {
    bool ran = false;
    auto id = rt::start([&] { ran = true; }, 25000);
    EXPECT_FALSE(ran);
    // A thread counts as alive from start on, before its first step.
    EXPECT_TRUE(rt::isAlive(id));
    rt::runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(rt::isAlive(id));
    EXPECT_EQ(rt::startedThreadCount(), 0u);
}

TEST_F(LogicalThreadTest, TwoThreadsInterleaveThroughYield) {
    std::vector<std::string> trace;
    auto worker = [&](std::string name) {
        // The name is captured by value because the call to worker has returned long before the
        // thread runs.
        return [&trace, name] {
            for (int i = 0; i < 3; ++i) {
                trace.push_back(name + std::to_string(i));
                rt::yield();
            }
        };
    };
    // Each yield lets the other ready thread go first, so the two traces alternate step by step.
    rt::start(worker("a"));
    rt::start(worker("b"));
    rt::runUntilIdle();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(LogicalThreadTest, EachThreadHasItsOwnSlotValues) {
    counter->value = 7;  // the main thread's
    std::vector<int> seen;
    auto body = [&] {
        seen.push_back(counter->value);  // fresh, zeroed
        counter->value += 1;
        rt::yield();
        counter->value += 1;
        seen.push_back(counter->value);
    };
    rt::start(body);
    rt::start(body);
    rt::runUntilIdle();
    // Both threads record 0 before either gets past its yield, then each adds its second 1 and
    // records 2. One counter shared with the main thread's 7 would give 7, 8, 10, 11.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 2, 2}));
    EXPECT_EQ(counter->value, 7);
}

// The destructor shows when a slot dies. The log is static because the slot makes the object
// itself, and it is set to null after the run so that no later destruction writes to a vector that
// is gone.
struct Tracked {
    static inline std::vector<std::string>* log = nullptr;
    ~Tracked() {
        if (log) log->push_back("slot destroyed");
    }
};
rt::ThreadSlot<Tracked> tracked;

TEST_F(LogicalThreadTest, HooksRunInOrderAroundTheProcedureAndSlotsDieAfterEndHooks) {
    std::vector<std::string> log;
    Tracked::log = &log;
    addHooks({.threadStart = [&] { log.push_back("start 1"); },
              .threadEnd =
                  [&] { log.push_back("end 1 on " + std::to_string(rt::ThreadContext::current().id())); }});
    addHooks(
        {.threadStart = [&] { log.push_back("start 2"); }, .threadEnd = [&] { log.push_back("end 2"); }});
    rt::ThreadId id = rt::kNoThread;
    id = rt::start([&] {
        // Touches the slot so that this thread has a value to be destroyed.
        tracked.get();
        log.push_back("procedure");
    });
    rt::runUntilIdle();
    Tracked::log = nullptr;
    // Start hooks run in the order they were added and end hooks in reverse. The id in the "end 1"
    // entry proves that end hooks still run as the ending thread, while its slots exist.
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "start 2", "procedure", "end 2",
                                             "end 1 on " + std::to_string(id), "slot destroyed"}));
}

TEST_F(LogicalThreadTest, ProcessInitRunsOnceOnTheMainThread) {
    int inits = 0;
    rt::ThreadId initThread = rt::kNoThread;
    addHooks({.processInit = [&] {
        ++inits;
        initThread = rt::ThreadContext::current().id();
    }});
    // If an earlier test has started the process already, the hook ran when it was added and both
    // calls do nothing, so the count is 1 either way.
    rt::startProcess();
    rt::startProcess();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(initThread, rt::kMainThread);
    // A library registering after the start is initialised at once.
    addHooks({.processInit = [&] { ++inits; }});
    EXPECT_EQ(inits, 2);
}

TEST_F(LogicalThreadTest, WaitingThreadResumesOnlyWhenAnEventArrivesInOrder) {
    std::vector<int> received;
    auto id = rt::start([&] {
        for (;;) {
            rt::Event event = rt::waitForEvent();
            // Kind 0 is this test's own signal to leave the loop. It must be checked before the
            // cast, since that event carries an empty payload and any_cast would throw.
            if (event.kind == 0) return;
            received.push_back(std::any_cast<int>(event.payload));
        }
    });
    rt::runUntilIdle();
    EXPECT_TRUE(rt::isAlive(id));
    EXPECT_EQ(rt::runReady(), 0u);  // waiting, not ready
    EXPECT_TRUE(rt::post(id, {5, 50}));
    EXPECT_TRUE(rt::post(id, {6, 60}));
    rt::runUntilIdle();
    EXPECT_EQ(received, (std::vector<int>{50, 60}));
    EXPECT_TRUE(rt::post(id, {0, {}}));
    rt::runUntilIdle();
    EXPECT_FALSE(rt::isAlive(id));
    // The thread has ended, so post has no receiver and answers false.
    EXPECT_FALSE(rt::post(id, {1, {}}));
}

TEST_F(LogicalThreadTest, MainThreadWaitDrivesOtherThreads) {
    rt::start([] { rt::post(rt::kMainThread, {3, std::string("done")}); });
    // On the main thread the wait itself runs the other threads, which is the only reason the
    // lambda above gets to post. Once nothing is left that could post, the wait could not end, so
    // it throws instead.
    rt::Event event = rt::waitForEvent();
    EXPECT_EQ(event.kind, 3);
    EXPECT_EQ(std::any_cast<std::string>(event.payload), "done");
    EXPECT_THROW(rt::waitForEvent(), std::logic_error);  // nothing left to deliver one
}

TEST_F(LogicalThreadTest, TimersFireOnTheInjectedClockWithoutPilingUp) {
    std::chrono::milliseconds now{1000};
    rt::setClock([&] { return now; });
    int ticks = 0;
    auto id = rt::start([&] {
        rt::TimerId timer = rt::startTimer(50);  // half a second
        while (ticks < 3) {
            rt::Event event = rt::waitForEvent();
            if (event.kind == rt::kTimerEvent && std::any_cast<rt::TimerId>(event.payload) == timer) ++ticks;
        }
        rt::stopTimer(timer);
    });
    rt::runUntilIdle();
    EXPECT_EQ(ticks, 0);
    // Intervals count hundredths of a second: 50 of them from 1000 ms make the first tick due at
    // 1500 ms.
    EXPECT_EQ(rt::nextTimerDue(), std::chrono::milliseconds(1500));
    now = 1499ms;
    rt::runUntilIdle();
    EXPECT_EQ(ticks, 0);
    now = 1500ms;
    rt::runUntilIdle();
    EXPECT_EQ(ticks, 1);
    now = 5000ms;  // many intervals late: one event, not seven
    rt::runUntilIdle();
    EXPECT_EQ(ticks, 2);
    // Missed ticks are dropped, not owed, and the next one comes a full interval after the late
    // one.
    now = 5500ms;
    rt::runUntilIdle();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(rt::isAlive(id));
    EXPECT_FALSE(rt::nextTimerDue().has_value());
}

TEST_F(LogicalThreadTest, TimersOfAnEndedThreadAreDropped) {
    rt::setClock([] { return 0ms; });
    rt::start([] { rt::startTimer(10); });
    // The procedure returns without stopTimer, so its timer has to go with the thread; otherwise
    // nextTimerDue would name a time for which nobody waits.
    rt::runUntilIdle();
    EXPECT_FALSE(rt::nextTimerDue().has_value());
}

TEST_F(LogicalThreadTest, ExceptionEscapingAProcedureEndsItsThreadAndReachesTheHost) {
    bool endHookRan = false;
    addHooks({.threadEnd = [&] { endHookRan = true; }});
    rt::start([] { throw std::runtime_error("boom"); });
    // The exception comes out of the scheduler call in the host, but only after the end hooks have
    // run and the thread is no longer counted.
    EXPECT_THROW(rt::runUntilIdle(), std::runtime_error);
    EXPECT_TRUE(endHookRan);
    EXPECT_EQ(rt::startedThreadCount(), 0u);
}

TEST_F(LogicalThreadTest, DeepRecursionFitsTheStack) {
    // The old 25000-byte request must not limit what a procedure can do.
    std::function<int(int)> depth = [&](int n) {
        // Being volatile keeps the buffer in the frame, so the 1001 nested calls need at least 256
        // bytes each, some 256000 in all and ten times the 25000 asked for.
        volatile char buffer[256] = {};
        return n == 0 ? buffer[0] : depth(n - 1) + 1 + buffer[1];
    };
    int result = 0;
    rt::start([&] { result = depth(1000); }, 25000);
    rt::runUntilIdle();
    EXPECT_EQ(result, 1000);
}

TEST_F(LogicalThreadTest, CurrentFolderIsTheProcessDefaultUnlessTheThreadHasItsOwn) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("kovantra-folder-" + std::to_string(::getpid()));
    fs::create_directories(base / "data");
    fs::create_directories(base / "fonts");
    // Kept because the default folder outlasts this test; it must be restored before the folder it
    // points to is removed.
    fs::path original = rt::currentFolder();

    ASSERT_TRUE(rt::setCurrentFolder(base));
    EXPECT_EQ(rt::currentFolder(), base);
    EXPECT_FALSE(rt::setCurrentFolder(base / "missing"));
    EXPECT_EQ(rt::currentFolder(), base);

    fs::path seenByOther, seenAfterChange;
    rt::start([&] {
        rt::setThreadFolder("fonts");  // relative to the default
        rt::yield();
        seenByOther = rt::currentFolder();
    });
    rt::start([&] {
        rt::setCurrentFolder("data");
        rt::yield();
        seenAfterChange = rt::currentFolder();
    });
    rt::runUntilIdle();
    // The second thread moves the default while the first is in its yield, yet the first still
    // sees its own folder. The moved default outlives the thread that set it, as the last check
    // shows on the main thread.
    EXPECT_EQ(seenByOther, base / "fonts");
    EXPECT_EQ(seenAfterChange, base / "data");
    EXPECT_EQ(rt::currentFolder(), base / "data");

    rt::setCurrentFolder(original);
    fs::remove_all(base);
}

}  // namespace

namespace {

TEST_F(LogicalThreadTest, WaitingForOneKindLeavesOtherEventsQueuedInOrder) {
    std::vector<int> order;
    auto id = rt::start([&] {
        rt::Event answer = rt::waitForEventOfKind(rt::kMessageAnswerEvent);
        order.push_back(static_cast<int>(std::any_cast<std::size_t>(answer.payload)));
        while (auto event = rt::takeEvent()) order.push_back(event->kind);
    });
    rt::runUntilIdle();
    rt::post(id, {7, {}});
    rt::post(id, {8, {}});
    rt::runUntilIdle();
    // Events 7 and 8 have arrived but do not end the wait. The answer posted after them is taken
    // first and gives 2; takeEvent then hands out 7 and 8 and, on an empty queue, returns nothing
    // instead of waiting, which ends the loop.
    EXPECT_TRUE(order.empty());
    rt::post(id, {rt::kMessageAnswerEvent, std::size_t{2}});
    rt::runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{2, 7, 8}));
}

}  // namespace
