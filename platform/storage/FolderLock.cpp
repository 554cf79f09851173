#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Errors.h"
#include "platform/storage/Journal.h"
#include "platform/storage/LockWait.h"

namespace storage {
namespace {

enum : int { WriterByte = 0, ReaderByte = 1, InitByte = 2 };
constexpr char stateMagic[8] = {'K', 'V', 'F', 'O', 'L', 'D', 'R', '1'};
// Flags: a database may be committing (set under the reader byte), a journal
// may exist (set under the writer byte before it is written).
constexpr off_t flagAt = 8, journalFlagAt = 9, committedAt = 16, idAt = 24, stateSize = 40;

struct Registry {
    std::mutex mutex;
    std::map<std::pair<rt::ThreadId, std::string>, std::weak_ptr<FolderLock>> locks;
};
// Never destroyed: a lock may outlive every other static object at exit.
Registry& registry() {
    static auto* r = new Registry();
    return *r;
}

// Counts forks: a child process must not use the lock file description it
// inherited, which it would share (locks and all) with its parent.
std::atomic<unsigned> forks{0};
const bool forkWatch = [] {
    pthread_atfork(nullptr, nullptr, [] { ++forks; });
    return true;
}();

std::string randomId() {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

unsigned forkGeneration() {
    return forks.load(std::memory_order_relaxed);
}

unsigned folderFileMode(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWGRP)) return 0660;
    return 0600;
}

void adoptFolderOwnership(int fd, const std::filesystem::path& folder) {
    struct stat dir {
    }, file{};
    if (::stat(folder.c_str(), &dir) != 0 || ::fstat(fd, &file) != 0) return;
    // A group-shared folder's files belong to its group, so every member can
    // lock and write them; a member may give a file of theirs to that group.
    if (file.st_gid != dir.st_gid && (dir.st_mode & S_IWGRP)) [[maybe_unused]]
        int ignored = ::fchown(fd, -1, dir.st_gid);
    ::fchmod(fd, folderFileMode(folder));
}

FolderLock::FolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<FolderLock> FolderLock::forCurrentThread(const std::filesystem::path& folder) {
    auto& r = registry();
    const auto key = std::make_pair(rt::ThreadContext::current().id(), folder.string());
    std::lock_guard lock(r.mutex);
    for (auto it = r.locks.begin(); it != r.locks.end();)
        it = it->second.expired() ? r.locks.erase(it) : std::next(it);
    if (auto found = r.locks[key].lock(); found && found->forkSeen_ == forkGeneration()) return found;
    std::shared_ptr<FolderLock> made(new FolderLock(folder));
    made->forkSeen_ = forkGeneration();
    r.locks[key] = made;
    return made;
}

std::unique_ptr<FolderLock> FolderLock::open(const std::filesystem::path& folder) {
    return std::unique_ptr<FolderLock>(new FolderLock(folder));
}

int FolderLock::openFile() {
    if (forkSeen_ != forks.load(std::memory_order_relaxed)) {
        // Inherited from the parent process: start afresh with a description of our own.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        missing_ = writable_ = readByteHeld_ = false;
        reads_ = writes_ = exclusiveWrites_ = commits_ = 0;
        forkSeen_ = forks.load(std::memory_order_relaxed);
    }
    if (fd_ >= 0 || missing_) return NoError;
    const std::filesystem::path path = folder_ / folderLockName;
    int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, folderFileMode(folder_));
    if (fd >= 0) {
        adoptFolderOwnership(fd, folder_);
    } else if (errno == EEXIST) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd >= 0) {
        fd_ = fd;
        writable_ = true;
        return NoError;
    }
    if (errno == EMFILE || errno == ENFILE) return SystemError;
    // Not ours to write (another user's file, read-only media): reading
    // still takes the shared locks, which a read-only open can hold.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        fd_ = fd;
        return NoError;
    }
    if (errno == EMFILE || errno == ENFILE) return SystemError;
    missing_ = true;
    return NoError;
}

bool FolderLock::lockByte(int byte, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

int FolderLock::take(int byte, short type, std::chrono::milliseconds wait) {
    if (lockByte(byte, type, false)) return NoError;  // the usual case, without a clock or a wait
    return waitFor(wait, [&] { return lockByte(byte, type, false); }) ? NoError : AccessDenied;
}

FolderState FolderLock::state() {
    FolderState s;
    if (openFile() != NoError || fd_ < 0) return s;
    char data[stateSize];
    if (::pread(fd_, data, sizeof data, 0) != static_cast<ssize_t>(sizeof data) ||
        std::memcmp(data, stateMagic, sizeof stateMagic) != 0) {
        if (!writable_ || !initialise()) return s;
        if (::pread(fd_, data, sizeof data, 0) != static_cast<ssize_t>(sizeof data)) return s;
    }
    s.valid = true;
    s.committing = data[flagAt] != 0;
    std::memcpy(&s.committed, data + committedAt, sizeof s.committed);
    s.folderId.assign(data + idAt, 16);
    for (char c : s.folderId)
        if (!std::isxdigit(static_cast<unsigned char>(c))) s.valid = false;
    return s;
}

bool FolderLock::initialise() {
    if (!lockByte(InitByte, F_WRLCK, true)) return false;
    char data[stateSize] = {};
    bool ok = ::pread(fd_, data, sizeof data, 0) == static_cast<ssize_t>(sizeof data) &&
              std::memcmp(data, stateMagic, sizeof stateMagic) == 0;
    if (!ok) {
        std::memset(data, 0, sizeof data);
        std::memcpy(data, stateMagic, sizeof stateMagic);
        const std::string id = randomId();
        std::memcpy(data + idAt, id.data(), 16);
        ok =
            ::pwrite(fd_, data, sizeof data, 0) == static_cast<ssize_t>(sizeof data) && ::fdatasync(fd_) == 0;
    }
    lockByte(InitByte, F_UNLCK, false);
    return ok;
}

int FolderLock::recoverIfNeeded(std::chrono::milliseconds wait, bool holdingTransaction) {
    if (fd_ < 0) return NoError;
    char flags[2] = {};
    if (::pread(fd_, flags, 2, flagAt) != 2) return NoError;
    // Under the writer byte no committer is alive: a journal left without a
    // database commit is only cleared away.
    if (flags[0] == 0 && (!holdingTransaction || flags[1] == 0)) return NoError;
    if (holdingTransaction) return recoverFolder(*this, wait);
    // Someone died while committing: recover under the writer byte first.
    if (const int rc = beginTransaction(wait)) return rc;
    endTransaction();
    return NoError;
}

int FolderLock::beginRead(std::chrono::milliseconds wait) {
    if (const int rc = openFile()) return rc;
    if (reads_ > 0 || writes_ > 0 || exclusiveWrites_ > 0 || commits_ > 0) {
        // Nobody else can be committing while this open holds either byte.
        ++reads_;
        return NoError;
    }
    if (const int rc = openFile()) return rc;
    if (missing_) {
        ++reads_;
        return NoError;
    }
    for (;;) {
        if (take(ReaderByte, F_RDLCK, wait)) return AccessDenied;
        char flag = 0;
        if (::pread(fd_, &flag, 1, flagAt) != 1 || flag == 0) break;
        lockByte(ReaderByte, F_UNLCK, false);
        if (!writable_) return TransactionLogError;  // a half commit no one here can undo
        if (const int rc = recoverIfNeeded(wait, false)) return rc;
    }
    readByteHeld_ = true;
    ++reads_;
    return NoError;
}

void FolderLock::endRead() {
    if (reads_ <= 0) return;
    if (--reads_ == 0 && readByteHeld_) {
        lockByte(ReaderByte, F_UNLCK, false);
        readByteHeld_ = false;
    }
}

int FolderLock::beginWrite(std::chrono::milliseconds wait) {
    if (const int rc = openFile()) return rc;
    if (writes_ > 0 || exclusiveWrites_ > 0) {
        ++writes_;
        return NoError;
    }
    if (const int rc = openFile()) return rc;
    if (missing_) {
        ++writes_;
        return NoError;
    }
    for (;;) {
        if (take(WriterByte, F_RDLCK, wait)) return AccessDenied;
        char flag = 0;
        if (::pread(fd_, &flag, 1, flagAt) != 1 || flag == 0) break;
        lockByte(WriterByte, F_UNLCK, false);
        if (!writable_) return AccessDenied;
        if (const int rc = recoverIfNeeded(wait, false)) return rc;
    }
    ++writes_;
    return NoError;
}

void FolderLock::endWrite() {
    if (writes_ <= 0) return;
    if (--writes_ == 0 && exclusiveWrites_ == 0 && fd_ >= 0 && !missing_) {
        lockByte(WriterByte, F_UNLCK, false);
    }
}

int FolderLock::beginTransaction(std::chrono::milliseconds wait) {
    if (const int rc = openFile()) return rc;
    if (exclusiveWrites_ > 0) {
        ++exclusiveWrites_;
        return NoError;
    }
    if (const int rc = openFile()) return rc;
    if (!writable_) return AccessDenied;
    if (take(WriterByte, F_WRLCK, wait)) return AccessDenied;
    ++exclusiveWrites_;
    if (const int rc = recoverIfNeeded(wait, true)) {
        endTransaction();
        return rc;
    }
    return NoError;
}

void FolderLock::endTransaction() {
    if (exclusiveWrites_ <= 0) return;
    if (--exclusiveWrites_ > 0) return;
    if (writes_ > 0)
        lockByte(WriterByte, F_RDLCK, false);  // back to the single-file write it began in
    else
        lockByte(WriterByte, F_UNLCK, false);
}

int FolderLock::beginCommit(std::chrono::milliseconds wait) {
    if (exclusiveWrites_ <= 0 || fd_ < 0) return SystemError;
    if (commits_ > 0) {
        ++commits_;
        return NoError;
    }
    if (take(ReaderByte, F_WRLCK, wait)) return AccessDenied;
    const char flag = 1;
    if (::pwrite(fd_, &flag, 1, flagAt) != 1) {
        lockByte(ReaderByte, F_UNLCK, false);
        return errno == ENOSPC ? DiskFull : TransactionLogError;
    }
    ++commits_;
    return NoError;
}

int FolderLock::markCommitted(std::uint64_t sequence) {
    if (fd_ < 0) return SystemError;
    if (::pwrite(fd_, &sequence, sizeof sequence, committedAt) != static_cast<ssize_t>(sizeof sequence) ||
        ::fdatasync(fd_) != 0)
        return errno == ENOSPC ? DiskFull : TransactionLogError;
    return NoError;
}

int FolderLock::beginJournal() {
    if (exclusiveWrites_ <= 0 || fd_ < 0) return SystemError;
    const char flag = 1;
    if (::pwrite(fd_, &flag, 1, journalFlagAt) != 1) return errno == ENOSPC ? DiskFull : TransactionLogError;
    return NoError;
}

void FolderLock::endJournal() {
    const char flag = 0;
    if (fd_ >= 0) [[maybe_unused]]
        const ssize_t written = ::pwrite(fd_, &flag, 1, journalFlagAt);
}

void FolderLock::endCommit(bool clearFlag) {
    if (commits_ <= 0) return;
    commits_ = 0;
    if (clearFlag) {
        const char flags[2] = {};
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, flags, 2, flagAt);
    }
    lockByte(ReaderByte, F_UNLCK, false);
}

}  // namespace storage
