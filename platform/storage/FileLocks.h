#pragma once

// Small POSIX helpers shared by the storage layer's lock files and journals.

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace storage::files {

// Takes (F_RDLCK, F_WRLCK) or drops (F_UNLCK) an open-file-description lock on
// one byte of fd, waiting for it or not; a signal never ends the wait.
bool lockByte(int fd, off_t byte, short type, bool wait);

// The same over `count` bytes from `first`, in one call.
bool lockBytes(int fd, off_t first, off_t count, short type, bool wait);

// Whether another open file description holds the byte of fd (an exclusive
// lock would conflict); nothing when the system cannot say.
std::optional<bool> byteHeldElsewhere(int fd, off_t byte);
// Whether another holds any of `count` bytes from `first`, in one call.
std::optional<bool> bytesHeldElsewhere(int fd, off_t first, off_t count);

// Flushes a folder's entries (a rename, a new or removed file) to disk.
bool syncFolder(const std::filesystem::path& folder);

}  // namespace storage::files
