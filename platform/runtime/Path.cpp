// File names and file operations; see Path.h.
#include "platform/runtime/Path.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <unistd.h>
#include <system_error>
#include <vector>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Two directory entries (UTF-8) name one file when their Windows-1252 forms
// match without regard to case. Names with characters outside Windows-1252
// match only exactly.
bool sameNameWithoutCase(const std::string& a, const std::string& b) {
    // An exact match needs no conversion, so two identical names outside Windows-1252 still count
    // as one file.
    if (a == b) return true;
    std::string a1252 = fromUtf8(a), b1252 = fromUtf8(b);
    // A name that does not survive the trip to Windows-1252 and back has lost characters there,
    // and two different names could then look alike. Such a pair is refused here.
    if (toUtf8(a1252) != a || toUtf8(b1252) != b) return false;
    return a1252.size() == b1252.size() && equalNoCase(a1252, b1252);
}

// Leaves the failure in the thread's error status; always false.
bool failed(const std::error_code& error, std::string_view what) {
    // Errors that none of the cases below picks out keep this general code.
    int code = kFileSystemError;
    std::string text = "File System Error";
    if (error == std::errc::no_such_file_or_directory) {
        code = kFileNotFound;
        text = "File Not Found";
    } else if (error == std::errc::not_a_directory) {
        code = kPathNotFound;
        text = "Path Not Found";
    } else if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
               error == std::errc::file_exists || error == std::errc::read_only_file_system ||
               error == std::errc::device_or_resource_busy) {
        // A target that already exists counts as access denied too; renameFile() relies on this
        // for a name that is taken.
        code = kAccessDenied;
        text = "Access Denied";
    }
    // Besides the code and its text, the status gets the system's error number and message, with
    // the name of the operation that failed.
    setError(code, text, std::to_string(error.value()),
             fromUtf8(error.message()) + " (" + std::string(what) + ")");
    return false;
}

}  // namespace

// Leading separators of the name are dropped only when there is a folder: "a\" and "\b" give
// "a/b", while an empty folder and "\b" give "/b", which stays absolute. An empty name adds no
// separator, so "a" stays "a".
std::string joinPath(std::string_view folder, std::string_view name) {
    std::string result(folder);
    for (char& c : result)
        if (c == '\\') c = '/';
    std::string_view rest = name;
    while (!rest.empty() && isSeparator(rest.front()) && !result.empty()) rest.remove_prefix(1);
    if (!result.empty() && !rest.empty() && !isSeparator(result.back())) result += '/';
    for (char c : rest) result += c == '\\' ? '/' : c;
    return result;
}

fs::path nativePath(std::string_view name) {
    std::string text = toUtf8(name);
    // Replacing after the conversion is sound because no byte of a multi-byte UTF-8 character
    // equals a backslash.
    std::replace(text.begin(), text.end(), '\\', '/');
    return fs::path(text);
}

fs::path findWithoutCase(const fs::path& absolute) {
    std::error_code error;
    // The spelling as given wins, even when entries differing only in case lie beside it. It also
    // spares the usual case a walk through the folders.
    if (fs::exists(absolute, error)) return absolute;
    fs::path found = absolute.root_path();
    // Turns false at the first component without a match; nothing below it can exist, so the rest
    // is appended unchecked.
    bool searching = true;
    for (const auto& part : absolute.relative_path()) {
        // A trailing separator shows up as an empty last component.
        if (part.empty()) continue;
        // An exact match is tried at each level first, so the folder is only read when the given
        // spelling is not there.
        if (searching && !fs::exists(found / part, error)) {
            // Look for one entry whose name differs only in case; the first in
            // name order wins, so the choice never depends on the directory.
            std::vector<std::string> matches;
            std::string wanted = part.string();
            for (fs::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
                std::string name = it->path().filename().string();
                if (sameNameWithoutCase(name, wanted)) matches.push_back(name);
            }
            if (matches.empty()) {
                searching = false;
                found /= part;
            } else {
                // The comparison is by bytes, where capitals come first: with "Data" and "data"
                // present, "DATA" finds "Data".
                found /= *std::min_element(matches.begin(), matches.end());
            }
            // A folder that cannot be read counts as one without a match, and its error must not
            // leak into the next component.
            error.clear();
            continue;
        }
        found /= part;
    }
    return found;
}

fs::path resolvePath(const fs::path& path) {
    fs::path absolute = path.is_absolute() ? path : currentFolder() / path;
    // This folds ".." in the text alone, before any lookup: "/a/link/.." becomes "/a/" wherever
    // the link points.
    absolute = absolute.lexically_normal();
    // Normalizing "/data/sub/" or "/data/sub/x/.." leaves a trailing separator and so an empty
    // file name. Dropping it lets parent_path(), filename() and added endings such as ".new" work
    // on the real last name. The root keeps its separator.
    if (absolute.has_parent_path() && !absolute.has_filename() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return findWithoutCase(absolute);
}

fs::path resolvePath(std::string_view name) {
    if (hasDriveLetter(name)) {
        const std::string mapped = mapDriveLetter(name);
        // The empty path tells callers that the drive has no folder; mapDriveLetter() has already
        // set the error status.
        if (mapped.empty()) return {};
        // The path overload does not look for drive letters, so a mapped name is never mapped a
        // second time.
        return resolvePath(nativePath(mapped));
    }
    return resolvePath(nativePath(name));
}

// ---- drive letters ------------------------------------------------------------

namespace {

// One map serves all threads of the process. The lock must be held for every use of folders, whose
// slots 0 to 25 stand for A to Z.
struct DriveMap {
    std::mutex lock;
    std::optional<std::array<std::string, 26>> folders;  // unset until read or set
};

DriveMap& driveMap() {
    static DriveMap map;
    return map;
}

// Gives 2 for both "c" and "C", and -1 for a character outside A to Z, so callers must test the
// result before using it as an index.
int driveIndex(char letter) {
    const char upper = static_cast<char>(upperChar(letter));
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

std::array<std::string, 26> foldersIn(std::string_view file) {
    std::array<std::string, 26> folders;
    // This must be the path overload, which knows no drive letters. driveFolder() gets here while
    // holding the map's lock, and a drive lookup would try to take the same lock again.
    const fs::path settings = resolvePath(nativePath(file));
    for (int i = 0; i < 26; ++i) {
        const std::string key(1, static_cast<char>('A' + i));
        std::string folder = getIni("Drives", key, "", settings.string());
        if (folder.empty()) continue;
        fs::path path = nativePath(folder);
        // With the settings in "/opt/app/Drives.ini", the entry "../data" stands for "/opt/data".
        if (path.is_relative()) path = settings.parent_path() / path;
        // Kept as Windows-1252, because mapDriveLetter() joins it with names in that encoding.
        folders[static_cast<std::size_t>(i)] = fromUtf8(path.lexically_normal().string());
    }
    return folders;
}

// The folders, read from the program folder's drive settings on first need.
std::array<std::string, 26>& folders(DriveMap& map) {
    // The caller must hold the map's lock, also while it uses the returned reference. An array of
    // empty folders still counts as read, so absent settings are not looked for again at each
    // call.
    if (!map.folders) {
        std::error_code error;
        // The link names the running executable, so the settings are found whatever the current
        // folder is. If it cannot be read, no letter has a folder.
        const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
        map.folders =
            error ? std::array<std::string, 26>{} : foldersIn(fromUtf8((program / "Drives.ini").string()));
    }
    return *map.folders;
}

}  // namespace

bool hasDriveLetter(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && driveIndex(name[0]) >= 0;
}

std::string driveFolder(char letter) {
    const int i = driveIndex(letter);
    if (i < 0) return {};
    DriveMap& map = driveMap();
    std::lock_guard guard(map.lock);
    // Returns a copy made under the lock, so the caller is not affected when another thread
    // changes the map.
    return folders(map)[static_cast<std::size_t>(i)];
}

void setDriveFolder(char letter, std::string_view folder) {
    const int i = driveIndex(letter);
    if (i < 0) return;
    DriveMap& map = driveMap();
    std::lock_guard guard(map.lock);
    // Setting a letter before any lookup starts from an empty map. The map then counts as read,
    // and folders() will not load Drives.ini by itself.
    if (!map.folders) map.folders.emplace();
    (*map.folders)[static_cast<std::size_t>(i)] = std::string(folder);
}

void readDriveFolders(std::string_view file) {
    // The file is read before the lock is taken, so other threads wait only for the exchange of
    // the finished array.
    auto read = foldersIn(file);
    DriveMap& map = driveMap();
    std::lock_guard guard(map.lock);
    map.folders = std::move(read);
}

std::string mapDriveLetter(std::string_view name) {
    if (!hasDriveLetter(name)) return std::string(name);
    const std::string folder = driveFolder(name[0]);
    if (folder.empty()) {
        setError(kPathNotFound, "Path Not Found", {},
                 "drive " + std::string(1, static_cast<char>(upperChar(name[0]))) +
                     ": stands for no folder ([Drives])");
        return {};
    }
    // With "/srv/weighbridge" for C, "c:\scale\read.dat" gives "/srv/weighbridge/scale/read.dat".
    // "c:" alone gives the folder itself, and "c:x" is taken the same way as "c:\x".
    std::string_view rest = name.substr(2);
    while (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
    return joinPath(folder, rest);
}

// ---- whole files ----------------------------------------------------------------

namespace {

bool syncFile(const fs::path& path) {
    // Read access is enough for fsync, so the file need not be writable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The folder's entry of a renamed file reaches the disk too.
void syncFolder(const fs::path& folder) {
    // A target without a folder part has an empty parent path, which here means the current
    // directory of the process. The rename is already done at this point, so a failure to sync is
    // not reported.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::error_code replaceFile(const fs::path& written, const fs::path& target) {
    std::error_code error;
    // When both names already lead to the same file there is nothing to move, and success is
    // returned.
    if (fs::equivalent(written, target, error)) return {};
    // The comparison can fail merely because the target does not exist yet, which is no error
    // here.
    error.clear();
    // The content must be on disk before the rename. Otherwise a crash could leave the target's
    // name on a file whose data never arrived.
    if (!syncFile(written)) {
        error = std::error_code(errno, std::generic_category());
        failed(error, "replace");
        return error;
    }
    // A rename replaces the target in one step on the same file system.
    fs::rename(written, target, error);
    if (!error) {
        syncFolder(target.parent_path());
        return {};
    }
    // Across file systems: copy beside the target first, then swap it in.
    error.clear();
    // Beside the target means on the target's file system, so the last step can again be a single
    // rename. Any failed rename above leads here, not only one across file systems.
    fs::path staging = target;
    staging += ".partial";
    // Overwriting takes care of a staging file left by an interrupted run.
    fs::copy_file(written, staging, fs::copy_options::overwrite_existing, error);
    if (!error && !syncFile(staging)) error = std::error_code(errno, std::generic_category());
    if (!error) fs::rename(staging, target, error);
    if (error) {
        // A separate code for the cleanup, so that the first failure is the one reported.
        std::error_code ignored;
        fs::remove(staging, ignored);
        failed(error, "replace");
        return error;
    }
    syncFolder(target.parent_path());
    // The source goes last, once the target is complete. An error from here on is reported
    // although the new content is already in place.
    fs::remove(written, error);
    if (error) failed(error, "replace");
    return error;
}

bool writeWholeFile(std::string_view name, std::string_view bytes) {
    const fs::path path = resolvePath(name);
    // Empty only for a drive letter without a folder, and the error status is already set for
    // that.
    if (path.empty()) return false;
    fs::path temporary = path;
    temporary += ".new";
    // Written beside the target, so the final rename stays on one file system. Truncating clears
    // what an earlier interrupted write left there.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(std::error_code(errno, std::generic_category()), "write");
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from what is done. Empty
        // content skips the loop and gives an empty file.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The error is saved before close and unlink, which may change errno. A write of zero
            // bytes sets no errno and is reported as a full disk.
            const std::error_code error(n < 0 ? errno : ENOSPC, std::generic_category());
            ::close(fd);
            ::unlink(temporary.c_str());
            return failed(error, "write");
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // Saved before close can overwrite it; it only counts when the sync failed.
    const int syncError = errno;
    ::close(fd);
    std::error_code error;
    if (synced) fs::rename(temporary, path, error);
    // A failed sync skips the rename, so the old file stays untouched, and both failures remove
    // the temporary file.
    if (!synced || error) {
        ::unlink(temporary.c_str());
        return failed(synced ? error : std::error_code(syncError, std::generic_category()), "write");
    }
    syncFolder(path.parent_path());
    return true;
}

bool fileExists(std::string_view name) {
    // An empty name would resolve to the current folder and so seem to exist.
    if (name.empty()) return false;
    std::error_code error;
    return fs::exists(resolvePath(name), error);
}

bool removeFile(std::string_view name) {
    std::error_code error;
    fs::path path = resolvePath(name);
    // Looks at a link itself and not at its target, so a link that points nowhere is still found
    // and removed.
    if (!fs::exists(fs::symlink_status(path, error))) return true;
    // Folders are refused before any removal is tried. That leaves no system error, so "is a
    // directory" is reported instead.
    if (fs::is_directory(path, error) || !fs::remove(path, error))
        return failed(error ? error : std::make_error_code(std::errc::is_a_directory), "remove");
    return true;
}

bool renameFile(std::string_view from, std::string_view to) {
    std::error_code error;
    fs::path source = resolvePath(from);
    fs::path target = resolvePath(to);
    if (!fs::exists(source, error))
        return failed(std::make_error_code(std::errc::no_such_file_or_directory), "rename");
    // The lookup ignores case, so renaming "data.tps" to "DATA.TPS" finds the source itself as
    // target. That is allowed, and the last name is then taken as the caller spelled it; a
    // different file in the way is an error.
    if (fs::exists(target, error)) {
        if (!fs::equivalent(source, target, error))
            return failed(std::make_error_code(std::errc::file_exists), "rename");
        // The same file under another spelling: a change of case.
        target = target.parent_path() / nativePath(to).filename();
    }
    fs::rename(source, target, error);
    if (error) return failed(error, "rename");
    return true;
}

bool copyFile(std::string_view from, std::string_view to) {
    std::error_code error;
    fs::path source = resolvePath(from);
    fs::path target = resolvePath(to);
    // A copy onto itself counts as done, because copy_file would report an error for it.
    if (fs::exists(target, error) && fs::equivalent(source, target, error)) return true;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) return failed(error, "copy");
    return true;
}

bool createFolder(std::string_view name) {
    std::error_code error;
    fs::path path = resolvePath(name);
    fs::create_directories(path, error);
    // Judged by what is there afterwards, so a folder that existed before is a success, and a file
    // of that name is a failure.
    if (fs::is_directory(path, error)) return true;
    return failed(error ? error : std::make_error_code(std::errc::not_a_directory), "create folder");
    return false;
}

std::int64_t fileSize(std::string_view name) {
    std::error_code error;
    auto size = fs::file_size(resolvePath(name), error);
    // Failure shows only in the -1; failed() is not called here.
    return error ? -1 : static_cast<std::int64_t>(size);
}

bool matchesMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") return true;
    // Iterative wildcard match with one backtrack point for the last "*".
    std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        // With "zk*.tps" and "zk12.tps", "zk" matches directly and the star first takes nothing.
        // "." then fails against "1" and "2", the star growing by one each time, until ".tps"
        // fits.
        if (m < mask.size() && (mask[m] == '?' || upperChar(mask[m]) == upperChar(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            // A later star replaces the earlier one as the point to return to. That is enough,
            // since the part before it has already matched as early as possible.
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            // Lets the star take one more character and tries the rest of the mask again from
            // there.
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // "name.*" also takes a name without any extension, as Windows does.
    if (m + 2 == mask.size() && mask[m] == '.' && mask[m + 1] == '*') return true;
    return m == mask.size();
}

std::vector<DirectoryEntry> listDirectory(std::string_view mask, bool withFolders) {
    std::string_view folderPart, filePart = mask;
    // Only the part after the last separator is a mask; the folder part is taken literally.
    if (std::size_t cut = mask.find_last_of("/\\"); cut != std::string_view::npos) {
        folderPart = mask.substr(0, cut + 1);
        filePart = mask.substr(cut + 1);
    }
    fs::path folder = resolvePath(folderPart.empty() ? std::string_view(".") : folderPart);
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the listing
    // with the entries found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = fromUtf8(it->path().filename().string());
        if (!matchesMask(name, filePart)) continue;
        // Kept apart from the loop's error, so one entry that cannot be examined does not end the
        // listing.
        std::error_code entryError;
        bool isFolder = it->is_directory(entryError);
        if (isFolder && !withFolders) continue;
        DirectoryEntry entry;
        entry.name = name;
        entry.shortName = name;
        if (!isFolder) entry.size = static_cast<std::int64_t>(it->file_size(entryError));
        auto written = it->last_write_time(entryError);
        // Without a readable time of change, date and time stay 0.
        if (!entryError) {
            std::time_t seconds = std::chrono::system_clock::to_time_t(
                std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                    std::chrono::file_clock::to_sys(written)));
            std::tm local{};
            localtime_r(&seconds, &local);
            entry.date = dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            // Hundredths of a second since midnight: 14:30:05 gives 52205 seconds and so 5220500.
            entry.time = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
        }
        if (isFolder) entry.attributes |= kDirectoryAttribute;
        auto permissions = it->status(entryError).permissions();
        // Only the owner's write bit counts, not whether this process may write.
        if ((permissions & fs::perms::owner_write) == fs::perms::none) entry.attributes |= kReadOnlyAttribute;
        entries.push_back(std::move(entry));
    }
    // Directory order is arbitrary, hence the sort. Names that differ only in case keep the order
    // in which they were read.
    std::stable_sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return compareNoCase(a.name, b.name) < 0;
    });
    return entries;
}

}  // namespace rt
