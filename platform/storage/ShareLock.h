// Sharing modes (deny none / deny write / deny all) between opens of the same
// data file, across logical threads and processes. Each open holds open-file-
// description locks on a small lock file beside the data file
// ("<name>.tps-lock"), so the operating system drops them when a process ends
// and two opens in one process conflict just as two processes do.
//
// Byte 0 is a gate held while an open checks and takes its bytes; bytes 1-4
// say "someone reads", "someone writes", "someone denies reading", "someone
// denies writing", each held shared by every open it applies to. An open is
// refused when another open denies what it wants to do, or does what it wants
// to deny. Removing or renaming the data file removes its lock file too.
#pragma once

#include <cstdint>
#include <string>

namespace storage {

class ShareLock {
public:
    ShareLock() = default;
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;
    ~ShareLock();

    // Tries once to take the lock for `mode` (open_mode access | sharing).
    // Returns 0, AccessDenied when refused, or SystemError.
    int acquire(const std::string& lockPath, std::uint8_t mode);
    void release();
    // Releases a deny-all lock and removes the lock file, which no other open
    // can hold meanwhile; an open that had the old file open finds it gone
    // once it gets the gate and starts again on a new one.
    void releaseAndRemove();
    bool held() const { return fd_ >= 0; }
    // Whether this open is the only one allowed (deny all).
    bool exclusive() const { return exclusive_; }

private:
    int fd_ = -1;
    std::string path_;
    bool exclusive_ = false;
};

}  // namespace storage
