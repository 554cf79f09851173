// File names and file operations; see Path.h.
#include "platform/runtime/Path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/runtime/ErrorClass.h"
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
    if (a == b) return true;
    std::string a1252 = fromUtf8(a), b1252 = fromUtf8(b);
    if (toUtf8(a1252) != a || toUtf8(b1252) != b) return false;
    return a1252.size() == b1252.size() && equalNoCase(a1252, b1252);
}

// Leaves the failure in the thread's error status; always false.
bool failed(const std::error_code& error, std::string_view what) {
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
        code = kAccessDenied;
        text = "Access Denied";
    }
    setError(code, text, std::to_string(error.value()),
             fromUtf8(error.message()) + " (" + std::string(what) + ")");
    return false;
}

}  // namespace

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
    std::replace(text.begin(), text.end(), '\\', '/');
    return fs::path(text);
}

fs::path findWithoutCase(const fs::path& absolute) {
    std::error_code error;
    if (fs::exists(absolute, error)) return absolute;
    fs::path found = absolute.root_path();
    bool searching = true;
    for (const auto& part : absolute.relative_path()) {
        if (part.empty()) continue;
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
                found /= *std::min_element(matches.begin(), matches.end());
            }
            error.clear();
            continue;
        }
        found /= part;
    }
    return found;
}

fs::path resolvePath(const fs::path& path) {
    fs::path absolute = path.is_absolute() ? path : currentFolder() / path;
    absolute = absolute.lexically_normal();
    if (absolute.has_parent_path() && !absolute.has_filename() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return findWithoutCase(absolute);
}

fs::path resolvePath(std::string_view name) {
    return resolvePath(nativePath(name));
}

bool fileExists(std::string_view name) {
    if (name.empty()) return false;
    std::error_code error;
    return fs::exists(resolvePath(name), error);
}

bool removeFile(std::string_view name) {
    std::error_code error;
    fs::path path = resolvePath(name);
    if (!fs::exists(fs::symlink_status(path, error))) return true;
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
    if (fs::exists(target, error) && fs::equivalent(source, target, error)) return true;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) return failed(error, "copy");
    return true;
}

bool createFolder(std::string_view name) {
    std::error_code error;
    fs::path path = resolvePath(name);
    fs::create_directories(path, error);
    if (fs::is_directory(path, error)) return true;
    return failed(error ? error : std::make_error_code(std::errc::not_a_directory), "create folder");
    return false;
}

std::int64_t fileSize(std::string_view name) {
    std::error_code error;
    auto size = fs::file_size(resolvePath(name), error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

bool matchesMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") return true;
    // Iterative wildcard match with one backtrack point for the last "*".
    std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || upperChar(mask[m]) == upperChar(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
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
    if (std::size_t cut = mask.find_last_of("/\\"); cut != std::string_view::npos) {
        folderPart = mask.substr(0, cut + 1);
        filePart = mask.substr(cut + 1);
    }
    fs::path folder = resolvePath(folderPart.empty() ? std::string_view(".") : folderPart);
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = fromUtf8(it->path().filename().string());
        if (!matchesMask(name, filePart)) continue;
        std::error_code entryError;
        bool isFolder = it->is_directory(entryError);
        if (isFolder && !withFolders) continue;
        DirectoryEntry entry;
        entry.name = name;
        entry.shortName = name;
        if (!isFolder) entry.size = static_cast<std::int64_t>(it->file_size(entryError));
        auto written = it->last_write_time(entryError);
        if (!entryError) {
            std::time_t seconds = std::chrono::system_clock::to_time_t(
                std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                    std::chrono::file_clock::to_sys(written)));
            std::tm local{};
            localtime_r(&seconds, &local);
            entry.date = dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            entry.time = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
        }
        if (isFolder) entry.attributes |= kDirectoryAttribute;
        auto permissions = it->status(entryError).permissions();
        if ((permissions & fs::perms::owner_write) == fs::perms::none) entry.attributes |= kReadOnlyAttribute;
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return compareNoCase(a.name, b.name) < 0;
    });
    return entries;
}

}  // namespace rt
