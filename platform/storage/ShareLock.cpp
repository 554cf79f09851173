#include "platform/storage/ShareLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"

namespace storage {
namespace {

enum : off_t { Gate = 0, Reads = 1, Writes = 2, DeniesRead = 3, DeniesWrite = 4 };

using files::lockByte;

// Whether any other open holds the byte; when the system cannot say, it is
// taken as held.
bool heldByOther(int fd, off_t byte) {
    return files::byteHeldElsewhere(fd, byte).value_or(true);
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

    bool refused = (reads && heldByOther(fd, DeniesRead)) || (writes && heldByOther(fd, DeniesWrite)) ||
                   (denyRead && heldByOther(fd, Reads)) || (denyWrite && heldByOther(fd, Writes));
    if (!refused) {
        refused = (reads && !lockByte(fd, Reads, F_RDLCK, false)) ||
                  (writes && !lockByte(fd, Writes, F_RDLCK, false)) ||
                  (denyRead && !lockByte(fd, DeniesRead, F_RDLCK, false)) ||
                  (denyWrite && !lockByte(fd, DeniesWrite, F_RDLCK, false));
    }
    lockByte(fd, Gate, F_UNLCK, false);
    if (refused) {
        ::close(fd);  // closing the description drops whatever it took
        return AccessDenied;
    }
    fd_ = fd;
    path_ = lockPath;
    exclusive_ = denyRead && denyWrite;
    return NoError;
}

void ShareLock::releaseAndRemove() {
    if (fd_ >= 0 && exclusive_ && lockByte(fd_, Gate, F_WRLCK, true) && stillAtPath(fd_, path_))
        ::unlink(path_.c_str());
    release();
}

void ShareLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    exclusive_ = false;
}

}  // namespace storage
