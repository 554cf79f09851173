// A read pass keeps the shared lock of each file it reads until it ends or
// the thread waits, and changes nothing of what is read or written.
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/Transaction.h"
#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::KeyedFile;

// Checks from outside which locks a read pass holds. SetUp stores one record, number 1 with value
// 0, and opens a plain SQLite connection beside the KeyedFile under test. A test reads through the
// KeyedFile, then tries a write through that connection: SQLITE_BUSY shows that the pass still
// holds its shared lock, SQLITE_OK that it has let go. A later read shows which write arrived.
class ReadPassTest : public TempFolder {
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
        // Another program's connection to the file: it never waits for a lock.
        ASSERT_EQ(sqlite3_open_v2((folder() / "Count0.tps").c_str(), &other_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // The pass and this connection mostly run on the same thread, so waiting for the lock
        // would only stop the code that has to release it.
        sqlite3_busy_timeout(other_, 0);
    }
    // Runs even if SetUp stopped at a failed ASSERT; other_ is then still null, which
    // sqlite3_close accepts.
    void TearDown() override {
        sqlite3_close(other_);
        TempFolder::TearDown();
    }
    // Runs outside any explicit transaction, so the update commits within this one call or fails
    // as a whole. A refused write leaves the old value in place.
    int otherSets(int value) {
        const std::string sql = "UPDATE records SET \"VALUE\" = " + std::to_string(value);
        return sqlite3_exec(other_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    int otherReads() {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(other_, "SELECT \"VALUE\" FROM records", -1, &s, nullptr);
        const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        // An unfinished SELECT would keep a shared lock of its own and bar the KeyedFile's next
        // commit, so the statement ends before the value is returned.
        sqlite3_finalize(s);
        return value;
    }
    // Clears the buffer first, so a value left from an earlier put cannot pass for one read from
    // the file. A failed read gives -1, a value the tests do not store.
    static int readValue(KeyedFile& f) {
        f.clearRecord();
        counter(f).number = 1;
        return f.get(0) == 0 ? counter(f).value : -1;
    }

    storage::FileDeclaration declaration_;
    sqlite3* other_ = nullptr;
};

TEST_F(ReadPassTest, KeepsAFileLockedToItsEndWhileTheThreadsOwnWritesCommitAtOnce) {
    KeyedFile f(declaration_);
    ASSERT_EQ(f.open(), 0);
    {
        // The inner block sets the pass's lifetime: its destructor at the closing brace lets the
        // lock go, and the write right after the block depends on that.
        storage::ReadPass pass;
        EXPECT_EQ(readValue(f), 0);
        EXPECT_EQ(otherSets(7), SQLITE_BUSY);  // kept out while the pass reads
        counter(f).value = 5;
        EXPECT_EQ(f.put(), 0);
        EXPECT_EQ(otherReads(), 5);  // committed, not held back to the pass's end
        EXPECT_EQ(readValue(f), 5);
        EXPECT_EQ(otherSets(7), SQLITE_BUSY);
    }
    EXPECT_EQ(otherSets(7), SQLITE_OK);
    EXPECT_EQ(readValue(f), 7);
    // Without a pass nothing stays locked between reads.
    EXPECT_EQ(otherSets(8), SQLITE_OK);
    EXPECT_EQ(readValue(f), 8);
}

TEST_F(ReadPassTest, ATransactionCommitsOverAFileThePassHolds) {
    KeyedFile f(declaration_);
    ASSERT_EQ(f.open(), 0);
    {
        storage::ReadPass pass;
        EXPECT_EQ(readValue(f), 0);
        KeyedFile* list[] = {&f};
        ASSERT_EQ(storage::logout(std::chrono::seconds(1), list), 0);
        // The same record is read again inside the transaction, so the put that follows works on a
        // reading made under both the pass and the transaction.
        EXPECT_EQ(readValue(f), 0);
        counter(f).value = 6;
        ASSERT_EQ(f.put(), 0);
        ASSERT_EQ(storage::commit(), 0);
        EXPECT_EQ(otherReads(), 6);
        EXPECT_EQ(otherSets(7), SQLITE_BUSY);  // still held to the pass's end
    }
    EXPECT_EQ(otherSets(7), SQLITE_OK);
    EXPECT_EQ(readValue(f), 7);
}

TEST_F(ReadPassTest, KeepsAFileLockedFromItsOpening) {
    KeyedFile f(declaration_);
    {
        storage::ReadPass pass;
        ASSERT_EQ(f.open(), 0);  // its checks read the file once, under the lock the reads keep
        // No record has been read yet, so the lock that refuses this write can only come from the
        // opening.
        EXPECT_EQ(otherSets(7), SQLITE_BUSY);
        EXPECT_EQ(readValue(f), 0);
    }
    EXPECT_EQ(otherSets(7), SQLITE_OK);
    EXPECT_EQ(readValue(f), 7);
}

TEST_F(ReadPassTest, KeepsItsLocksWhileTheThreadStreamsIntoAnotherFileOfTheFolder) {
    KeyedFile f(declaration_);
    ASSERT_EQ(f.open(), 0);
    const storage::FileDeclaration workDeclaration = counterFile(1);
    KeyedFile work(workDeclaration);
    ASSERT_EQ(work.create(), 0);
    ASSERT_EQ(work.open(), 0);
    {
        storage::ReadPass pass;
        EXPECT_EQ(readValue(f), 0);
        ASSERT_EQ(work.stream(), 0);
        // Each round reads the first file, adds to the second and then tries the lock, so a lock
        // dropped by a streamed write would show at once. The keys 1 to 3 differ, hence the three
        // records counted after the flush.
        for (std::uint32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(readValue(f), 0);
            work.clearRecord();
            counter(work).number = n;
            ASSERT_EQ(work.add(), 0);
            EXPECT_EQ(otherSets(7), SQLITE_BUSY);  // still kept between the stream's writes
        }
        ASSERT_EQ(work.flush(), 0);
        EXPECT_EQ(work.records(), 3);
        EXPECT_EQ(otherSets(7), SQLITE_BUSY);
    }
    EXPECT_EQ(otherSets(7), SQLITE_OK);
    EXPECT_EQ(readValue(f), 7);
}

TEST_F(ReadPassTest, LetsItsLocksGoWheneverTheThreadLetsOthersRun) {
    // The values start at -1, so a step that did not run fails its check below. Both threads write
    // them by reference, and they are compared once runUntilIdle has returned.
    int before = -1, after = -1, afterWait = -1, setWhileYielding = -1, setWhileWaiting = -1;
    const rt::ThreadId reader = rt::start([&] {
        KeyedFile f(declaration_);
        f.open();
        // The pass lives to the end of the reader's function, so the writes that get through in
        // between show locks released by the yield and the wait, not by the pass ending.
        storage::ReadPass pass;
        before = readValue(f);
        rt::yield();
        after = readValue(f);  // sees what was written meanwhile
        rt::waitForEvent();
        afterWait = readValue(f);
    });
    // The two threads take turns: the reader reads 0 and yields, this one writes 3 and yields, the
    // reader reads 3 and waits, this one writes 4 and posts, and the reader wakes and reads 4.
    // Without the post, afterWait would stay -1.
    rt::start([&] {
        setWhileYielding = otherSets(3);
        rt::yield();
        setWhileWaiting = otherSets(4);
        rt::post(reader, {});
    });
    rt::runUntilIdle();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(setWhileYielding, SQLITE_OK);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(setWhileWaiting, SQLITE_OK);
    EXPECT_EQ(afterWait, 4);
}

}  // namespace
