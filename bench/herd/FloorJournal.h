// All or nothing over several plain SQLite files, by hand, with the least a
// program can do for it: the floor that multi-file transactions of the
// storage layer are measured against (same files, same writes, the same
// atomicity).
//
// A file joins with BEGIN IMMEDIATE before its first write and stays locked
// until the end. The rows a write is about to change or delete are kept, every
// column, as the undo. `commit` writes the undo to a journal beside the files,
// syncs it and the folder, commits each file, then removes the journal and
// syncs the folder again: that removal is the commit point. When only one
// file changed, its own commit is atomic and no journal is written (the
// storage layer does the same).
#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace herd {

inline void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

class FloorJournal {
  public:
    explicit FloorJournal(std::filesystem::path journal) : path_(std::move(journal)) {}

    // The file joins the transaction (once; later calls do nothing).
    void enlist(sqlite3* db) {
        for (const Enlisted& e : enlisted_)
            if (e.db == db) return;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        enlisted_.push_back({db, sqlite3_total_changes64(db)});
    }

    // Keeps every column of the statement's current row as the undo.
    void keepRow(sqlite3_stmt* row) {
        const int columns = sqlite3_column_count(row);
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(row, c);
            undo_ += static_cast<char>(type);
            if (type == SQLITE_NULL) continue;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, c));
            const auto length = static_cast<std::uint32_t>(sqlite3_column_bytes(row, c));
            undo_.append(reinterpret_cast<const char*>(&length), sizeof length);
            if (length) undo_.append(bytes, length);
        }
    }
    // Steps the statement to its end, keeping each row it gives, and resets it.
    void keepRows(sqlite3_stmt* rows) {
        while (sqlite3_step(rows) == SQLITE_ROW) keepRow(rows);
        sqlite3_reset(rows);
    }

    // Commits every enlisted file, all or nothing; false when a step failed.
    bool commit() {
        const auto changed = std::count_if(enlisted_.begin(), enlisted_.end(), [](const Enlisted& e) {
            return sqlite3_total_changes64(e.db) != e.changesBefore;
        });
        bool ok = true;
        if (changed > 1) {
            const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ok = fd >= 0 && ::write(fd, undo_.data(), undo_.size()) == static_cast<ssize_t>(undo_.size()) &&
                 ::fdatasync(fd) == 0;
            if (fd >= 0) ::close(fd);
            syncFolder(path_.parent_path());
        }
        for (const Enlisted& e : enlisted_)
            ok = sqlite3_exec(e.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (changed > 1) {
            ::unlink(path_.c_str());
            syncFolder(path_.parent_path());
        }
        enlisted_.clear();
        undo_.clear();
        return ok;
    }

  private:
    struct Enlisted {
        sqlite3* db;
        sqlite3_int64 changesBefore;
    };
    std::filesystem::path path_;
    std::vector<Enlisted> enlisted_;
    std::string undo_;
};

}  // namespace herd
