/*
 * Holds files still while they are archived, by stacking three holds: the folder's read lock, a
 * share lock per ".tps" file and an SQLite read transaction on it. add takes them in that order
 * and keeps them in the object; release, also run by the destructor, gives them back in reverse. A
 * caller therefore has to keep the snapshot alive until the last byte is copied.
 */
#include "backup/archive/Snapshot.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/storage/ReplaceFiles.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/ShareLock.h"

namespace backup {

namespace fs = std::filesystem;

// The destructor's body runs before the members are destroyed, so the transaction is ended and the
// database closed while the share lock is still held.
struct FileSnapshot::Held {
    storage::ShareLock lock;
    sqlite3* db = nullptr;
    ~Held() {
        if (db) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
    }
};

FileSnapshot::FileSnapshot() = default;

FileSnapshot::~FileSnapshot() {
    release();
}

// Files go before folders, so no data file is still held when its folder is opened to writers
// again. A second call finds empty lists and does nothing.
void FileSnapshot::release() {
    files_.clear();
    for (auto& lock : folders_) lock->endRead();
    folders_.clear();
    folderPaths_.clear();
}

Outcome FileSnapshot::add(const fs::path& file) {
    const fs::path folder = file.parent_path();
    bool known = false;
    for (const auto& path : folderPaths_) known = known || path == folder;
    if (!known) {
        storage::recoverReplacements(folder);
        auto lock = storage::FolderLock::open(folder);
        if (lock) {
            // Returning before the path is recorded lets a later add for the same folder try the
            // lock again.
            if (lock->beginRead(std::chrono::seconds(10)) != 0) return {InUse, folder.string()};
            folders_.push_back(std::move(lock));
        }
        folderPaths_.push_back(folder);
    }
    if (rt::upper(file.extension().string()) != ".TPS") return {};
    auto held = std::make_unique<Held>();
    const int rc = held->lock.acquire(file.string() + "-lock", storage::open_mode::readOnly | storage::open_mode::denyWrite);
    if (rc == storage::AccessDenied) return {InUse, file.filename().string()};
    if (rc != 0) return {CannotWrite, file.filename().string()};
    // A read transaction: SQLite rolls a hot journal back before it reads.
    if (sqlite3_open_v2(file.c_str(), &held->db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(held->db, 10000);
        // BEGIN alone takes no lock in SQLite; the SELECT is what makes the read transaction
        // start.
        if (sqlite3_exec(held->db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            // Not a database of ours (a settings file named .tps, an old
            // platform's file): archived as its bytes stand, under the lock.
            sqlite3_close_v2(held->db);
            held->db = nullptr;
        }
    } else if (held->db) {
        // SQLite can hand back a handle even when opening fails, and it has to be closed as well.
        sqlite3_close_v2(held->db);
        held->db = nullptr;
    }
    files_.push_back(std::move(held));
    return {};
}

}  // namespace backup
