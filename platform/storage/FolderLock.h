// The folder-wide reader/writer lock of a data-set folder, and the small
// state the multi-file commit keeps beside it.
//
// One lock file per folder (".kovantra-lock") carries open-file-description
// locks on two bytes (and a third that marks the folder in use by a program,
// FolderPresence below):
// - the writer byte: held shared by every single-file write (an add, put or
//   delete outside a transaction, a stream), exclusive by a multi-file
//   transaction from its start until its journal is gone, and by recovery;
// - the reader byte: held shared by each read, exclusive while a multi-file
//   transaction commits its databases one after another (and by recovery), so
//   no reader sees a transaction in one file and not yet in another.
// Open-file-description locks belong to the open, not the process: each
// logical thread opens the lock file on its own, so two logical threads of a
// process exclude each other as two processes do, and a wait for the other
// one yields (lockWaitPause) instead of blocking the process.
//
// The file's content is the folder's commit state: a random folder id (which
// journals and databases carry, so that a journal from another folder is
// never applied), the sequence number of the last committed transaction, and
// a "committing" flag set while databases commit. A flag found set by someone
// who holds the reader byte means a committer died halfway: the folder is
// recovered before anything is read or written.
//
// Beside the flag, a commit counter is odd while databases commit (and while
// a dead committer's work waits for recovery) and even otherwise. On a local
// file system every process maps it from the lock file, so a read needs no
// lock at all: it notes the counter (even), reads, and counts only if the
// counter has not moved meanwhile; else it reads again under the reader byte.
// Network file systems share no mapped memory between machines: there every
// read takes the reader byte.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace storage {

struct FolderState {
    bool valid = false;  // the file holds a state (it is made on the first write)
    bool committing = false;
    std::uint64_t committed = 0;
    std::string folderId;  // 16 hex digits
};

class FolderLock {
  public:
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // The current logical thread's lock of `folder` (an absolute path).
    static std::shared_ptr<FolderLock> forCurrentThread(const std::string& folder);
    // A lock object of its own (recovery on behalf of no logical thread).
    static std::unique_ptr<FolderLock> open(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }

    // Each begin returns 0, AccessDenied when the lock was not had within
    // `wait` (or cannot be taken at all), or the error of a recovery that
    // could not finish. Holds nest within one lock object.
    int beginRead(std::chrono::milliseconds wait);
    void endRead();
    // A read without the lock: true, with `ticket`, when no commit is under
    // way; the read's result counts only if stillCurrent(ticket) after it. False
    // where the counter is not shared (a network folder, a lock file not yet
    // made or not ours) or this object holds a byte already: take beginRead.
    bool beginOptimisticRead(std::uint32_t& ticket);
    bool stillCurrent(std::uint32_t ticket) const;
    int beginWrite(std::chrono::milliseconds wait);
    void endWrite();
    int beginTransaction(std::chrono::milliseconds wait);
    void endTransaction();
    bool holdsTransaction() const { return exclusiveWrites_ > 0; }
    // Whether this object holds the writer byte, shared or exclusive: while it
    // does, nobody else's multi-file transaction can be under way.
    bool holdsWriter() const { return writes_ > 0 || exclusiveWrites_ > 0; }

    // While the transaction is held: a journal is about to be written (a
    // writer that finds this flag after its owner died clears the journal up).
    int beginJournal();
    void endJournal();
    // While the transaction is held: the reader byte taken exclusive and the
    // committing flag set; the commit point records `sequence` and syncs it.
    int beginCommit(std::chrono::milliseconds wait);
    int markCommitted(std::uint64_t sequence);
    void endCommit(bool clearFlag);

    // The state as stored (made on the first call that may write it).
    FolderState state();

  private:
    explicit FolderLock(std::filesystem::path folder);
    // Whether the lock file this object has open is still the one of its
    // folder (a folder removed and made anew has another).
    bool stillTheFolders() const;
    int openFile();
    void mapCounter();
    void unmapCounter();
    int moveCounter(bool odd);
    bool lockByte(int byte, short type, bool wait);
    int take(int byte, short type, std::chrono::milliseconds wait);
    int recoverIfNeeded(std::chrono::milliseconds wait, bool holdingTransaction);
    bool initialise();

    std::filesystem::path folder_;
    int fd_ = -1;
    bool writable_ = false;
    bool readByteHeld_ = false;
    unsigned forkSeen_ = 0;
    bool missing_ = false;                    // no lock file and none can be made: nothing to share
    const std::uint32_t* counter_ = nullptr;  // the commit counter, mapped shared (local folders)
    void* mapping_ = nullptr;
    int reads_ = 0, writes_ = 0, exclusiveWrites_ = 0, commits_ = 0;
};

// The mark of a program working in a data folder: a shared lock on the
// presence byte of the folder's lock file, held as long as the object lives.
// The system drops it when the process ends, a crash included, so a stale
// mark never blocks anything.
class FolderPresence {
  public:
    FolderPresence(const FolderPresence&) = delete;
    FolderPresence& operator=(const FolderPresence&) = delete;
    ~FolderPresence();
    // Null when the folder has no lock file and none can be made.
    static std::unique_ptr<FolderPresence> hold(const std::filesystem::path& folder);

  private:
    explicit FolderPresence(int fd) : fd_(fd) {}
    int fd_;
};
// Whether any program (this one included) holds a presence in `folder`.
bool folderInUse(const std::filesystem::path& folder);

// Changes in a child process after each fork: what a process opened is not
// the child's to use (its locks would be shared with the parent).
unsigned forkGeneration();

// The name of the lock file in every data folder.
inline constexpr const char* folderLockName = ".kovantra-lock";

// Permission bits for a file made in `folder`: readable and writable by the
// owner, and by the folder's group where the folder is group-writable; never
// by others. `fd` (when given) gets them and the folder's group.
unsigned folderFileMode(const std::filesystem::path& folder);
void adoptFolderOwnership(int fd, const std::filesystem::path& folder);

}  // namespace storage
