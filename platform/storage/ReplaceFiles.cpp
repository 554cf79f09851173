/*
 * Swaps a set of files in a folder through a checksummed list of renames that can be replayed
 * after a crash. replaceFiles first finishes leftover journals, then takes the folder transaction
 * and the share locks, records each staged file's identity, syncs the journal and hands it to
 * rollForward. recoverReplacements parses journals it finds on disk and runs that same
 * rollForward, so a live replace and a recovery cannot differ in how they move files. The byte
 * lock on a journal tells the two apart: while its owner holds it, recovery passes over that
 * journal.
 */
#include "platform/storage/ReplaceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>

#include "platform/runtime/Crc32.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/RandomId.h"
#include "platform/storage/ShareLock.h"

namespace storage {

namespace fs = std::filesystem;

namespace {

std::function<void(const char*)> replaceHook;

void step(const char* name) {
    if (replaceHook) replaceHook(name);
}

constexpr const char* kHeader = "KOVANTRA-REPLACE 1";

// The names are relative to the folder. Device and inode stay 0 when nothing is staged, and are
// then not consulted.
struct Pair {
    std::string staged;  // relative to the folder; empty: move the target aside
    dev_t device = 0;
    ino_t inode = 0;
    std::string target;
};

// The pairs are carried out in list order, which matters when one pair's staged file is another's
// target.
struct Journal {
    std::string id;
    std::string keep;  // relative; empty: replaced targets are removed
    std::vector<Pair> pairs;
};

bool isTps(const fs::path& path) {
    return rt::upper(path.extension().string()) == ".TPS";
}

// A name a journal may carry: relative, inside the folder, no way out of it.
bool plainRelative(const std::string& name) {
    // An absolute name would replace the folder when joined with it by the path operator, so it is
    // refused here.
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : fs::path(name)) {
        if (part == ".." || part == "." || part.empty()) return false;
    }
    // Tab and newline separate the fields and lines of a journal, so a name holding one could not
    // be read back as written.
    return name.find('\n') == std::string::npos && name.find('\t') == std::string::npos;
}

// Works on the path text alone, so a target that does not exist yet is fine. With folder /d,
// /d/sub/a gives sub/a, while /e/a gives ../e/a, which plainRelative then refuses.
std::string relativeTo(const fs::path& folder, const fs::path& path) {
    if (path.empty()) return {};
    return fs::path(path).lexically_relative(folder).string();
}

std::string journalText(const Journal& journal) {
    std::ostringstream text;
    text << kHeader << "\n" << "id=" << journal.id << "\n" << "keep=" << journal.keep << "\n";
    for (const Pair& pair : journal.pairs)
        text << "pair=" << pair.device << ":" << pair.inode << "\t" << pair.staged << "\t" << pair.target << "\n";
    // The checksum covers every byte before the check line, so that line has to come last.
    std::string body = text.str();
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", rt::crc32(body));
    return body + "check=" + crc + "\n";
}

bool parseJournal(const std::string& text, Journal& journal) {
    const auto checkAt = text.rfind("check=");
    // After the body come 6 characters of "check=", 8 hex digits and a newline: a 100-byte body
    // makes a 115-byte journal. A cut or lengthened text fails here. The search runs from the end
    // because a file name may itself contain "check=".
    if (checkAt == std::string::npos || text.size() != checkAt + 6 + 8 + 1 || text.back() != '\n') return false;
    const std::string body = text.substr(0, checkAt);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", rt::crc32(body));
    if (text.compare(checkAt + 6, 8, crc) != 0) return false;
    std::istringstream lines(body);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) return false;
    while (std::getline(lines, line)) {
        if (line.rfind("id=", 0) == 0) {
            journal.id = line.substr(3);
        } else if (line.rfind("keep=", 0) == 0) {
            journal.keep = line.substr(5);
            if (!journal.keep.empty() && !plainRelative(journal.keep)) return false;
        } else if (line.rfind("pair=", 0) == 0) {
            Pair pair;
            const auto tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            if (tab1 == std::string::npos || tab2 == std::string::npos) return false;
            unsigned long long device = 0, inode = 0;
            if (std::sscanf(line.c_str() + 5, "%llu:%llu", &device, &inode) != 2) return false;
            pair.device = static_cast<dev_t>(device);
            pair.inode = static_cast<ino_t>(inode);
            pair.staged = line.substr(tab1 + 1, tab2 - tab1 - 1);
            pair.target = line.substr(tab2 + 1);
            if ((!pair.staged.empty() && !plainRelative(pair.staged)) || !plainRelative(pair.target)) return false;
            journal.pairs.push_back(pair);
        } else {
            return false;
        }
    }
    return !journal.id.empty();
}

// Does not follow links, so a symbolic link put under the staged name does not count as the file.
// In a chain 02 to 03, then 01 to 02, the name 02 afterwards holds the inode that was 01; a replay
// sees the mismatch and leaves the first pair alone.
bool sameFile(const fs::path& path, dev_t device, ino_t inode) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device &&
           info.st_ino == inode;
}

bool present(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Performs every pair not yet done. Idempotent: a pair whose staged name no
// longer holds its file is taken as done.
bool rollForward(const fs::path& folder, const Journal& journal, std::string* reason) {
    const fs::path keep = journal.keep.empty() ? fs::path() : folder / journal.keep;
    if (!keep.empty()) {
        std::error_code error;
        fs::create_directories(keep, error);
    }
    for (const Pair& pair : journal.pairs) {
        const fs::path target = folder / pair.target;
        // With nothing staged there is no identity to compare, so the pair counts as done once its
        // target is gone.
        const bool pending =
            pair.staged.empty() ? present(target) : sameFile(folder / pair.staged, pair.device, pair.inode);
        if (!pending) continue;
        // The old target leaves before the new file arrives. Killed in between, a replay finds the
        // staged file still pending and no target, skips this move and goes on to the rename.
        if (!keep.empty() && present(target)) {
            if (::rename(target.c_str(), (keep / target.filename()).c_str()) != 0) {
                if (reason) *reason = target.string() + ": " + std::strerror(errno);
                return false;
            }
            step("moved");
        } else if (pair.staged.empty()) {
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) return false;
        }
        if (!pair.staged.empty()) {
            // Without a keep folder the old target is still in place here, and rename replaces it
            // in one step, so the name is never missing.
            if (::rename((folder / pair.staged).c_str(), target.c_str()) != 0) {
                if (reason) *reason = target.string() + ": " + std::strerror(errno);
                return false;
            }
            step("renamed");
        }
    }
    // The renames are synced before returning, because the caller removes the journal next and
    // could not repeat them after that.
    storage::files::syncFolder(folder);
    if (!keep.empty()) storage::files::syncFolder(keep);
    return true;
}

// A write may take only part of the text, so it continues from the count already written. An
// interrupted call is repeated; a result of zero counts as failure, which keeps the loop from
// spinning.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

// Resolves to whole seconds, so two calls within the same second give the same stamp.
std::string keepStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

int recoverReplacements(const fs::path& folder) {
    int rolled = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only "<16 hex digits>.tpr", a regular file of this folder.
        if (name.size() != 20 || name.substr(16) != ".tpr") continue;
        // In a well-formed name the first character that is not a hex digit is the dot at index
        // 16; a smaller index means a bad digit.
        if (name.find_first_not_of("0123456789abcdef") < 16) continue;
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // The lock is tried without waiting, so a replace still running in another process does
        // not hold up recovery.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > (1 << 20) ||
            !storage::files::lockByte(fd, 0, F_WRLCK, false)) {
            ::close(fd);  // its owner still works on it
            continue;
        }
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        const bool read = ::pread(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        Journal journal;
        // The id inside must match the file name, so a journal copied under another name is not
        // carried out.
        if (read && parseJournal(text, journal) && journal.id == name.substr(0, 16)) {
            // When a rename fails the journal stays, and a later call tries the remaining pairs
            // again.
            if (rollForward(folder, journal, nullptr)) {
                ::unlink(entry.path().c_str());
                storage::files::syncFolder(folder);
                ++rolled;
            }
        } else {
            // Never complete: written before anything moved.
            ::unlink(entry.path().c_str());
            storage::files::syncFolder(folder);
        }
        ::close(fd);
    }
    return rolled;
}

int replaceFiles(const fs::path& folder, const std::vector<StagedFile>& files, const fs::path& keepFolder,
                 std::string* reason) {
    // Older journals go first: one finished later could put its staged files over the targets
    // replaced now.
    recoverReplacements(folder);
    auto folderLock = storage::FolderLock::open(folder);
    if (!folderLock) return storage::SystemError;
    if (int rc = folderLock->beginTransaction(std::chrono::seconds(10))) {
        if (reason) *reason = folder.string();
        return rc;
    }
    // Ends the transaction on every return below. The share locks are declared after it and so are
    // released before it.
    struct Release {
        storage::FolderLock& lock;
        ~Release() { lock.endTransaction(); }
    } release{*folderLock};

    std::vector<std::unique_ptr<storage::ShareLock>> locks;
    Journal journal;
    journal.id = randomHexId();
    journal.keep = relativeTo(folder, keepFolder);
    for (const StagedFile& file : files) {
        Pair pair;
        pair.target = relativeTo(folder, file.target);
        if (!file.staged.empty()) {
            pair.staged = relativeTo(folder, file.staged);
            struct stat info {};
            if (::lstat(file.staged.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                if (reason) *reason = file.staged.string();
                return storage::FileNotFound;
            }
            pair.device = info.st_dev;
            pair.inode = info.st_ino;
        }
        // The same test parseJournal applies, made before anything is written, so that recovery
        // does not reject these names later.
        if (!plainRelative(pair.target) || (!pair.staged.empty() && !plainRelative(pair.staged))) {
            if (reason) *reason = file.target.string();
            return storage::InvalidFileName;
        }
        if (isTps(file.target)) {
            auto lock = std::make_unique<storage::ShareLock>();
            // Deny-all conflicts with any other open that reads or writes the file. A refusal
            // returns before the journal exists, and the locks already taken go with the vector.
            if (int rc = lock->acquire(file.target.string() + "-lock",
                                       storage::open_mode::readWrite | storage::open_mode::denyAll)) {
                if (reason) *reason = file.target.filename().string();
                return rc;
            }
            locks.push_back(std::move(lock));
        }
        journal.pairs.push_back(pair);
    }

    step("locked");
    const fs::path journalPath = folder / (journal.id + ".tpr");
    const int fd = ::open(journalPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (reason) *reason = journalPath.string() + ": " + std::strerror(errno);
        return storage::SystemError;
    }
    // Kept until the descriptor is closed at the end, which spans all the renames.
    storage::files::lockByte(fd, 0, F_WRLCK, true);
    // Both syncs are needed before the first rename: one for the journal's contents, one for its
    // name in the folder.
    if (!writeAll(fd, journalText(journal)) || ::fsync(fd) != 0 || !storage::files::syncFolder(folder)) {
        ::close(fd);
        ::unlink(journalPath.c_str());
        if (reason) *reason = journalPath.string() + ": " + std::strerror(errno);
        return storage::SystemError;
    }
    step("journal");
    const bool done = rollForward(folder, journal, reason);
    if (done) {
        // A process ended here leaves a journal whose pairs are all done; recovery then moves
        // nothing and just removes it.
        step("commit");
        ::unlink(journalPath.c_str());
        storage::files::syncFolder(folder);
    }
    ::close(fd);  // a journal left behind is finished by the next recovery
    return done ? 0 : storage::SystemError;
}

namespace testing {
// An empty function turns the calls off again, since step tests the hook before calling it.
void setReplaceHook(std::function<void(const char*)> hook) {
    replaceHook = std::move(hook);
}
}  // namespace testing

}  // namespace storage
