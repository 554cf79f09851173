#include "platform/storage/ShareLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <list>
#include <mutex>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"

namespace storage {
namespace {

enum : off_t { Gate = 0, Reads = 1, Writes = 2, DeniesRead = 3, DeniesWrite = 4 };

using files::lockByte;

// The bytes of `wanted` (indexed by byte, 1-4) in runs of neighbours, each
// run as one call: `act(first, count)` false stops and answers false.
template <class Act>
bool eachRun(const bool (&wanted)[5], const Act& act) {
    for (off_t byte = Reads; byte <= DeniesWrite;) {
        if (!wanted[byte]) {
            ++byte;
            continue;
        }
        off_t end = byte;
        while (end + 1 <= DeniesWrite && wanted[end + 1]) ++end;
        if (!act(byte, end - byte + 1)) return false;
        byte = end + 1;
    }
    return true;
}

// Whether any other open holds one of the bytes; when the system cannot
// say, it is taken as held.
bool heldByOther(int fd, const bool (&bytes)[5]) {
    return !eachRun(bytes, [fd](off_t first, off_t count) {
        return !files::bytesHeldElsewhere(fd, first, count).value_or(true);
    });
}

// Takes the bytes shared; false when one of them could not be taken.
bool takeShared(int fd, const bool (&bytes)[5]) {
    return eachRun(
        bytes, [fd](off_t first, off_t count) { return files::lockBytes(fd, first, count, F_RDLCK, false); });
}

// Descriptors of lock files an open let go of, holding no byte any more,
// kept for the next open of the same file (on any logical thread): that open
// takes its gate on one instead of opening the lock file by its path again,
// and finds under the gate whether the path still names it, as after any
// open. A forked child never uses its parent's.
struct Kept {
    std::string path;
    int fd;
    unsigned forkSeen;
};
struct KeptDescriptors {
    std::mutex mutex;
    std::list<Kept> kept;  // oldest first
};
KeptDescriptors& keptDescriptors() {
    static auto* k = new KeptDescriptors();  // never destroyed: opens may end after static destruction
    return *k;
}
constexpr std::size_t keptLimit = 64;

int takeKept(const std::string& path) {
    KeptDescriptors& k = keptDescriptors();
    std::lock_guard lock(k.mutex);
    for (auto it = k.kept.begin(); it != k.kept.end(); ++it) {
        if (it->path != path || it->forkSeen != forkGeneration()) continue;
        const int fd = it->fd;
        k.kept.erase(it);
        return fd;
    }
    return -1;
}

// Lets go of every byte `fd` holds and keeps it for the next open of `path`.
void giveBack(const std::string& path, int fd) {
    if (!files::lockBytes(fd, 0, 0, F_UNLCK, false)) {
        ::close(fd);
        return;
    }
    int closing = -1;
    {
        KeptDescriptors& k = keptDescriptors();
        std::lock_guard lock(k.mutex);
        std::erase_if(k.kept, [](const Kept& kept) { return kept.forkSeen != forkGeneration(); });
        k.kept.push_back({path, fd, forkGeneration()});
        if (k.kept.size() > keptLimit) {
            closing = k.kept.front().fd;
            k.kept.pop_front();
        }
    }
    if (closing >= 0) ::close(closing);
}

// Closes every kept descriptor (when the process has none left to open with).
bool closeKept() {
    KeptDescriptors& k = keptDescriptors();
    std::list<Kept> closing;
    {
        std::lock_guard lock(k.mutex);
        closing.swap(k.kept);
    }
    for (const Kept& kept : closing)
        if (kept.forkSeen == forkGeneration()) ::close(kept.fd);
    return !closing.empty();
}

// Whether the path still names the file open on fd (a remover may have
// unlinked it since it was opened).
bool stillAtPath(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

ShareLock::~ShareLock() {
    release();
}

int ShareLock::acquire(const std::string& lockPath, std::uint8_t mode) {
    release();
    int fd = -1;
    for (;;) {
        // The lock file is there but for a file's first open: it is opened
        // as it is, and made (with the folder's mode and group) only when missing.
        fd = takeKept(lockPath);
        if (fd < 0) fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE) && closeKept())
            fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT) {
            const std::filesystem::path folder = std::filesystem::path(lockPath).parent_path();
            fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        folderFileMode(folder));
            if (fd >= 0)
                adoptFolderOwnership(fd, folder);
            else if (errno == EEXIST)
                fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd < 0) {
            if (errno != EACCES && errno != EROFS && errno != EPERM) return SystemError;
            // A lock no one can take here: only a data file that cannot be
            // written anyway (read-only media, a read-only file) opens
            // without it; anything else would ignore other users' locks.
            const std::string data = lockPath.substr(0, lockPath.size() - 5);
            const bool readOnlyFile = ::access(data.c_str(), F_OK) == 0 && ::access(data.c_str(), W_OK) != 0;
            return readOnlyFile ? NoError : AccessDenied;
        }
        // The gate is held only for the few calls below, so a blocking wait is short.
        if (!lockByte(fd, Gate, F_WRLCK, true)) {
            ::close(fd);
            return SystemError;
        }
        // A lock file is unlinked only under its gate; one unlinked while we
        // waited for the gate is no longer shared with anyone: start again.
        if (stillAtPath(fd, lockPath)) break;
        ::close(fd);
    }
    const std::uint8_t access = mode & 0x0F;
    const std::uint8_t sharing = mode & 0xF0;
    const bool reads = access != open_mode::writeOnly;
    const bool writes = access != open_mode::readOnly;
    const bool denyRead = sharing == open_mode::denyAll || sharing == open_mode::denyRead;
    // The old platform's compatibility mode (0) behaves as deny write.
    const bool denyWrite = sharing == open_mode::denyAll || sharing == open_mode::denyWrite || sharing == 0;

    // Refused when another open denies what this one does, or does what it
    // denies; else it says what it does and denies. Neighbouring bytes are
    // looked at and taken in one call.
    const bool conflicting[5] = {false, denyRead, denyWrite, reads, writes};
    const bool saying[5] = {false, reads, writes, denyRead, denyWrite};
    bool refused = heldByOther(fd, conflicting);
    if (!refused) refused = !takeShared(fd, saying);
    if (refused) {
        giveBack(lockPath, fd);  // with the gate and whatever it took
        return AccessDenied;
    }
    lockByte(fd, Gate, F_UNLCK, false);
    fd_ = fd;
    path_ = lockPath;
    exclusive_ = denyRead && denyWrite;
    return NoError;
}

void ShareLock::releaseAndRemove() {
    if (fd_ >= 0 && exclusive_ && lockByte(fd_, Gate, F_WRLCK, true) && stillAtPath(fd_, path_)) {
        ::unlink(path_.c_str());
        ::close(fd_);  // a lock file gone: nothing to keep it for
        fd_ = -1;
    }
    release();
}

void ShareLock::release() {
    if (fd_ >= 0) giveBack(path_, fd_);
    fd_ = -1;
    exclusive_ = false;
}

}  // namespace storage
