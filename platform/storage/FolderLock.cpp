#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <map>
#include <mutex>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/Journal.h"
#include "platform/storage/LockWait.h"
#include "platform/storage/RandomId.h"

namespace storage {
namespace {

enum : int { WriterByte = 0, ReaderByte = 1, InitByte = 2, PresenceByte = 3 };
constexpr char stateMagic[8] = {'K', 'V', 'F', 'O', 'L', 'D', 'R', '1'};
// Flags: a database may be committing (set under the reader byte), a journal
// may exist (set under the writer byte before it is written). The commit
// counter is odd whenever the committing flag may be set.
constexpr off_t flagAt = 8, journalFlagAt = 9, counterAt = 12, committedAt = 16, idAt = 24, stateSize = 40;

struct Registry {
    std::mutex mutex;
    std::map<std::pair<rt::ThreadId, std::string>, std::weak_ptr<FolderLock>> locks;
    // Locks no logical thread uses any more and that hold nothing, oldest
    // first: the next thread to work in the folder takes one instead of
    // opening and mapping the lock file again. Under its own mutex: a lock
    // let go while the registry's is held must not wait for it.
    std::mutex idleMutex;
    std::list<FolderLock*> idle;
};
constexpr std::size_t idleLimit = 16;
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

// File systems whose pages every process of the machine shares, and no
// other machine writes: a mapped counter is seen by every committer there.
bool localFileSystem(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case 0x2fc12fc1:  // ZFS
            return true;
        default:
            return false;
    }
}

// Opens (making it when missing) the lock file of `folder`: for reading and
// writing, else, when it is not ours to write (another user's file,
// read-only media), for reading: the shared locks can still be held then.
// -1 with errno when there is none and none can be made.
int openLockFile(const std::filesystem::path& folder, bool& writable) {
    const std::filesystem::path path = folder / folderLockName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, folderFileMode(folder));
    if (fd >= 0) {
        adoptFolderOwnership(fd, folder);
    } else if (errno == EEXIST) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    }
    writable = fd >= 0;
    if (fd >= 0 || errno == EMFILE || errno == ENFILE) return fd;
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

std::uint32_t loadCounter(const std::uint32_t* counter) {
    return __atomic_load_n(counter, __ATOMIC_SEQ_CST);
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
    unmapCounter();
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<FolderLock> FolderLock::forCurrentThread(const std::string& folder) {
    auto& r = registry();
    const auto key = std::make_pair(rt::ThreadContext::current().id(), folder);
    std::lock_guard lock(r.mutex);
    for (auto it = r.locks.begin(); it != r.locks.end();)
        it = it->second.expired() ? r.locks.erase(it) : std::next(it);
    if (auto found = r.locks[key].lock(); found && found->forkSeen_ == forkGeneration()) return found;
    FolderLock* taken = nullptr;
    {
        std::lock_guard idle(r.idleMutex);
        for (auto it = r.idle.begin(); it != r.idle.end(); ++it) {
            if ((*it)->folder_.native() != folder) continue;
            taken = *it;
            r.idle.erase(it);
            break;
        }
    }
    if (taken && (taken->forkSeen_ != forkGeneration() || !taken->stillTheFolders())) {
        // Another process's (a parent's), or a lock file no longer the folder's.
        delete taken;
        taken = nullptr;
    }
    // When the last user lets go, a lock that holds nothing waits among the
    // idle ones; any other goes (closing its description drops what it holds).
    const auto letGo = [](FolderLock* gone) {
        const bool keep = gone->forkSeen_ == forkGeneration() && gone->fd_ >= 0 && gone->reads_ == 0 &&
                          gone->writes_ == 0 && gone->exclusiveWrites_ == 0 && gone->commits_ == 0 &&
                          !gone->readByteHeld_;
        if (!keep) {
            delete gone;
            return;
        }
        FolderLock* closing = nullptr;
        {
            auto& reg = registry();
            std::lock_guard idle(reg.idleMutex);
            reg.idle.push_back(gone);
            if (reg.idle.size() > idleLimit) {
                closing = reg.idle.front();
                reg.idle.pop_front();
            }
        }
        delete closing;
    };
    std::shared_ptr<FolderLock> made(taken ? taken : new FolderLock(folder), letGo);
    made->forkSeen_ = forkGeneration();
    r.locks[key] = made;
    return made;
}

bool FolderLock::stillTheFolders() const {
    if (fd_ < 0) return true;  // opened at its first use
    struct stat open {
    }, named{};
    return ::fstat(fd_, &open) == 0 && ::stat((folder_ / folderLockName).c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::unique_ptr<FolderLock> FolderLock::open(const std::filesystem::path& folder) {
    return std::unique_ptr<FolderLock>(new FolderLock(folder));
}

int FolderLock::openFile() {
    if (forkSeen_ != forks.load(std::memory_order_relaxed)) {
        // Inherited from the parent process: start afresh with a description of our own.
        unmapCounter();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        missing_ = writable_ = readByteHeld_ = false;
        reads_ = writes_ = exclusiveWrites_ = commits_ = 0;
        forkSeen_ = forks.load(std::memory_order_relaxed);
    }
    if (fd_ >= 0 || missing_) return NoError;
    bool writable = false;
    const int fd = openLockFile(folder_, writable);
    if (fd >= 0) {
        fd_ = fd;
        writable_ = writable;
        mapCounter();
        return NoError;
    }
    if (errno == EMFILE || errno == ENFILE) return SystemError;
    missing_ = true;
    return NoError;
}

void FolderLock::mapCounter() {
    if (!localFileSystem(fd_)) return;
    // A lock file of ours holds its state from the first open on; one that
    // does not (yet) is read under the lock instead, and so is one too short
    // to map (a mapped page past the file's end cannot be read).
    if (writable_) state();
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size < stateSize) return;
    void* mapping = ::mmap(nullptr, stateSize, PROT_READ, MAP_SHARED, fd_, 0);
    if (mapping == MAP_FAILED) return;
    if (std::memcmp(mapping, stateMagic, sizeof stateMagic) != 0) {
        ::munmap(mapping, stateSize);
        return;
    }
    mapping_ = mapping;
    counter_ = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(mapping) + counterAt);
}

void FolderLock::unmapCounter() {
    if (mapping_) ::munmap(mapping_, stateSize);
    mapping_ = nullptr;
    counter_ = nullptr;
}

int FolderLock::moveCounter(bool odd) {
    std::uint32_t counter = 0;
    if (::pread(fd_, &counter, sizeof counter, counterAt) != static_cast<ssize_t>(sizeof counter))
        counter = 0;
    if ((counter % 2 == 1) == odd) return NoError;
    ++counter;
    if (::pwrite(fd_, &counter, sizeof counter, counterAt) != static_cast<ssize_t>(sizeof counter))
        return errno == ENOSPC ? DiskFull : TransactionLogError;
    return NoError;
}

bool FolderLock::beginOptimisticRead(std::uint32_t& ticket) {
    // The first read of a thread in the folder opens the lock file (and maps
    // its counter) here rather than under the reader lock.
    if ((fd_ < 0 || forkSeen_ != forks.load(std::memory_order_relaxed)) && openFile() != NoError)
        return false;
    if (!counter_ || reads_ > 0 || writes_ > 0 || exclusiveWrites_ > 0 || commits_ > 0) return false;
    ticket = loadCounter(counter_);
    return ticket % 2 == 0;
}

bool FolderLock::stillCurrent(std::uint32_t ticket) const {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return counter_ && loadCounter(counter_) == ticket;
}

bool FolderLock::lockByte(int byte, short type, bool wait) {
    return files::lockByte(fd_, byte, type, wait);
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
        const std::string id = randomHexId();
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
    // The counter goes odd before the flag is set, so a read that finds it
    // even finds no flag either.
    const char flag = 1;
    if (const int rc = moveCounter(true)) {
        lockByte(ReaderByte, F_UNLCK, false);
        return rc;
    }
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
        // The flags clear first: a read that then finds the counter even
        // finds a settled folder.
        const char flags[2] = {};
        if (::pwrite(fd_, flags, 2, flagAt) == 2) moveCounter(false);
    }
    lockByte(ReaderByte, F_UNLCK, false);
}

FolderPresence::~FolderPresence() {
    ::close(fd_);  // closing the description drops its lock
}

std::unique_ptr<FolderPresence> FolderPresence::hold(const std::filesystem::path& folder) {
    bool writable = false;
    const int fd = openLockFile(folder, writable);
    if (fd < 0) return nullptr;
    if (!files::lockByte(fd, PresenceByte, F_RDLCK, false)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FolderPresence>(new FolderPresence(fd));
}

bool folderInUse(const std::filesystem::path& folder) {
    const int fd = ::open((folder / folderLockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;  // never worked in: no program has it open
    const bool held = files::byteHeldElsewhere(fd, PresenceByte).value_or(false);
    ::close(fd);
    return held;
}

}  // namespace storage
