#include "platform/storage/ShareLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <list>
#include <mutex>
#include <unordered_map>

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
// The file a lock-file descriptor is open on never changes: it is learnt
// once, when a look finds the path naming it, and goes along with a kept
// descriptor, so that the next open of it looks only at the path.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};
struct Kept {
    std::string path;
    int fd;
    unsigned forkSeen;
    FileId id;
};
struct KeptDescriptors {
    std::mutex mutex;
    std::list<Kept> kept;                        // oldest first
    std::unordered_map<int, FileId> identities;  // of the descriptors opens hold
};
KeptDescriptors& keptDescriptors() {
    static auto* k = new KeptDescriptors();  // never destroyed: opens may end after static destruction
    return *k;
}
constexpr std::size_t keptLimit = 64;

// A kept descriptor of `path` and the file it is open on, or -1.
int takeKept(const std::string& path, FileId& id) {
    KeptDescriptors& k = keptDescriptors();
    std::lock_guard lock(k.mutex);
    for (auto it = k.kept.begin(); it != k.kept.end(); ++it) {
        if (it->path != path || it->forkSeen != forkGeneration()) continue;
        const int fd = it->fd;
        id = it->id;
        k.kept.erase(it);
        return fd;
    }
    return -1;
}

// Notes the file an open's descriptor is on (`known`), or forgets it.
void noteIdentity(int fd, const FileId* known) {
    KeptDescriptors& k = keptDescriptors();
    std::lock_guard lock(k.mutex);
    if (known)
        k.identities[fd] = *known;
    else
        k.identities.erase(fd);
}

// Lets go of every byte `fd` holds and keeps it for the next open of `path`
// (one whose file was never learnt is closed instead).
void giveBack(const std::string& path, int fd) {
    const bool unlocked = files::lockBytes(fd, 0, 0, F_UNLCK, false);
    int closing = fd;
    {
        KeptDescriptors& k = keptDescriptors();
        std::lock_guard lock(k.mutex);
        const auto known = k.identities.find(fd);
        if (known != k.identities.end()) {
            const FileId id = known->second;
            k.identities.erase(known);
            if (unlocked) {
                std::erase_if(k.kept, [](const Kept& kept) { return kept.forkSeen != forkGeneration(); });
                k.kept.push_back({path, fd, forkGeneration(), id});
                closing = -1;
                if (k.kept.size() > keptLimit) {
                    closing = k.kept.front().fd;
                    k.kept.pop_front();
                }
            }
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
// unlinked it since it was opened); `id` is that file, looked at when not
// known yet.
bool stillAtPath(int fd, const std::string& path, FileId& id, bool known) {
    if (!known) {
        struct stat open {};
        if (fstat(fd, &open) != 0) return false;
        id = {open.st_dev, open.st_ino};
    }
    struct stat named {};
    return ::stat(path.c_str(), &named) == 0 && id.device == named.st_dev && id.inode == named.st_ino;
}

}  // namespace

ShareLock::~ShareLock() {
    release();
}

int ShareLock::acquire(const std::string& lockPath, std::uint8_t mode) {
    release();
    int fd = -1;
    FileId id;
    for (;;) {
        // The lock file is there but for a file's first open: it is opened
        // as it is, and made (with the folder's mode and group) only when missing.
        fd = takeKept(lockPath, id);
        const bool known = fd >= 0;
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
        if (stillAtPath(fd, lockPath, id, known)) break;
        ::close(fd);
    }
    noteIdentity(fd, &id);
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
    FileId id;
    if (fd_ >= 0 && exclusive_ && lockByte(fd_, Gate, F_WRLCK, true) && stillAtPath(fd_, path_, id, false)) {
        ::unlink(path_.c_str());
        noteIdentity(fd_, nullptr);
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
