// Multi-file transactions under concurrent writers and readers, and recovery
// that trusts nothing it reads: crafted and damaged journals and databases,
// unreadable files, a full descriptor table, foreign lock files, schema
// tampering, damage found by the integrity check, and the files' modes.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <random>

#include "platform/runtime/Crc32.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/Integrity.h"
#include "platform/storage/Journal.h"
#include "platform/storage/Transaction.h"
#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::KeyedFile;

constexpr int fileCount = 6;

class HardeningTest : public TempFolder {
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
        storage::setProblemReporter([this](const std::string& problem) { problems_.push_back(problem); });
    }
    void TearDown() override {
        storage::setProblemReporter(nullptr);
        storage::testing::setCommitHook(nullptr);
        TempFolder::TearDown();
    }
    struct Files {
        std::vector<std::unique_ptr<KeyedFile>> owned;
        std::vector<KeyedFile*> list;
    };
    Files openAll(const std::array<storage::FileDeclaration, fileCount>& declarations) {
        Files files;
        for (const auto& d : declarations) {
            files.owned.push_back(std::make_unique<KeyedFile>(d));
            files.owned.back()->open();
            files.list.push_back(files.owned.back().get());
        }
        return files;
    }
    Files openAll() { return openAll(declarations_); }
    // One transaction: every file's counter goes up by one and a record
    // `number` is added to each. Returns the driver's error.
    static int increment(Files& files, std::uint32_t number,
                         std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        if (int rc = storage::logout(wait, files.list)) return rc;
        for (KeyedFile* f : files.list) {
            f->clearRecord();
            counter(*f).number = 1;
            int rc = f->get(0);
            if (!rc) {
                ++counter(*f).value;
                rc = f->put();
            }
            if (!rc) {
                counter(*f).number = number;
                rc = f->add();
            }
            if (rc) {
                storage::rollback();
                return rc;
            }
        }
        return storage::commit();
    }
    // Each file's counter value (-1 when it cannot be read) and record count.
    static std::vector<std::pair<int, long>> states(Files& files) {
        std::vector<std::pair<int, long>> out;
        for (KeyedFile* f : files.list) {
            f->clearRecord();
            counter(*f).number = 1;
            const int value = f->get(0) == 0 ? counter(*f).value : -1;
            out.emplace_back(value, f->records());
        }
        return out;
    }
    // Every file agrees; returns the common counter value.
    int agreed() {
        Files files = openAll();
        const auto s = states(files);
        for (const auto& one : s) {
            EXPECT_EQ(one.first, s.front().first);
            EXPECT_EQ(one.second, s.front().first + 1);  // a record added with every increment
        }
        return s.front().first;
    }
    static int exitCode(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::vector<std::filesystem::path> journals() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder()))
            if (e.path().extension() == ".tpj") out.push_back(e.path());
        return out;
    }
    // Leaves a transaction committed in the first file only: its writer is
    // killed right after that commit.
    void halfCommit() {
        const pid_t child = fork();
        if (child == 0) {
            storage::testing::setCommitHook([](int step) {
                if (step == 10) ::kill(::getpid(), SIGKILL);
            });
            Files files = openAll();
            increment(files, 100);
            _exit(1);
        }
        ASSERT_EQ(exitCode(child), 128 + SIGKILL);
        ASSERT_EQ(journals().size(), 1u);
    }
    static void rawSql(const std::filesystem::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Runs `body` in a child process as "nobody", a user other than the
    // files' owner, and returns its result. Only root can switch users (and
    // file modes do not stop root), so the callers skip when not root.
    int asAnotherUser(const std::function<int()>& body) {
        ::chmod(folder().c_str(), 0777);
        const pid_t child = fork();
        if (child == 0) {
            alarm(20);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
            _exit(body());
        }
        const int rc = exitCode(child);
        ::chmod(folder().c_str(), 0700);
        return rc;
    }

    // The first file with 2,000 records (numbered from 1000, clear of what
    // increment adds), so that it spans many pages.
    void fillFirstFile() {
        KeyedFile f(declarations_[0]);
        ASSERT_EQ(f.open(), 0);
        f.stream();
        for (std::uint32_t n = 1000; n < 3000; ++n) {
            f.clearRecord();
            counter(f).number = n;
            counter(f).value = static_cast<std::int32_t>(n);
            ASSERT_EQ(f.add(), 0);
        }
        f.flush();
    }
    static int pragma(const std::filesystem::path& file, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }
    static int pageSize(const std::filesystem::path& file) { return pragma(file, "PRAGMA page_size"); }
    static int firstIndexRoot(const std::filesystem::path& file) {
        return pragma(file, "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL");
    }

    std::array<storage::FileDeclaration, fileCount> declarations_;
    std::vector<std::string> problems_;
};

// Two processes and a reader at once: no update is lost, nothing is half
// committed, and the reader never sees a later file older than an earlier
// one in commit order (which only half a transaction could show).
TEST_F(HardeningTest, TwoWritingProcessesAndAReader) {
    constexpr int rounds = 15;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            Files files = openAll();
            for (int r = 0; r < rounds; ++r)
                if (increment(files, static_cast<std::uint32_t>(1000 * (w + 1) + r))) _exit(2);
            _exit(0);
        }
    }
    const pid_t reader = fork();
    if (reader == 0) {
        Files files = openAll();
        for (int r = 0; r < 200; ++r) {
            const auto s = states(files);
            for (std::size_t i = 1; i < s.size(); ++i)
                if (s[i].first < s[i - 1].first || s[i].first < 0) _exit(3);
        }
        _exit(0);
    }
    EXPECT_EQ(exitCode(writers[0]), 0);
    EXPECT_EQ(exitCode(writers[1]), 0);
    EXPECT_EQ(exitCode(reader), 0);
    EXPECT_EQ(agreed(), 2 * rounds);
    EXPECT_TRUE(journals().empty());
}

// Two logical threads of one process: the one that waits yields to the
// holder, and both transactions land whole.
TEST_F(HardeningTest, TwoLogicalThreadsWritingTheSameFiles) {
    int done[2] = {-1, -1};
    for (int w = 0; w < 2; ++w)
        rt::start([&, w] {
            Files files = openAll();
            for (int r = 0; r < 5; ++r) {
                if (storage::logout(std::chrono::seconds(10), files.list)) {
                    done[w] = 1;
                    return;
                }
                for (KeyedFile* f : files.list) {
                    f->clearRecord();
                    counter(*f).number = 1;
                    f->get(0);
                    ++counter(*f).value;
                    f->put();
                    rt::yield();  // the other one runs in the middle of the transaction
                    counter(*f).number = static_cast<std::uint32_t>(1000 * (w + 1) + r);
                    f->add();
                }
                if (storage::commit()) {
                    done[w] = 2;
                    return;
                }
            }
            done[w] = 0;
        });
    rt::runUntilIdle();
    EXPECT_EQ(done[0], 0);
    EXPECT_EQ(done[1], 0);
    EXPECT_EQ(agreed(), 10);
}

// A writer held between two database commits keeps every other writer and
// reader out; killed there, its transaction is undone and the waiting
// writer's lands whole.
TEST_F(HardeningTest, WriterHeldBetweenCommitsThenKilled) {
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    KeyedFile reader(declarations_[0]);
    ASSERT_EQ(reader.open(), 0);
    const pid_t held = fork();
    if (held == 0) {
        storage::testing::setCommitHook([&](int step) {
            if (step == 11) {
                [[maybe_unused]] auto n = write(toParent[1], "x", 1);
                pause();
            }
        });
        Files files = openAll();
        increment(files, 100);
        _exit(1);
    }
    struct KillAtEnd {
        pid_t pid;
        ~KillAtEnd() { ::kill(pid, SIGKILL); }
    } killAtEnd{held};
    char c;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    // A reader waits for the held commit and gives up with error 5.
    reader.clearRecord();
    counter(reader).number = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.get(0), storage::AccessDenied);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    const pid_t second = fork();
    if (second == 0) {
        Files files = openAll();
        for (KeyedFile* f : files.list)
            if (!f->isOpen()) _exit(100 + f->error());
        _exit(increment(files, 200));
    }
    usleep(300000);
    ::kill(held, SIGKILL);
    EXPECT_EQ(exitCode(held), 128 + SIGKILL);
    EXPECT_EQ(exitCode(second), 0);
    EXPECT_EQ(agreed(), 1);  // the killed one undone, the second one whole
    Files files = openAll();
    for (KeyedFile* f : files.list) {
        f->clearRecord();
        counter(*f).number = 200;
        EXPECT_EQ(f->get(0), 0);
        counter(*f).number = 100;
        EXPECT_EQ(f->get(0), storage::RecordNotFound);
    }
    close(toParent[0]);
    close(toParent[1]);
}

// A later database's commit fails after earlier ones committed (another
// program holds it beyond the wait) while a second process waits to write and
// a third reads: every database is taken back before either gets in, the
// failure is the commit's answer, and nothing acknowledged is lost.
TEST_F(HardeningTest, LaterDatabaseFailingToCommitUndoesTheEarlierOnes) {
    for (const int failing : {1, fileCount - 1}) {
        SCOPED_TRACE(failing);
        TearDown();
        SetUp();
        Files files = openAll();
        ASSERT_EQ(increment(files, 50), 0);  // acknowledged before
        int go[2], ready[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(ready), 0);
        // Each child opens its files before the transaction starts, says so,
        // and waits for the commit to be held.
        auto waitForGo = [&] {
            char c;
            if (write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1) _exit(9);
        };
        const pid_t writer = fork();
        if (writer == 0) {
            Files mine = openAll();
            for (KeyedFile* f : mine.list)
                if (!f->isOpen()) _exit(100 + f->error());
            waitForGo();
            _exit(increment(mine, 80));
        }
        const pid_t reader = fork();
        if (reader == 0) {
            Files mine = openAll();
            waitForGo();
            for (int r = 0; r < 100; ++r) {
                const auto s = states(mine);
                for (std::size_t i = 1; i < s.size(); ++i)
                    if (s[i].first < s[i - 1].first || s[i].first < 0) _exit(3);
            }
            _exit(0);
        }
        for (int child = 0; child < 2; ++child) {
            char c;
            ASSERT_EQ(read(ready[0], &c, 1), 1);
        }
        sqlite3* holder = nullptr;
        storage::testing::setCommitHook([&](int step) {
            if (step != 10 + failing - 1) return;
            [[maybe_unused]] auto n = write(go[1], "xx", 2);
            // A reader of its own keeps the next database from committing.
            sqlite3_open((folder() / (numbered("Count", failing) + ".tps")).c_str(), &holder);
            sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM records;", nullptr, nullptr, nullptr);
            files.list[failing]->connection()->setLockWait(std::chrono::milliseconds(300));
        });
        EXPECT_EQ(increment(files, 60), storage::AccessDenied);
        storage::testing::setCommitHook(nullptr);
        ASSERT_NE(holder, nullptr);
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        EXPECT_EQ(exitCode(writer), 0);
        EXPECT_EQ(exitCode(reader), 0);
        for (int fd : {go[0], go[1], ready[0], ready[1]}) close(fd);
        EXPECT_TRUE(journals().empty());
        std::string said;
        for (const auto& p : problems_) said += p + " | ";
        EXPECT_TRUE(problems_.empty()) << said;
        EXPECT_EQ(agreed(), 2);
        for (KeyedFile* f : files.list)
            for (const auto& [number, expected] :
                 {std::pair{50u, 0}, std::pair{80u, 0}, std::pair{60u, int{storage::RecordNotFound}}}) {
                f->clearRecord();
                counter(*f).number = number;
                EXPECT_EQ(f->get(0), expected) << number;
            }
    }
}

// Kills of writers at random moments while a second writer runs, and kills
// of the recoverers themselves.
TEST_F(HardeningTest, KillsOfWritersAndRecoverersWithASecondWriter) {
    std::mt19937 random(7);
    int before = agreed();
    for (int k = 0; k < 12; ++k) {
        pid_t children[2];
        for (int w = 0; w < 2; ++w) {
            children[w] = fork();
            if (children[w] == 0) {
                Files files = openAll();
                for (std::uint32_t r = 0;; ++r)
                    if (const int rc = increment(files, 10000 * (k + 1) + 1000 * (w + 1) + r);
                        rc && rc != storage::AccessDenied)
                        _exit(2);
            }
        }
        usleep(20000 + random() % 60000);
        ::kill(children[0], SIGKILL);
        usleep(random() % 30000);
        ::kill(children[1], SIGKILL);
        EXPECT_EQ(exitCode(children[0]), 128 + SIGKILL);
        EXPECT_EQ(exitCode(children[1]), 128 + SIGKILL);
        if (k % 3 == 0) {
            // The first opener is killed too, early in its recovery.
            const pid_t recoverer = fork();
            if (recoverer == 0) {
                agreed();
                _exit(0);
            }
            usleep(random() % 5000);
            ::kill(recoverer, SIGKILL);
            exitCode(recoverer);
        }
        const int after = agreed();
        EXPECT_GE(after, before);
        before = after;
    }
    // A journal whose writer died before any database committed is cleared
    // away by the next writer.
    Files files = openAll();
    ASSERT_EQ(storage::logout(std::chrono::seconds(5), files.list), 0);
    ASSERT_EQ(storage::commit(), 0);
    std::string left;
    for (const auto& journal : journals()) left += journal.filename().string() + " ";
    for (const auto& problem : problems_) left += "| " + problem;
    EXPECT_TRUE(journals().empty()) << left;
}

// A database whose transaction row names a file outside its folder (the
// format an older version wrote) or any journal path: an open deletes nothing.
TEST_F(HardeningTest, CraftedDatabaseNamesAFileOutsideItsFolder) {
    const std::filesystem::path victim =
        folder().parent_path() / (folder().filename().string() + "-victim.tpj");
    std::ofstream(victim) << "precious";
    const std::filesystem::path local = folder() / "notes.tpj";
    std::ofstream(local) << "my notes";
    rawSql(folder() / "Count0.tps",
           ("INSERT OR REPLACE INTO kovantra_txn VALUES (1, '1-0123456789abcdef', '" + victim.string() + "')")
               .c_str());
    rawSql(folder() / "Count1.tps",
           "INSERT OR REPLACE INTO kovantra_txn VALUES (1, "
           "'0123456789abcdef-0000000000000001-0123456789abcdef', "
           "'../notes.tpj')");
    KeyedFile a(declarations_[0]), b(declarations_[1]);
    EXPECT_EQ(a.open(), 0);
    b.open();  // a transaction of another folder: opens or refuses, never deletes
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_TRUE(std::filesystem::exists(local));
    std::filesystem::remove(victim);
}

// Damaged, cut, deleted and oversized journals, and a row changed since by
// someone else, leave the half transaction in place and the file refusing to
// open with error 48, never a crash, a silent half commit or an overwritten
// change; a folder copied or renamed after the crash recovers on its own.
TEST_F(HardeningTest, DamagedJournalsAndMovedFolders) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"flipped byte",
         [](const std::filesystem::path& j) {
             std::fstream f(j, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             f.put('\x5A');
         }},
        {"cut tail",
         [](const std::filesystem::path& j) {
             std::filesystem::resize_file(j, std::filesystem::file_size(j) - 9);
         }},
        {"deleted", [](const std::filesystem::path& j) { std::filesystem::remove(j); }},
        // Not the journal: a row the transaction wrote, changed since by a
        // plain SQLite tool. The undo must not overwrite it.
        {"row changed since",
         [this](const std::filesystem::path&) {
             rawSql(folder() / "Count0.tps",
                    "UPDATE records SET \"VALUE\" = 99, ver = ver + 1 WHERE \"NUMBER\" = 1");
         }},
        {"huge length",
         [](const std::filesystem::path& j) {
             std::ifstream in(j, std::ios::binary);
             std::string data((std::istreambuf_iterator<char>(in)), {});
             std::string id;
             std::vector<storage::JournalEntry> entries;
             ASSERT_TRUE(storage::decodeJournal(data, id, entries));
             // A well-formed journal whose first undo claims nearly 2^64 bytes.
             std::string forged = storage::encodeJournal(id, entries);
             const std::size_t at = 4 + 4 + id.size() + 4 + 4 + entries[0].database.size();
             const std::uint64_t huge = ~std::uint64_t{0} - 3;
             std::memcpy(forged.data() + at, &huge, 8);
             forged.resize(forged.size() - 4);
             const std::uint32_t crc = rt::crc32(forged);
             forged.append(reinterpret_cast<const char*>(&crc), 4);
             std::ofstream(j, std::ios::binary | std::ios::trunc) << forged;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        halfCommit();
        c.damage(journals().empty() ? folder() / "none" : journals().front());
        problems_.clear();
        KeyedFile first(declarations_[0]);
        EXPECT_EQ(first.open(), storage::TransactionLogError);
        EXPECT_FALSE(problems_.empty());
        // The half transaction stays as it is: nothing undone, nothing deleted.
        sqlite3* db = nullptr;
        sqlite3_open((folder() / "Count0.tps").c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(s, 0), 2);
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "SELECT \"VALUE\" FROM records WHERE \"NUMBER\" = 1", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(s, 0), std::string(c.name) == "row changed since" ? 99 : 1);
        sqlite3_finalize(s);
        sqlite3_close(db);
        if (std::string(c.name) != "deleted") {
            EXPECT_EQ(journals().size(), 1u);
        }
    }

    // Copied after the crash: the copy recovers its own files, the original
    // folder is left as it was.
    TearDown();
    SetUp();
    halfCommit();
    const std::filesystem::path copy = folder().string() + "-copy";
    std::filesystem::copy(folder(), copy, std::filesystem::copy_options::recursive);
    {
        std::array<storage::FileDeclaration, fileCount> copied = declarations_;
        std::vector<std::string> names;
        names.reserve(fileCount);
        for (int i = 0; i < fileCount; ++i) names.push_back((copy / numbered("Count", i)).string());
        for (int i = 0; i < fileCount; ++i) copied[i].physicalName = names[i];
        Files files = openAll(copied);
        for (const auto& s : states(files)) EXPECT_EQ(s, (std::pair<int, long>{0, 1}));
    }
    EXPECT_EQ(journals().size(), 1u);  // the original still holds its own
    // Renamed after the crash: it recovers under its new name.
    const std::filesystem::path renamed = folder().string() + "-renamed";
    std::filesystem::rename(folder(), renamed);
    {
        std::array<storage::FileDeclaration, fileCount> moved = declarations_;
        std::vector<std::string> names;
        names.reserve(fileCount);
        for (int i = 0; i < fileCount; ++i) names.push_back((renamed / numbered("Count", i)).string());
        for (int i = 0; i < fileCount; ++i) moved[i].physicalName = names[i];
        Files files = openAll(moved);
        for (const auto& s : states(files)) EXPECT_EQ(s, (std::pair<int, long>{0, 1}));
    }
    std::filesystem::rename(renamed, folder());
    std::filesystem::remove_all(copy);
}

// A file the user cannot read, and an open with the descriptor table full:
// an error, no hang, and create refuses to replace the file.
TEST_F(HardeningTest, UnreadableFileAndFullDescriptorTable) {
    const std::filesystem::path file = folder() / "Count0.tps";
    const auto size = std::filesystem::file_size(file);
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);  // a hang fails the test instead of holding it up
        // Open descriptors up to one below the limit.
        rlimit limit{64, 64};
        setrlimit(RLIMIT_NOFILE, &limit);
        std::vector<int> held;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
        ::close(held.back());
        KeyedFile f(declarations_[0]);
        const int opened = f.open();
        if (opened == 0 || opened == storage::FileNotFound) _exit(2);
        if (f.create() == 0) _exit(3);
        _exit(0);
    }
    EXPECT_EQ(exitCode(child), 0);
    EXPECT_EQ(std::filesystem::file_size(file), size);
    if (geteuid() != 0) GTEST_SKIP() << "switching to a second user needs root";
    // Another user's file, not readable by this one.
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(asAnotherUser([&] {
                  KeyedFile f(declarations_[0]);
                  if (f.open() != storage::AccessDenied) return 2;
                  if (f.create() != storage::AccessDenied) return 3;
                  return 0;
              }),
              0);
    EXPECT_EQ(std::filesystem::file_size(file), size);
    KeyedFile f(declarations_[0]);
    EXPECT_EQ(f.open(), 0);
    EXPECT_EQ(f.records(), 1);
}

// A lock file this user cannot write (another user's) refuses the open; only
// a data file that cannot be written opens without a lock.
TEST_F(HardeningTest, LockFileThatCannotBeWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "switching to a second user needs root";
    const std::filesystem::path file = folder() / "Count0.tps";
    {
        KeyedFile f(declarations_[0]);
        ASSERT_EQ(f.open(), 0);  // makes the lock files
    }
    ::chmod((file.string() + "-lock").c_str(), 0644);
    ::chmod(file.c_str(), 0666);
    EXPECT_EQ(asAnotherUser([&] {
                  KeyedFile f(declarations_[0]);
                  return f.open() == storage::AccessDenied ? 0 : 2;
              }),
              0);
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(asAnotherUser([&] {
                  KeyedFile f(declarations_[0]);
                  if (f.open(storage::open_mode::readOnly | storage::open_mode::denyNone) != 0) return 2;
                  return f.records() == 1 ? 0 : 3;
              }),
              0);
}

// A full disk says so (error 94, "The disk is full"), for a single write and
// for a transaction, and leaves every file whole; a create in a folder the
// user cannot write is access denied, never "file not found". The full disk
// is a small file system of its own, mounted in a child's mount namespace.
TEST_F(HardeningTest, FullDiskAndReadOnlyFolderSayWhatHappened) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system and switching users need root";
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        const std::filesystem::path small = folder() / "small";
        std::filesystem::create_directory(small);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", small.c_str(), "tmpfs", 0, "size=192k") != 0)
            _exit(77);
        std::array<storage::FileDeclaration, fileCount> onSmall = declarations_;
        std::vector<std::string> names;
        names.reserve(2);
        for (int i = 0; i < 2; ++i) names.push_back((small / numbered("Count", i)).string());
        std::vector<std::unique_ptr<KeyedFile>> files;
        for (int i = 0; i < 2; ++i) {
            onSmall[i].physicalName = names[i];
            files.push_back(std::make_unique<KeyedFile>(onSmall[i]));
            if (files.back()->create() || files.back()->open()) _exit(2);
        }
        // Single writes until the disk is full.
        int rc = 0;
        std::uint32_t number = 1;
        while (rc == 0 && number < 1000000) {
            files[0]->clearRecord();
            counter(*files[0]).number = number++;
            std::memcpy(counter(*files[0]).note, "fill it up!!", 12);
            rc = files[0]->add();
        }
        if (rc != storage::DiskFull || storage::errorText(rc) != "The disk is full") _exit(3);
        const long kept = files[0]->records();
        // A transaction over both files: refused as a full disk, neither file changed.
        KeyedFile* both[] = {files[0].get(), files[1].get()};
        if (storage::logout(std::chrono::seconds(5), both)) _exit(4);
        rc = 0;
        for (KeyedFile* f : both) {
            f->clearRecord();
            counter(*f).number = number;
            if (!rc) rc = f->add();
        }
        rc = rc ? (storage::rollback(), rc) : storage::commit();
        if (rc != storage::DiskFull) _exit(10 + rc % 100);
        if (files[0]->records() != kept || files[1]->records() != 0) _exit(5);
        _exit(0);
    }
    const int rc = exitCode(child);
    if (rc == 77) GTEST_SKIP() << "no small file system could be mounted here";
    EXPECT_EQ(rc, 0);

    const std::filesystem::path readOnly = folder() / "read-only";
    std::filesystem::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    EXPECT_EQ(asAnotherUser([&] {
                  storage::FileDeclaration d = declarations_[0];
                  const std::string name = (readOnly / "Count0").string();
                  d.physicalName = name;
                  KeyedFile f(d);
                  return f.create() == storage::AccessDenied ? 0 : 2;
              }),
              0);
}

// Each way of tampering with a file's schema is refused, also in a process
// that opened the file before it was tampered with (and so knows it checked).
TEST_F(HardeningTest, SchemaTampering) {
    struct Case {
        const char* name;
        const char* sql;
        int expected;
    };
    const Case cases[] = {
        {"unique key made plain", nullptr, storage::KeysNeedRebuild},
        {"trigger",
         "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records WHERE rid < new.rid; END",
         storage::InvalidStructure},
        {"view for the transaction table",
         "DROP TABLE kovantra_txn; CREATE VIEW kovantra_txn AS SELECT 1 AS one, '' AS txn, '' AS journal",
         storage::InvalidStructure},
        {"column added", "ALTER TABLE records ADD COLUMN extra TEXT", storage::InvalidStructure},
        {"index added", "CREATE INDEX extra ON records (ver)", storage::KeysNeedRebuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder() / "Count0.tps";
        {
            KeyedFile f(declarations_[0]);
            ASSERT_EQ(f.create(), 0);
        }
        {
            KeyedFile before(declarations_[0]);
            ASSERT_EQ(before.open(), 0);
        }
        if (c.sql) {
            rawSql(file, c.sql);
        } else {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(
                db, "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND sql LIKE 'CREATE UNIQUE%'",
                -1, &s, nullptr);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            sqlite3_finalize(s);
            sql.replace(0, std::string("CREATE UNIQUE INDEX").size(), "CREATE INDEX");
            sqlite3_close(db);
            rawSql(file, ("DROP INDEX \"" + name + "\"; " + sql).c_str());
        }
        KeyedFile f(declarations_[0]);
        EXPECT_EQ(f.open(), c.expected);
    }
}

// A file put in the place of one already checked is checked again, even
// when it carries the same schema cookie: by this thread and by another that
// takes the connection this one let go.
TEST_F(HardeningTest, AFilePutInPlaceIsCheckedAgainWhateverItsCookie) {
    const std::filesystem::path file = folder() / "Count0.tps", made = folder() / "made.tps";
    for (const bool anotherThread : {false, true}) {
        SCOPED_TRACE(anotherThread ? "another thread" : "this thread");
        {
            KeyedFile checked(declarations_[0]);
            ASSERT_EQ(checked.open(), 0);
        }
        const int cookie = pragma(file, "PRAGMA schema_version");
        std::filesystem::copy_file(file, made, std::filesystem::copy_options::overwrite_existing);
        rawSql(made, "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END");
        rawSql(made, ("PRAGMA schema_version = " + std::to_string(cookie)).c_str());
        ASSERT_EQ(pragma(made, "PRAGMA schema_version"), cookie);
        std::filesystem::rename(made, file);
        int opened = -1;
        const auto open = [&] {
            KeyedFile again(declarations_[0]);
            opened = again.open();
        };
        if (anotherThread) {
            rt::start(open);
            rt::runUntilIdle();
        } else {
            open();
        }
        EXPECT_EQ(opened, storage::InvalidStructure);
        rawSql(file, "DROP TRIGGER t");
    }
}

// A file changed since an open of this thread found it sound is checked
// again: changed through SQLite while the thread holds it open, or written
// over where it lies, behind SQLite's back and with SQLite's change counter
// kept, while no one held it.
TEST_F(HardeningTest, AFileChangedSinceItWasCheckedIsCheckedAgain) {
    const std::filesystem::path file = folder() / "Count0.tps", made = folder() / "made.tps";
    constexpr const char* tamper = "UPDATE kovantra_tables SET layout = layout || ' '";
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "changed while held open" : "written over in place");
        {
            KeyedFile f(declarations_[0]);
            ASSERT_EQ(f.create(), 0);
        }
        auto holder = std::make_unique<KeyedFile>(declarations_[0]);
        ASSERT_EQ(holder->open(), 0);
        if (held) {
            rawSql(file, tamper);
        } else {
            holder.reset();
            std::filesystem::copy_file(file, made, std::filesystem::copy_options::overwrite_existing);
            rawSql(made, tamper);
            std::string bytes;
            {
                std::ifstream original(file, std::ios::binary), changed(made, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(changed), {});
                std::string header(100, '\0');
                original.read(header.data(), 100);
                bytes.replace(24, 4, header, 24, 4);  // the file change counter
                bytes.replace(92, 4, header, 92, 4);  // and the version it is valid for
            }
            std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out)
                .write(bytes.data(), std::streamsize(bytes.size()));
        }
        KeyedFile again(declarations_[0]);
        EXPECT_EQ(again.open(), storage::InvalidStructure);
    }
}

// The integrity check finds damage a read may not, and names the file.
TEST_F(HardeningTest, IntegrityCheckFindsDamage) {
    const std::filesystem::path file = folder() / "Count0.tps";
    fillFirstFile();
    std::string problem;
    EXPECT_EQ(storage::checkIntegrity(file, problem), 0) << problem;
    // Scramble the cells at the end of the primary key's root page: the
    // index no longer agrees with the rows.
    const int root = firstIndexRoot(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(root) * pageSize(file) - 200);
    for (int i = 0; i < 150; ++i) f.put(static_cast<char>(0x30 + i % 7));
    f.close();
    EXPECT_NE(storage::checkIntegrity(file, problem), 0);
    EXPECT_NE(problem.find("Count0.tps"), std::string::npos) << problem;
}

// Recovery checks every file it undid: a page damaged where the undo does
// not reach is reported by the file's name once the half transaction is
// taken back, and a file recovery did not touch is not checked.
TEST_F(HardeningTest, RecoveryChecksTheFilesItUndid) {
    fillFirstFile();
    halfCommit();
    const std::filesystem::path file = folder() / "Count0.tps";
    // Break a leaf in the middle of the table: it holds only old rows, which
    // the undo (of the first and the last row) never reads.
    const int leaf = pragma(file,
                            "SELECT pageno FROM dbstat WHERE name = 'records' AND pagetype = 'leaf' ORDER BY path "
                            "LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name = 'records' AND "
                            "pagetype = 'leaf')");
    ASSERT_GT(leaf, 1);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(leaf - 1) * pageSize(file));
        for (int i = 0; i < 64; ++i) f.put(static_cast<char>(0xEE));
    }
    problems_.clear();
    KeyedFile second(declarations_[1]);
    ASSERT_EQ(second.open(), 0);  // finds the journal and recovers the folder
    EXPECT_TRUE(journals().empty());
    second.clearRecord();
    counter(second).number = 100;
    EXPECT_EQ(second.get(0), storage::RecordNotFound);  // undone everywhere
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_EQ(problems_[0].rfind("Count0.tps: ", 0), 0u) << problems_[0];
}

// Files made in a folder are never readable by others; in a group-shared
// folder the group can lock and write them.
TEST_F(HardeningTest, FileModesFollowTheFolder) {
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    };
    for (const char* name : {"Count0.tps", "Count0.tps-lock", ".kovantra-lock"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mode(folder() / name) & 0007, 0u);
    }
    const std::filesystem::path shared = folder() / "shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 02770);
    storage::FileDeclaration d = declarations_[0];
    const std::string name = (shared / "Count0").string();
    d.physicalName = name;
    KeyedFile f(d);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    EXPECT_EQ(mode(shared / "Count0.tps"), 0660u);
    EXPECT_EQ(mode(shared / "Count0.tps-lock"), 0660u);
    EXPECT_EQ(mode(shared / ".kovantra-lock"), 0660u);
}

// A folder's id tells its transactions from those of every other folder: a
// file staged in a new folder by a forked process and moved in here must not
// carry this folder's id (it would name a journal that never existed here).
TEST_F(HardeningTest, AForkedProcessGivesItsNewFoldersIdsOfTheirOwn) {
    auto idOf = [](const std::filesystem::path& folder) {
        std::filesystem::create_directory(folder);
        return storage::FolderLock::open(folder)->state().folderId;
    };
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string id = idOf(folder() / "staged");
        _exit(::write(ends[1], id.data(), id.size()) == static_cast<ssize_t>(id.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    const std::string parentId = idOf(folder() / "set");
    char childId[16] = {};
    const ssize_t got = ::read(ends[0], childId, sizeof childId);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 16);
    EXPECT_EQ(parentId.size(), 16u);
    EXPECT_NE(std::string(childId, 16), parentId);
}

}  // namespace
