/*
 * Provides the folders page files are written to: a root for one user and below it one folder per
 * PageRun, removed with the object. pageRoot makes or checks the root on each call; when it
 * returns an empty path, the sweep and the constructor do nothing. The process id at the start of
 * a run folder's name lets the sweep tell leftovers from folders in use.
 */
#include "platform/report/PageFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace report {

namespace {

// Makes the folder (0700) or accepts an existing one only when it is a real
// folder of this user; then makes sure nobody else may enter it.
bool privateFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

std::atomic<unsigned> runCounter{0};

}  // namespace

std::filesystem::path pageRoot() {
    std::filesystem::path base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        base = std::filesystem::path(runtime) / "kovantra";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        base = std::filesystem::path(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") /
               ("kovantra-" + std::to_string(::getuid()));
    }
    if (!privateFolder(base)) return {};
    std::filesystem::path root = base / "pages";
    if (!privateFolder(root)) return {};
    return root;
}

void sweepPageFolders() {
    const std::filesystem::path root = pageRoot();
    if (root.empty()) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        const long pid = std::strtol(name.c_str(), nullptr, 10);
        // strtol stops at the dash: "4711-3" gives 4711, while a name without a leading number
        // gives 0 and is removed. Signal 0 only asks whether the process exists; EPERM means it
        // does, under another user. Without pid > 0, kill(0, 0) would address the own process
        // group and succeed.
        const bool alive = pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (alive) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

PageRun::PageRun() {
    const std::filesystem::path root = pageRoot();
    if (root.empty()) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path folder =
            root / (std::to_string(::getpid()) + "-" + std::to_string(runCounter.fetch_add(1) + 1));
        if (::mkdir(folder.c_str(), 0700) == 0) {
            folder_ = std::move(folder);
            return;
        }
        // A name already taken only costs a number; any other error leaves folder_ empty and ok()
        // false.
        if (errno != EEXIST) return;
    }
}

PageRun::~PageRun() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Check ok() first: with an empty folder_ the result would be relative to the current folder. Page
// 12 gives "page-0012.kvp"; longer numbers are not cut.
std::filesystem::path PageRun::pageFile(std::int32_t page) const {
    char name[32];
    std::snprintf(name, sizeof name, "page-%04d.kvp", static_cast<int>(page));
    return folder_ / name;
}

}  // namespace report
