// Two processes and two logical threads contending for the same file:
// sharing modes, the lock wait of transactions, and changes under watch.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Transaction.h"
#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::KeyedFile;
using Clock = std::chrono::steady_clock;

// Each test starts with a counter file that holds one record, number 1 with a cleared value.
// Parent and child keep in step through two pipes, one for each direction, on which a single byte
// means go on.
class ContentionTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        declaration_ = counterFile(0);
        KeyedFile f(declaration_);
        ASSERT_EQ(f.create(), 0);
        ASSERT_EQ(f.open(), 0);
        f.clearRecord();
        counter(f).number = 1;
        ASSERT_EQ(f.add(), 0);
        // The pipes are made here because both processes must inherit them when child forks.
        ASSERT_EQ(pipe(toParent_), 0);
        ASSERT_EQ(pipe(toChild_), 0);
    }
    void TearDown() override {
        for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]}) close(fd);
        TempFolder::TearDown();
    }
    // Runs `body` in a child process; the child ends when body returns.
    pid_t child(const std::function<void()>& body) {
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            // _exit leaves at once: the child must not run the test framework's remaining code or
            // flush output buffers copied from the parent.
            _exit(0);
        }
        return pid;
    }
    void signal(int fd) { ASSERT_EQ(write(fd, "x", 1), 1); }
    // Blocks until the other process has written its byte, which fixes the order of steps without
    // guessing at times.
    void await(int fd) {
        char c;
        ASSERT_EQ(read(fd, &c, 1), 1);
    }
    // Waits for the child to end and returns its exit code, or -1 if a signal ended it. Children
    // report failed steps through that code, because an EXPECT in their process would not reach
    // the parent's result.
    static int finished(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Leaves record 1 as the current record, so a caller can change the value and call put
    // straight after it.
    int readValue(KeyedFile& f) {
        f.clearRecord();
        counter(f).number = 1;
        EXPECT_EQ(f.get(0), 0);
        return counter(f).value;
    }

    storage::FileDeclaration declaration_;
    int toParent_[2], toChild_[2];
};

TEST_F(ContentionTest, DenyAllHoldsAcrossProcessesAndRecoverWaits) {
    const pid_t pid = child([&] {
        KeyedFile f(declaration_);
        if (f.open(storage::open_mode::readWrite | storage::open_mode::denyAll)) _exit(1);
        signal(toParent_[1]);
        await(toChild_[0]);
        // Holds the file for another 0.4 seconds after the parent's byte, so the parent's open has
        // something to wait for.
        usleep(400000);
        f.close();
    });
    await(toParent_[0]);
    KeyedFile f(declaration_);
    EXPECT_EQ(f.open(), storage::AccessDenied);
    EXPECT_EQ(f.open(storage::open_mode::readOnly | storage::open_mode::denyNone), storage::AccessDenied);
    // Makes a refused open try again for a while; the two opens above fail at once without it.
    ASSERT_EQ(f.send("Recover=5"), 0);
    signal(toChild_[1]);
    const auto start = Clock::now();
    EXPECT_EQ(f.open(), 0);
    // Half of the child's 0.4 seconds, which leaves room for the child to start its sleep before
    // the parent reads the clock.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(finished(pid), 0);
}

TEST_F(ContentionTest, LockOfAKilledProcessIsGoneAtOnce) {
    const pid_t pid = child([&] {
        KeyedFile f(declaration_);
        if (f.open(storage::open_mode::readWrite | storage::open_mode::denyAll)) _exit(1);
        signal(toParent_[1]);
        pause();
    });
    await(toParent_[0]);
    KeyedFile f(declaration_);
    EXPECT_EQ(f.open(), storage::AccessDenied);
    kill(pid, SIGKILL);
    // Waiting here makes sure the process is really gone, since kill just sends the signal and
    // returns.
    finished(pid);
    EXPECT_EQ(f.open(), 0);
}

TEST_F(ContentionTest, DenyWriteLetsReadersIn) {
    // Three handles in one process: the sharing modes must hold between them as they do between
    // processes. The reader gets in, while a second handle that wants to write is refused.
    KeyedFile writer(declaration_), reader(declaration_), other(declaration_);
    ASSERT_EQ(writer.open(storage::open_mode::readWrite | storage::open_mode::denyWrite), 0);
    EXPECT_EQ(reader.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0);
    EXPECT_EQ(other.open(storage::open_mode::readWrite | storage::open_mode::denyNone), storage::AccessDenied);
}

TEST_F(ContentionTest, TransactionWaitsForAnotherProcessLock) {
    const pid_t pid = child([&] {
        KeyedFile f(declaration_);
        f.open();
        KeyedFile* list[] = {&f};
        if (storage::logout(std::chrono::seconds(2), list)) _exit(1);
        f.clearRecord();
        counter(f).number = 1;
        f.get(0);
        counter(f).value = 42;
        f.put();
        signal(toParent_[1]);
        // Keeps the transaction open for 0.6 seconds after the signal: longer than the parent's
        // first wait of 100 ms, which must fail, and shorter than its second of 5 seconds, which
        // must succeed.
        usleep(600000);
        _exit(storage::commit());
    });
    await(toParent_[0]);
    KeyedFile f(declaration_);
    ASSERT_EQ(f.open(), 0);
    KeyedFile* list[] = {&f};
    EXPECT_EQ(storage::logout(std::chrono::milliseconds(100), list), storage::AccessDenied);
    ASSERT_EQ(storage::logout(std::chrono::seconds(5), list), 0);
    // Reading 42 shows that the lock came after the child's commit and not before it.
    EXPECT_EQ(readValue(f), 42);
    EXPECT_EQ(storage::commit(), 0);
    EXPECT_EQ(finished(pid), 0);
}

TEST_F(ContentionTest, PutUnderWatchSeesAnotherProcessChange) {
    KeyedFile f(declaration_);
    ASSERT_EQ(f.open(), 0);
    // The watch is set before the read, so that put can tell whether the record has changed since.
    // The child writes 7 in between and is waited for, so the put of 8 is refused and 7 stays.
    f.watch();
    readValue(f);
    const pid_t pid = child([&] {
        KeyedFile g(declaration_);
        g.open();
        readValue(g);
        counter(g).value = 7;
        _exit(g.put());
    });
    ASSERT_EQ(finished(pid), 0);
    counter(f).value = 8;
    EXPECT_EQ(f.put(), storage::ChangedByOther);
    EXPECT_EQ(readValue(f), 7);
}

TEST_F(ContentionTest, LogicalThreadWaitingForALockLetsTheHolderRun) {
    bool committed = false, addedAfterCommit = false, deniedWhileHeld = false, openedAfterClose = false;
    int holderSteps = 0;
    rt::start([&] {
        KeyedFile f(declaration_);
        f.open(storage::open_mode::readWrite | storage::open_mode::denyWrite);
        KeyedFile* list[] = {&f};
        storage::logout(std::chrono::seconds(1), list);
        readValue(f);
        counter(f).value = 5;
        f.put();
        // Gives the other thread twenty turns while the transaction is open. Its wait must hand
        // control back each time, or this loop would never reach the commit.
        for (; holderSteps < 20; ++holderSteps) rt::yield();
        committed = storage::commit() == 0;
        rt::yield();
        f.close();
    });
    rt::start([&] {
        KeyedFile g(declaration_);
        deniedWhileHeld = g.open() == storage::AccessDenied;  // the holder denies writing
        g.send("Recover=5");
        // The commit alone does not let this open through: the holder still denies writing until
        // f.close(), one yield later.
        openedAfterClose = g.open() == 0;
        g.clearRecord();
        counter(g).number = 2;
        addedAfterCommit = g.add() == 0 && committed;
    });
    rt::runUntilIdle();
    EXPECT_EQ(holderSteps, 20);
    EXPECT_TRUE(committed);
    EXPECT_TRUE(deniedWhileHeld);
    EXPECT_TRUE(openedAfterClose);
    EXPECT_TRUE(addedAfterCommit);
}

TEST_F(ContentionTest, LogicalThreadAddWaitsForAnotherThreadsTransaction) {
    bool committed = false, addedAfterCommit = false;
    rt::start([&] {
        KeyedFile f(declaration_);
        f.open();
        KeyedFile* list[] = {&f};
        storage::logout(std::chrono::seconds(1), list);
        readValue(f);
        counter(f).value = 5;
        f.put();
        for (int i = 0; i < 10; ++i) rt::yield();
        committed = storage::commit() == 0;
    });
    rt::start([&] {
        KeyedFile g(declaration_);
        g.open();
        g.clearRecord();
        counter(g).number = 2;
        // committed is read after add has returned, so the result is true only if the add finished
        // after the other thread's commit. Neither open asks for denyWrite here, so the add itself
        // has to do the waiting.
        addedAfterCommit = g.add() == 0 && committed;
    });
    rt::runUntilIdle();
    EXPECT_TRUE(committed);
    EXPECT_TRUE(addedAfterCommit);
}

}  // namespace
