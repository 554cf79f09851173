/*
 * Places and probes open-file-description byte locks through fcntl and flushes folders to disk;
 * the one-byte calls pass through to the range calls, and no state is kept here beyond the
 * kernel's locks.
 */
#include "platform/storage/FileLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace storage::files {
namespace {

struct flock bytes(off_t first, off_t count, short type) {
    // Zeroed because open-file-description locks require l_pid to be 0; fcntl fails with EINVAL
    // otherwise.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = first;
    lock.l_len = count;
    return lock;
}

}  // namespace

bool lockByte(int fd, off_t byte, short type, bool wait) {
    return lockBytes(fd, byte, 1, type, wait);
}

bool lockBytes(int fd, off_t first, off_t count, short type, bool wait) {
    struct flock lock = bytes(first, count, type);
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

std::optional<bool> byteHeldElsewhere(int fd, off_t byte) {
    return bytesHeldElsewhere(fd, byte, 1);
}

std::optional<bool> bytesHeldElsewhere(int fd, off_t first, off_t count) {
    struct flock lock = bytes(first, count, F_WRLCK);
    // The query overwrites the struct: l_type comes back as F_UNLCK when nothing conflicts.
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return std::nullopt;
    return lock.l_type != F_UNLCK;
}

bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace storage::files
