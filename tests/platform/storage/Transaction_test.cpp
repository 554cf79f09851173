#include "platform/storage/Transaction.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/Journal.h"
#include "platform/storage/JournalWrite.h"

#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::KeyedFile;

constexpr int fileCount = 10;

class TransactionTest : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        for (int i = 0; i < fileCount; ++i) {
            declarations_[i] = counterFile(i);
            KeyedFile f(declarations_[i]);
            ASSERT_EQ(f.create(), 0);
            ASSERT_EQ(f.open(), 0);
            f.clearRecord();
            counter(f).number = 1;
            ASSERT_EQ(f.add(), 0);
        }
    }
    void openAll() {
        files_.clear();
        for (int i = 0; i < fileCount; ++i) {
            files_.push_back(std::make_unique<KeyedFile>(declarations_[i]));
            ASSERT_EQ(files_.back()->open(), 0);
        }
    }
    std::vector<KeyedFile*> list() {
        std::vector<KeyedFile*> out;
        for (auto& f : files_) out.push_back(f.get());
        return out;
    }
    // One transaction's work: counter 1 becomes `value` and a record `value + 1` is added, in every file.
    // Every other file rewrites the counter by one statement over its key's range (as a code carried
    // into a file is), the rest by reading and putting it.
    int change(std::int32_t value) {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            KeyedFile& f = *files_[i];
            f.clearRecord();
            counter(f).number = 1;
            if (i % 2 == 1) {
                Counter values = counter(f);
                values.value = value;
                long changed = 0;
                if (int rc = f.assign(0, f.record(), 1, nullptr, {1},
                                      reinterpret_cast<const unsigned char*>(&values), changed))
                    return rc;
                if (changed != 1) return -1;
            } else {
                if (int rc = f.get(0)) return rc;
                counter(f).value = value;
                if (int rc = f.put()) return rc;
            }
            counter(f).number = static_cast<std::uint32_t>(value) + 1;
            if (int rc = f.add()) return rc;
        }
        return 0;
    }
    // Every file's counter value and record count; all must agree.
    std::pair<std::int32_t, long> agreedState() {
        openAll();
        std::int32_t value = -1;
        long records = -1;
        for (int i = 0; i < fileCount; ++i) {
            KeyedFile& f = *files_[i];
            f.clearRecord();
            counter(f).number = 1;
            EXPECT_EQ(f.get(0), 0);
            if (i == 0) {
                value = counter(f).value;
                records = f.records();
            }
            EXPECT_EQ(counter(f).value, value) << "file " << i;
            EXPECT_EQ(f.records(), records) << "file " << i;
        }
        files_.clear();
        return {value, records};
    }

    std::array<storage::FileDeclaration, fileCount> declarations_;
    std::vector<std::unique_ptr<KeyedFile>> files_;
};

TEST_F(TransactionTest, CommitChangesEveryFileAndRollbackNone) {
    openAll();
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), list()), 0);
    ASSERT_EQ(change(5), 0);
    EXPECT_EQ(storage::rollback(), 0);
    EXPECT_EQ(agreedState(), std::make_pair(0, 1L));

    openAll();
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), list()), 0);
    ASSERT_EQ(change(7), 0);
    EXPECT_EQ(storage::commit(), 0);
    EXPECT_EQ(agreedState(), std::make_pair(7, 2L));
    // No journal left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_NE(entry.path().extension(), ".tpj");
}

// A put writes the fields changed since the record was read; once that
// reading may no longer be what is stored (a rollback since), the same
// buffer put again is written whole, never taken for unchanged.
TEST_F(TransactionTest, APutAfterARollbackWritesTheRecordAgain) {
    openAll();
    KeyedFile& f = *files_[0];
    f.clearRecord();
    counter(f).number = 1;
    ASSERT_EQ(f.get(0), 0);
    counter(f).value = 9;
    KeyedFile* one[] = {&f};
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), one), 0);
    ASSERT_EQ(f.put(), 0);
    ASSERT_EQ(storage::rollback(), 0);
    ASSERT_EQ(f.put(), 0);  // OK pressed again on the same form
    KeyedFile check(declarations_[0]);
    ASSERT_EQ(check.open(), 0);
    check.clearRecord();
    counter(check).number = 1;
    ASSERT_EQ(check.get(0), 0);
    EXPECT_EQ(counter(check).value, 9);
}

// OK pressed again after a save that failed: the record's version went back
// with the rollback, so the second save is the user's own and goes through;
// a change another open made meanwhile is still told apart.
TEST_F(TransactionTest, ASaveRetriedAfterItFailedIsNotTakenForAnotherStationsChange) {
    enum class Failure { RolledBack, SecondDatabaseRefusesItsCommit };
    for (const Failure failure : {Failure::RolledBack, Failure::SecondDatabaseRefusesItsCommit}) {
        SCOPED_TRACE(static_cast<int>(failure));
        openAll();
        KeyedFile& first = *files_[0];
        KeyedFile& second = *files_[1];
        KeyedFile* both[] = {&first, &second};
        auto readWatched = [](KeyedFile& f) {
            f.clearRecord();
            counter(f).number = 1;
            f.watch();
            return f.get(0);
        };
        auto onDisk = [&](int i) {
            KeyedFile f(declarations_[i]);
            f.open();
            f.clearRecord();
            counter(f).number = 1;
            f.get(0);
            return counter(f).value;
        };
        auto save = [&](std::int32_t value) {
            if (int rc = storage::logout(std::chrono::seconds(1), both)) return rc;
            for (KeyedFile* f : both) {
                counter(*f).value = value;
                if (int rc = f->put()) {
                    storage::rollback();
                    return rc;
                }
            }
            return storage::commit();
        };
        ASSERT_EQ(readWatched(first), 0);
        ASSERT_EQ(readWatched(second), 0);
        if (failure == Failure::RolledBack) {
            ASSERT_EQ(storage::logout(std::chrono::seconds(1), both), 0);
            for (KeyedFile* f : both) ASSERT_EQ(f->put(), 0);
            ASSERT_EQ(storage::rollback(), 0);
        } else {
            // A reader of its own keeps the second database from committing.
            sqlite3* holder = nullptr;
            storage::testing::setCommitHook([&](int step) {
                if (step != 10) return;
                sqlite3_open((folder() / "Count1.tps").c_str(), &holder);
                sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM records;", nullptr, nullptr, nullptr);
                second.connection()->setLockWait(std::chrono::milliseconds(200));
            });
            EXPECT_EQ(save(4), storage::AccessDenied);
            storage::testing::setCommitHook(nullptr);
            ASSERT_NE(holder, nullptr);
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        EXPECT_EQ(onDisk(0), 0);
        EXPECT_EQ(onDisk(1), 0);
        ASSERT_EQ(save(5), 0);  // was: another station's change
        EXPECT_EQ(onDisk(0), 5);
        EXPECT_EQ(onDisk(1), 5);

        // Another open changes the record after this one read it: refused.
        ASSERT_EQ(readWatched(first), 0);
        {
            KeyedFile other(declarations_[0]);
            ASSERT_EQ(other.open(), 0);
            ASSERT_EQ(readWatched(other), 0);
            counter(other).value = 8;
            ASSERT_EQ(other.put(), 0);
        }
        KeyedFile* one[] = {&first};
        ASSERT_EQ(storage::logout(std::chrono::seconds(1), one), 0);
        counter(first).value = 6;
        EXPECT_EQ(first.put(), storage::ChangedByOther);
        storage::rollback();
        files_.clear();
        TearDown();
        SetUp();
    }
}

TEST_F(TransactionTest, NestedStartJoinsAndStrayCommitsAreHarmless) {
    EXPECT_EQ(storage::commit(), 0);
    EXPECT_EQ(storage::rollback(), 0);
    openAll();
    auto all = list();
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), std::span(all).first(5)), 0);
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), std::span(all).subspan(5)), 0);
    ASSERT_EQ(change(3), 0);
    EXPECT_EQ(storage::commit(), 0);  // inner: counts down only
    EXPECT_TRUE(storage::transactionActive());
    EXPECT_EQ(storage::commit(), 0);
    EXPECT_FALSE(storage::transactionActive());
    EXPECT_EQ(agreedState(), std::make_pair(3, 2L));

    KeyedFile closed(declarations_[0]);
    KeyedFile* one[] = {&closed};
    EXPECT_EQ(storage::logout(std::chrono::seconds(1), one), storage::FileNotOpen);
}

TEST_F(TransactionTest, StreamWritesBeforeATransactionAreNotItsToUndo) {
    openAll();
    KeyedFile& first = *files_[0];
    ASSERT_EQ(first.stream(), 0);
    first.clearRecord();
    counter(first).number = 50;
    ASSERT_EQ(first.add(), 0);
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), list()), 0);
    ASSERT_EQ(change(9), 0);
    ASSERT_EQ(storage::rollback(), 0);
    counter(first).number = 51;
    ASSERT_EQ(first.add(), 0);  // the stream goes on after the transaction
    ASSERT_EQ(first.flush(), 0);
    KeyedFile other(declarations_[0]);
    ASSERT_EQ(other.open(), 0);
    EXPECT_EQ(other.records(), 3);  // counter 1, 50, 51; nothing of the rolled-back change
    other.clearRecord();
    counter(other).number = 1;
    ASSERT_EQ(other.get(0), 0);
    EXPECT_EQ(counter(other).value, 0);
}

// A child process runs transactions over ten files and is killed at a chosen
// step of a chosen commit; the next opener must find every file with all of
// that transaction or none of it.
TEST_F(TransactionTest, KilledCommitIsAllOrNothingAfterRecovery) {
    const int steps[] = {1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 90, 91};
    int killPoints = 0;
    auto state = agreedState();
    for (int round = 0; round < 6; ++round) {
        for (int step : steps) {
            const int dieInCommit = 1 + (round % 2);
            const auto [before, recordsBefore] = state;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int commits = 0;
                storage::testing::setCommitHook([&](int s) {
                    if (commits == dieInCommit - 1 && s == step) ::kill(::getpid(), SIGKILL);
                });
                openAll();
                for (int t = 1; t <= 2; ++t) {
                    if (storage::logout(std::chrono::seconds(5), list()) || change(before + t)) _exit(2);
                    if (storage::commit()) _exit(3);
                    ++commits;
                }
                _exit(1);  // never killed: the step was not reached
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "step " << step << " exit " << WEXITSTATUS(status);
            ++killPoints;
            state = agreedState();
            const auto [after, recordsAfter] = state;
            const bool whole = step == 91;  // the journal was gone: the commit had finished
            EXPECT_EQ(after, before + dieInCommit - (whole ? 0 : 1)) << "step " << step;
            EXPECT_EQ(recordsAfter, recordsBefore + dieInCommit - (whole ? 0 : 1)) << "step " << step;
        }
    }
    // Kills at random moments, inside SQLite's own commits too.
    std::mt19937 random(42);
    for (int k = 0; k < 20; ++k) {
        const auto [before, recordsBefore] = state;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            openAll();
            for (int t = 1;; ++t) {
                if (storage::logout(std::chrono::seconds(5), list()) || change(before + t)) _exit(2);
                if (storage::commit()) _exit(3);
            }
        }
        usleep(10000 + random() % 40000);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++killPoints;
        state = agreedState();
        const auto [after, recordsAfter] = state;
        EXPECT_GE(after, before);
        EXPECT_EQ(recordsAfter - recordsBefore, after - before);
    }
    // A journal whose writer died before any database committed is cleared
    // away by the next writer.
    openAll();
    ASSERT_EQ(storage::logout(std::chrono::seconds(5), list()), 0);
    ASSERT_EQ(storage::commit(), 0);
    files_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_NE(entry.path().extension(), ".tpj");
    std::printf("[ kill test ] %d kill points over %d files, every file all-or-nothing after recovery\n",
                killPoints, fileCount);
    EXPECT_GE(killPoints, 100);
}

// The commit writes its journal straight from the undos: the file holds
// byte for byte what the journal's encoding gives (which recovery decodes),
// also for more pieces than one write takes and for undos of megabytes.
TEST_F(TransactionTest, TheJournalIsWrittenAsItIsEncoded) {
    std::vector<storage::JournalEntry> entries;
    for (int i = 0; i < 1500; ++i)
        entries.push_back({"File" + std::to_string(i) + ".tps", std::string(static_cast<std::size_t>(i % 7), 'u')});
    entries.push_back({"Large.tps", std::string(3u << 20, '\x5a')});
    entries.push_back({"Empty.tps", ""});
    const std::string id(50, 'a');
    const std::filesystem::path path = folder() / "journal";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(storage::writeJournal(fd, id, entries), 0);
    ::close(fd);
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(written == storage::encodeJournal(id, entries));
    std::string decodedId;
    std::vector<storage::JournalEntry> decoded;
    ASSERT_TRUE(storage::decodeJournal(written, decodedId, decoded));
    EXPECT_EQ(decodedId, id);
    ASSERT_EQ(decoded.size(), entries.size());
    EXPECT_EQ(decoded[1500].undo.size(), 3u << 20);
}

}  // namespace
