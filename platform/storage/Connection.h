// One SQLite connection to one data file, shared by every open of that file
// on the same logical thread (a file and its aliases see each other's
// uncommitted writes and commit together). Connections are never shared
// between logical threads: a logical thread may be suspended in the middle of
// a lock wait, and another must not step into the same connection meanwhile.
//
// Files use SQLite's rollback journal (never WAL), so everything committed is
// in the ".tps" file itself and a copy of that one file is a complete backup.
#pragma once

#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/storage/Journal.h"

namespace storage {

class FolderLock;
class RecordLayout;

// A data file as born: a file put in place of another under its name, or
// made anew on the inode of one removed, is another file.
struct FileBirth {
    dev_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    bool operator==(const FileBirth&) const = default;
};
// What a look at a data file's path found: `looked` whether one was made,
// `born` whether the file system keeps the file's birth.
struct FileLook {
    bool looked = false;
    bool born = false;
    FileBirth birth;
};

class Connection {
  public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // The connection of the current logical thread to the database at
    // `path` (an absolute path), opened when needed. Returns null and sets
    // `sqliteError` when SQLite cannot open it. `look`, when given, gets what
    // the look at the path that chose the connection found: the file it is
    // (a connection taken from another thread) or was just opened on.
    static std::shared_ptr<Connection> forCurrentThread(const std::string& path, int& sqliteError,
                                                        FileLook* look = nullptr);
    // The process's one connection to the memory database `name`; memory
    // tables live as long as the process.
    static std::shared_ptr<Connection> inMemory(const std::string& name);
    // A private connection (recovery, create), not shared with anyone;
    // `noFollow` refuses a path that is a symbolic link.
    static std::unique_ptr<Connection> openPrivate(const std::string& path, int& sqliteError,
                                                   bool create = false, bool noFollow = false);

    sqlite3* db() const { return db_; }
    const std::string& path() const { return path_; }

    // A prepared statement for `sql`, kept for reuse; reset and unbound.
    sqlite3_stmt* statement(const std::string& sql);
    // Which user of the connection bound a statement's parameters last, so
    // that a user binding again only what changed since its own bind knows
    // nobody bound the statement in between (several files of one
    // connection share a statement of the same text). None once the
    // statement is handed out again.
    const void* lastBinder(sqlite3_stmt* s) const;
    void setLastBinder(sqlite3_stmt* s, const void* who) { binders_[s] = who; }
    int exec(const char* sql);

    // How long a statement waits for another connection's lock.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    std::chrono::milliseconds lockWait() const { return lockWait_; }

    // Changes whenever a connection of this process wrote the file, and
    // within a few milliseconds of another process committing to it; cached
    // reads compare it to know whether they are still current.
    std::uint64_t changeStamp();
    void noteWrite() { ++*generation_; }
    // Moves on with every write, commit and rollback of this process on the file.
    std::uint64_t generation() const { return *generation_; }

    // Explicit SQLite transaction of this connection: the multi-file
    // transaction or a stream of writes.
    bool inTransaction() const { return !sqlite3_get_autocommit(db_); }
    int streamDepth = 0;
    bool streamHoldsFolder = false;  // the stream took the folder's writer lock
    bool enlisted = false;           // part of the current multi-file transaction
    UndoLog undo;                    // the transaction's undo while enlisted
    // The folder lock of this connection's logical thread and folder (none
    // for memory and private connections).
    std::shared_ptr<FolderLock> folderLock;

    // What opens' checks found sound through this connection: each table
    // and the layout it was compared with (a file and its aliases), at
    // SQLite's data version of the file as they read it. That version moves
    // with every change of the file (through this connection or any other,
    // in any process) and of the file's bytes behind SQLite's back that it
    // notices; a connection whose file changed while it stood idle forgets
    // them all.
    struct Checked {
        std::string table;
        std::shared_ptr<const RecordLayout> layout;
        unsigned dataVersion = 0;
    };
    std::vector<Checked> checked;

  private:
    Connection() = default;
    static int openInto(Connection& c, const std::string& path, bool create, bool noFollow = false);
    static int busy(void* self, int count);
    // The page cache of a connection in use, or of one waiting idle.
    void setCacheSize(bool working);

    sqlite3* db_ = nullptr;
    unsigned forkSeen_ = 0;
    std::string path_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::unordered_map<const sqlite3_stmt*, const void*> binders_;
    std::chrono::milliseconds lockWait_{1000};
    std::chrono::steady_clock::time_point busySince_{};
    std::shared_ptr<std::atomic<std::uint64_t>>
        generation_;  // shared by the process's connections to the file
    sqlite3_stmt* dataVersion_ = nullptr;
    sqlite3_stmt* cacheSize_[2] = {nullptr, nullptr};  // idle, working
    bool workingCache_ = true;                         // SQLite's default size until told otherwise
    std::uint64_t dataVersionValue_ = 0;
    std::chrono::steady_clock::time_point dataVersionSampled_{};
};

// Binds/reads helpers.
inline void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
// SQLite result code to the driver's error code.
int driverError(int sqliteCode);
// An identifier quoted for SQL. Names come only from declarations, which are
// checked to hold no quote; the quoting keeps keywords ("Desc") usable.
std::string sqlName(std::string_view name);

}  // namespace storage
