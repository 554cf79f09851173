// A consistent, stable view of the files a backup archives.
//
// For each folder the folder lock's read side is held, so no multi-file
// transaction commits while the snapshot lives (one committing when it is
// taken finishes first, and one that died halfway is recovered). Each data
// file (".tps") is held with a deny-write share, and an SQLite read
// transaction is opened on it, which rolls back a hot journal a killed writer
// left: its bytes are then the committed state and stay so until release.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backup/archive/RunCodes.h"

struct sqlite3;

namespace storage {
class FolderLock;
class ShareLock;
}  // namespace storage

namespace backup {

class FileSnapshot {
  public:
    FileSnapshot();
    FileSnapshot(const FileSnapshot&) = delete;
    FileSnapshot& operator=(const FileSnapshot&) = delete;
    ~FileSnapshot();

    // Adds a file; InUse when someone writes it (or holds it deny-all),
    // CannotWrite when it cannot be opened.
    Outcome add(const std::filesystem::path& file);
    void release();

  private:
    struct Held;
    std::vector<std::unique_ptr<storage::FolderLock>> folders_;
    std::vector<std::filesystem::path> folderPaths_;
    std::vector<std::unique_ptr<Held>> files_;
};

}  // namespace backup
