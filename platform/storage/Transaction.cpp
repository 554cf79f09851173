// Multi-file commit: SQLite's own commit is atomic for one database only, so
// a transaction over several keeps an undo journal of its own (Journal.h),
// and the folder lock (FolderLock.h) keeps every other writer out from the
// transaction's start until its journal is gone, and every reader out while
// its databases commit one after another. A transaction that changed one
// database needs no journal.
#include "platform/storage/Transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Connection.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/Journal.h"
#include "platform/storage/JournalWrite.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/RewrittenVersions.h"

namespace storage {
namespace {

constexpr std::chrono::milliseconds statementWait{5000};
constexpr std::chrono::milliseconds recoveryWait{10000};

struct ThreadTransaction {
    int depth = 0;
    bool doomed = false;
    std::vector<std::shared_ptr<Connection>> connections;
    std::vector<std::shared_ptr<FolderLock>> folders;  // held for the transaction, in path order
};
rt::ThreadSlot<ThreadTransaction> transactionSlot;

std::function<void(int)>& commitHook() {
    static auto* hook = new std::function<void(int)>();
    return *hook;
}
void step(int n) {
    if (auto& hook = commitHook()) hook(n);
}

// Ends a connection's part in the transaction (with `sql` if it is still
// open; `undone`: its commit was taken back); a stream that was running goes
// on batching its writes.
void release(Connection& c, const char* sql, bool undone = false) {
    rewritten::settle(c, undone || c.inTransaction());
    if (c.inTransaction()) c.exec(sql);
    c.undo.detach(c.db());
    c.undo.clear();
    c.enlisted = false;
    c.noteWrite();
    if (c.streamDepth > 0) {
        c.exec("BEGIN IMMEDIATE");
    } else if (c.streamHoldsFolder) {
        c.folderLock->endWrite();  // the stream was flushed inside the transaction
        c.streamHoldsFolder = false;
    }
}

void finish(ThreadTransaction& t, const char* sql, bool undone = false) {
    for (const auto& c : t.connections) release(*c, sql, undone);
    t.connections.clear();
    for (auto it = t.folders.rbegin(); it != t.folders.rend(); ++it) (*it)->endTransaction();
    t.folders.clear();
    t.depth = 0;
    t.doomed = false;
}

int enlist(ThreadTransaction& t, KeyedFile& file, std::chrono::milliseconds wait) {
    Connection* c = file.connection();
    for (const auto& held : t.connections)
        if (held.get() == c) return NoError;
    // A stream's writes so far are committed first, so the transaction's undo
    // holds its own changes only.
    if (c->inTransaction()) {
        if (c->exec("COMMIT") != SQLITE_OK) return AccessDenied;
        rewritten::settle(*c, false);
    }
    c->setLockWait(wait);
    const int rc = c->exec("BEGIN IMMEDIATE");
    c->setLockWait(statementWait);
    if (rc != SQLITE_OK) {
        if (c->streamDepth > 0) c->exec("BEGIN IMMEDIATE");
        return driverError(rc) == NoError ? SystemError : driverError(rc);
    }
    c->undo.clear();
    c->undo.attach(c->db());
    c->enlisted = true;
    // The transaction keeps the connection alive even if the file is closed first.
    t.connections.push_back(file.sharedConnection());
    return NoError;
}

int fileError(int error) {
    return error == ENOSPC || error == EDQUOT ? DiskFull : TransactionLogError;
}

}  // namespace

int logout(std::chrono::milliseconds lockWait, std::span<KeyedFile* const> files) {
    ThreadTransaction& t = transactionSlot.get();
    const bool joining = t.depth > 0;
    const std::size_t before = t.connections.size(), foldersBefore = t.folders.size();
    for (KeyedFile* file : files) {
        if (!file->isOpen()) return FileNotOpen;
        if (file->declaration().driver != Driver::TopSpeed)
            return NotSupported;  // memory tables have no transactions
    }
    std::vector<KeyedFile*> ordered(files.begin(), files.end());
    // A fixed order of taking locks keeps two transactions from waiting on each other.
    std::sort(ordered.begin(), ordered.end(),
              [](KeyedFile* a, KeyedFile* b) { return a->databasePath() < b->databasePath(); });
    auto undoThisCall = [&](int rc) {
        if (joining) {
            // Leave the outer transaction as it was: drop what this call added.
            for (std::size_t i = before; i < t.connections.size(); ++i)
                release(*t.connections[i], "ROLLBACK");
            t.connections.resize(before);
            for (std::size_t i = t.folders.size(); i-- > foldersBefore;) t.folders[i]->endTransaction();
            t.folders.resize(foldersBefore);
        } else {
            finish(t, "ROLLBACK");
        }
        return rc;
    };
    // The folders first, each once, in the order of their paths.
    std::vector<std::shared_ptr<FolderLock>> folders;
    for (KeyedFile* file : ordered) {
        const auto& lock = file->connection()->folderLock;
        if (!lock) return NotSupported;
        if (std::find(folders.begin(), folders.end(), lock) == folders.end() &&
            std::find(t.folders.begin(), t.folders.end(), lock) == t.folders.end())
            folders.push_back(lock);
    }
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return a->folder() < b->folder(); });
    for (const auto& lock : folders) {
        if (const int rc = lock->beginTransaction(lockWait)) return undoThisCall(rc);
        t.folders.push_back(lock);
    }
    for (KeyedFile* file : ordered)
        if (const int rc = enlist(t, *file, lockWait)) return undoThisCall(rc);
    ++t.depth;
    return NoError;
}

bool transactionActive() {
    return transactionSlot.get().depth > 0;
}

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
    std::vector<Connection*> changed;
    for (const auto& c : t.connections) {
        if (c->undo.failed()) {
            finish(t, "ROLLBACK");
            return TransactionLogError;
        }
        if (!c->undo.empty()) changed.push_back(c.get());
    }
    if (changed.size() <= 1) {
        // SQLite's own commit is atomic for one database.
        int result = NoError;
        for (const auto& c : t.connections)
            if (c->inTransaction())
                if (const int rc = c->exec("COMMIT"); rc != SQLITE_OK)
                    result = driverError(rc) ? driverError(rc) : SystemError;
        finish(t, "ROLLBACK", result != NoError);  // whatever did not commit
        return result;
    }
    const std::filesystem::path folder = std::filesystem::path(changed.front()->path()).parent_path();
    for (Connection* c : changed)
        if (std::filesystem::path(c->path()).parent_path() != folder) {
            // Journals live beside their databases and name them only by
            // their file names: one transaction writes one folder.
            finish(t, "ROLLBACK");
            return NotSupported;
        }
    FolderLock& lock = *changed.front()->folderLock;
    const FolderState state = lock.state();
    if (!state.valid) {
        finish(t, "ROLLBACK");
        return TransactionLogError;
    }
    const std::uint64_t sequence = state.committed + 1;
    const std::string id = makeTransactionId(state.folderId, sequence);
    const std::string journalName = id + ".tpj";
    const std::filesystem::path journal = folder / journalName;
    const std::filesystem::path draft = folder / journalDraftName(id);
    std::vector<JournalEntry> entries;
    for (Connection* c : changed)
        entries.push_back({std::filesystem::path(c->path()).filename().string(), c->undo.serialize()});
    step(1);
    if (const int rc = lock.beginJournal()) {
        finish(t, "ROLLBACK");
        return rc;
    }
    const int fd =
        ::open(draft.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, folderFileMode(folder));
    if (fd < 0) {
        const int error = fileError(errno);
        lock.endJournal();
        finish(t, "ROLLBACK");
        return error;
    }
    adoptFolderOwnership(fd, folder);
    auto dropJournal = [&] {
        std::error_code error;
        std::filesystem::remove(draft, error);
        std::filesystem::remove(journal, error);
        ::close(fd);
        lock.endJournal();
    };
    if (const int written = writeJournal(fd, id, entries)) {
        const int error = fileError(written);
        dropJournal();
        finish(t, "ROLLBACK");
        return error;
    }
    step(2);
    if (::fdatasync(fd) != 0 || ::rename(draft.c_str(), journal.c_str()) != 0 || !files::syncFolder(folder)) {
        const int error = fileError(errno);
        dropJournal();
        finish(t, "ROLLBACK");
        return error;
    }
    step(3);
    // No reader may see one database committed and another not yet.
    if (const int rc = lock.beginCommit(statementWait)) {
        dropJournal();
        finish(t, "ROLLBACK");
        return rc;
    }
    int result = NoError;
    std::size_t committed = 0;
    for (std::size_t i = 0; i < changed.size() && !result; ++i) {
        Connection& c = *changed[i];
        c.undo.detach(c.db());
        sqlite3_stmt* s =
            c.statement("INSERT OR REPLACE INTO kovantra_txn (one, txn, journal) VALUES (1, ?1, ?2)");
        if (!s) {
            result = TransactionLogError;
            break;
        }
        bindText(s, 1, id);
        bindText(s, 2, journalName);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE) rc = c.exec("COMMIT");
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            result = driverError(rc) ? driverError(rc) : SystemError;
            break;
        }
        ++committed;
        step(10 + static_cast<int>(i));
    }
    step(90);
    if (!result) result = lock.markCommitted(sequence);  // the commit point
    bool settled = true;
    if (result) {
        // Some databases may have committed: take them back now, as a
        // recoverer would (no one else can have written them meanwhile);
        // what cannot be undone now is left to the journal and the next one.
        for (Connection* c : changed)
            if (c->inTransaction()) c->exec("ROLLBACK");
        settled = committed == 0 || undoCommitted(folder, id, entries, recoveryWait);
    }
    if (settled) {
        std::error_code error;
        std::filesystem::remove(journal, error);
    }
    ::close(fd);
    lock.endCommit(settled);
    step(91);
    finish(t, "ROLLBACK", result != NoError);
    return result;
}

namespace testing {
void setCommitHook(std::function<void(int)> hook) {
    commitHook() = std::move(hook);
}
}  // namespace testing

}  // namespace storage
