// Multi-file commit: SQLite's own commit is atomic for one database only, so
// a transaction over several keeps an undo journal of its own (Journal.h).
// A transaction that changed one database needs no journal.
#include "platform/storage/Transaction.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/Crc32.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Connection.h"
#include "platform/storage/Errors.h"
#include "platform/storage/Journal.h"
#include "platform/storage/KeyedFile.h"

namespace storage {
namespace {

constexpr std::chrono::milliseconds statementWait{5000};
constexpr std::chrono::milliseconds recoveryWait{10000};
constexpr char magic[4] = {'K', 'V', 'J', '1'};

struct ThreadTransaction {
    int depth = 0;
    bool doomed = false;
    std::vector<std::shared_ptr<Connection>> connections;
};
rt::ThreadSlot<ThreadTransaction> transactionSlot;

std::function<void(int)>& commitHook() {
    static std::function<void(int)> hook;
    return hook;
}
void step(int n) {
    if (auto& hook = commitHook()) hook(n);
}

int skipInternalTables(void*, const char* table) { return std::strncmp(table, "kovantra_", 9) != 0; }

void release(Connection& c, const char* sql);

int enlist(ThreadTransaction& t, KeyedFile& file, std::chrono::milliseconds wait) {
    if (!file.isOpen()) return FileNotOpen;
    if (file.declaration().driver != Driver::TopSpeed) return NotSupported;  // memory tables have no transactions
    Connection* c = file.connection();
    for (const auto& held : t.connections)
        if (held.get() == c) return NoError;
    // A stream's writes so far are committed first, so the transaction's undo
    // holds its own changes only.
    if (c->inTransaction() && c->exec("COMMIT") != SQLITE_OK) return AccessDenied;
    c->setLockWait(wait);
    recoverDatabase(*c);
    const int rc = c->exec("BEGIN IMMEDIATE");
    c->setLockWait(statementWait);
    if (rc != SQLITE_OK) {
        if (c->streamDepth > 0) c->exec("BEGIN IMMEDIATE");
        return driverError(rc) == NoError ? SystemError : driverError(rc);
    }
    if (sqlite3session_create(c->db(), "main", &c->session) != SQLITE_OK) {
        c->session = nullptr;
        release(*c, "ROLLBACK");
        return NotSupported;
    }
    sqlite3session_table_filter(c->session, &skipInternalTables, nullptr);
    sqlite3session_attach(c->session, nullptr);
    c->enlisted = true;
    // The transaction keeps the connection alive even if the file is closed first.
    t.connections.push_back(file.sharedConnection());
    return NoError;
}

// Ends a connection's part in the transaction (with `sql` if it is still
// open); a stream that was running goes on batching its writes.
void release(Connection& c, const char* sql) {
    if (c.inTransaction()) c.exec(sql);
    if (c.session) sqlite3session_delete(c.session);
    c.session = nullptr;
    c.enlisted = false;
    c.noteWrite();
    if (c.streamDepth > 0) c.exec("BEGIN IMMEDIATE");
}

void finish(ThreadTransaction& t, const char* sql) {
    for (const auto& c : t.connections) release(*c, sql);
    t.connections.clear();
    t.depth = 0;
    t.doomed = false;
}

bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void appendU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void appendU64(std::string& out, std::uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }

struct JournalEntry {
    std::string database;
    std::string undo;
};

// Undoes the entries in every database that committed `id`. False when a
// database could not be reached: the journal must then stay for a later try.
bool undo(const std::string& id, const std::vector<JournalEntry>& entries) {
    bool complete = true;
    for (const JournalEntry& e : entries) {
        std::error_code error;
        if (!std::filesystem::exists(e.database, error)) continue;  // removed since: nothing left to undo
        int sqliteError = SQLITE_OK;
        auto c = Connection::openPrivate(e.database, sqliteError);
        if (!c) {
            complete = false;
            continue;
        }
        c->setLockWait(recoveryWait);
        if (c->exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            complete = false;
            continue;
        }
        sqlite3_stmt* s = c->statement("SELECT txn FROM kovantra_txn WHERE one = 1");
        bool holds = false;
        if (s && sqlite3_step(s) == SQLITE_ROW)
            holds = id == reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (s) sqlite3_reset(s);
        int rc = SQLITE_OK;
        if (holds) {
            rc = sqlite3changeset_apply(
                c->db(), static_cast<int>(e.undo.size()), const_cast<char*>(e.undo.data()), nullptr,
                [](void*, int conflict, sqlite3_changeset_iter*) {
                    // Undo wins over whatever is there; a row already gone stays gone.
                    return conflict == SQLITE_CHANGESET_DATA || conflict == SQLITE_CHANGESET_CONFLICT
                               ? SQLITE_CHANGESET_REPLACE
                               : SQLITE_CHANGESET_OMIT;
                },
                nullptr);
            if (rc == SQLITE_OK) rc = c->exec("UPDATE kovantra_txn SET txn = '', journal = '' WHERE one = 1");
        }
        if (rc == SQLITE_OK) rc = c->exec("COMMIT");
        if (rc != SQLITE_OK) {
            c->exec("ROLLBACK");
            complete = false;
        }
    }
    return complete;
}

bool parseJournal(const std::string& data, std::string& id, std::vector<JournalEntry>& entries) {
    if (data.size() < 16 || std::memcmp(data.data(), magic, 4) != 0) return false;
    std::uint32_t crc;
    std::memcpy(&crc, data.data() + data.size() - 4, 4);
    if (rt::crc32(std::string_view(data.data(), data.size() - 4)) != crc) return false;
    std::size_t at = 4;
    auto u32 = [&](std::uint32_t& v) {
        if (at + 4 > data.size() - 4) return false;
        std::memcpy(&v, data.data() + at, 4);
        at += 4;
        return true;
    };
    auto bytes = [&](std::string& out, std::uint64_t n) {
        if (at + n > data.size() - 4) return false;
        out.assign(data.data() + at, n);
        at += n;
        return true;
    };
    std::uint32_t idLength = 0, count = 0;
    if (!u32(idLength) || !bytes(id, idLength) || !u32(count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        JournalEntry e;
        std::uint32_t pathLength = 0;
        std::uint64_t undoLength = 0;
        if (!u32(pathLength) || !bytes(e.database, pathLength)) return false;
        if (at + 8 > data.size() - 4) return false;
        std::memcpy(&undoLength, data.data() + at, 8);
        at += 8;
        if (!bytes(e.undo, undoLength)) return false;
        entries.push_back(std::move(e));
    }
    return true;
}

std::string newTransactionId() {
    static std::mt19937_64 random{std::random_device{}()};
    char text[64];
    std::snprintf(text, sizeof text, "%d-%016llx", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

bool recoverJournal(const std::filesystem::path& journal) {
    const int fd = ::open(journal.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;  // its owner is still at work
    }
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::stat(journal.c_str(), &named) != 0 || held.st_ino != named.st_ino) {
        ::close(fd);  // the owner finished and removed it meanwhile
        return true;
    }
    std::string data(static_cast<std::size_t>(held.st_size), '\0');
    const bool read = ::pread(fd, data.data(), data.size(), 0) == static_cast<ssize_t>(data.size());
    std::string id;
    std::vector<JournalEntry> entries;
    // A journal that does not parse was never complete: no database committed it.
    const bool undone = read && (!parseJournal(data, id, entries) || undo(id, entries));
    if (undone) {
        std::error_code error;
        std::filesystem::remove(journal, error);
        syncFolder(journal.parent_path());
    }
    ::close(fd);
    return undone;
}

void recoverDatabase(Connection& connection) {
    sqlite3_stmt* s = connection.statement("SELECT txn, journal FROM kovantra_txn WHERE one = 1");
    if (!s) return;
    std::string journal;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_bytes(s, 0) > 0)
        journal = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    sqlite3_reset(s);
    std::error_code error;
    if (!journal.empty() && std::filesystem::exists(journal, error)) {
        recoverJournal(journal);
        connection.noteWrite();
    }
}

void recoverFolder(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".tpj") recoverJournal(entry.path());
}

int logout(std::chrono::milliseconds lockWait, std::span<KeyedFile* const> files) {
    ThreadTransaction& t = transactionSlot.get();
    const bool joining = t.depth > 0;
    const std::size_t before = t.connections.size();
    std::vector<KeyedFile*> ordered(files.begin(), files.end());
    // A fixed order of taking locks keeps two transactions from waiting on each other.
    std::sort(ordered.begin(), ordered.end(), [](KeyedFile* a, KeyedFile* b) {
        return (a->isOpen() ? a->databasePath() : "") < (b->isOpen() ? b->databasePath() : "");
    });
    for (KeyedFile* file : ordered) {
        if (const int rc = enlist(t, *file, lockWait)) {
            if (joining) {
                // Leave the outer transaction as it was: drop what this call added.
                for (std::size_t i = before; i < t.connections.size(); ++i) release(*t.connections[i], "ROLLBACK");
                t.connections.resize(before);
            } else {
                finish(t, "ROLLBACK");
            }
            return rc;
        }
    }
    ++t.depth;
    return NoError;
}

bool transactionActive() { return transactionSlot.get().depth > 0; }

int rollback() {
    ThreadTransaction& t = transactionSlot.get();
    finish(t, "ROLLBACK");
    return NoError;
}

int commit() {
    ThreadTransaction& t = transactionSlot.get();
    if (t.depth == 0) return NoError;
    if (--t.depth > 0) return NoError;
    if (t.doomed) {
        finish(t, "ROLLBACK");
        return TransactionLogError;
    }
    // The undo of each database that changed.
    std::vector<JournalEntry> entries;
    std::vector<Connection*> changed;
    for (const auto& c : t.connections) {
        int size = 0;
        void* changes = nullptr;
        if (sqlite3session_changeset(c->session, &size, &changes) != SQLITE_OK) {
            sqlite3_free(changes);
            finish(t, "ROLLBACK");
            return TransactionLogError;
        }
        if (size > 0) {
            int undoSize = 0;
            void* undoData = nullptr;
            if (sqlite3changeset_invert(size, changes, &undoSize, &undoData) != SQLITE_OK) {
                sqlite3_free(changes);
                finish(t, "ROLLBACK");
                return TransactionLogError;
            }
            entries.push_back({c->path(), std::string(static_cast<char*>(undoData), undoSize)});
            changed.push_back(c.get());
            sqlite3_free(undoData);
        }
        sqlite3_free(changes);
    }
    if (changed.size() <= 1) {
        int result = NoError;
        for (const auto& c : t.connections)
            if (c->inTransaction())
                if (const int rc = c->exec("COMMIT"); rc != SQLITE_OK) result = driverError(rc);
        finish(t, "ROLLBACK");  // whatever did not commit
        return result;
    }

    const std::string id = newTransactionId();
    const std::filesystem::path journal = std::filesystem::path(changed.front()->path()).parent_path() / (id + ".tpj");
    step(1);
    std::string data(magic, 4);
    appendU32(data, static_cast<std::uint32_t>(id.size()));
    data += id;
    appendU32(data, static_cast<std::uint32_t>(entries.size()));
    for (const JournalEntry& e : entries) {
        appendU32(data, static_cast<std::uint32_t>(e.database.size()));
        data += e.database;
        appendU64(data, e.undo.size());
        data += e.undo;
    }
    appendU32(data, rt::crc32(std::string_view(data)));
    const int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
        if (fd >= 0) {
            std::error_code error;
            std::filesystem::remove(journal, error);
            ::close(fd);
        }
        finish(t, "ROLLBACK");
        return TransactionLogError;
    }
    step(2);
    if (::fdatasync(fd) != 0 || !syncFolder(journal.parent_path())) {
        std::error_code error;
        std::filesystem::remove(journal, error);
        ::close(fd);
        finish(t, "ROLLBACK");
        return TransactionLogError;
    }
    step(3);
    int result = NoError;
    for (std::size_t i = 0; i < changed.size() && !result; ++i) {
        Connection& c = *changed[i];
        sqlite3_stmt* s = c.statement("INSERT OR REPLACE INTO kovantra_txn (one, txn, journal) VALUES (1, ?1, ?2)");
        if (!s) {
            result = TransactionLogError;
            break;
        }
        bindText(s, 1, id);
        bindText(s, 2, journal.string());
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE) rc = c.exec("COMMIT");
        if (rc != SQLITE_OK && rc != SQLITE_DONE) result = driverError(rc) ? driverError(rc) : SystemError;
        if (!result) step(10 + static_cast<int>(i));
    }
    bool keepJournal = false;
    if (result) {
        // Some databases may have committed: take them back now, as a recoverer would;
        // what cannot be reached now is left to the journal and the next opener.
        for (Connection* c : changed)
            if (c->inTransaction()) c->exec("ROLLBACK");
        keepJournal = !undo(id, entries);
    }
    step(90);
    if (!keepJournal) {
        std::error_code error;
        std::filesystem::remove(journal, error);
        syncFolder(journal.parent_path());
    }
    ::close(fd);
    step(91);
    finish(t, "ROLLBACK");
    return result;
}

namespace testing {
void setCommitHook(std::function<void(int)> hook) { commitHook() = std::move(hook); }
}  // namespace testing

}  // namespace storage
