// File names as the system writes them ("folder\name", ".\mavro.INI",
// "..\zk*.tps") made to work on Linux, and the few file operations the system
// uses.
//
// Guarantees:
// - Names are Windows-1252 texts; they reach the file system as UTF-8.
// - "\" and "/" both separate folders; a relative name is taken against the
//   calling logical thread's current folder at the moment of the call.
// - An existing file or folder is found by name without regard to case, one
//   component at a time ("Tworx.ini" finds "Tworx.Ini"); a component that does
//   not exist keeps the spelling the code gives, so new files are created with
//   that spelling.
// - A name with a drive letter ("c:\scale\read.dat") names a file in the
//   folder that stands for that drive (see Drive letters below), never a
//   folder "c:" under the current folder.
// - File operations report failure by their result and through the thread's
//   error status (rt::errorCode()), never by an exception.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/runtime/Date.h"

namespace rt {

// folder + separator + name, with no doubled separator ("a\" + "b", "a" + "b").
// An empty folder gives the name alone. The result uses "/".
std::string joinPath(std::string_view folder, std::string_view name);

// The name as a file-system path: separators made "/", text made UTF-8. Not
// resolved against anything.
std::filesystem::path nativePath(std::string_view name);

// The file or folder the name stands for now: relative names taken against
// currentFolder(), "." and ".." folded, existing components matched without
// regard to case.
std::filesystem::path resolvePath(std::string_view name);
std::filesystem::path resolvePath(const std::filesystem::path& path);
inline std::filesystem::path resolvePath(const std::string& name) {
    return resolvePath(std::string_view(name));
}
inline std::filesystem::path resolvePath(const char* name) {
    return resolvePath(std::string_view(name));
}

// Finds each existing component of an absolute path without regard to case;
// components from the first missing one on keep their spelling.
std::filesystem::path findWithoutCase(const std::filesystem::path& absolute);

// ---- drive letters -------------------------------------------------------------
//
// Names written for the old platform carry drive letters ("c:\scale\read.dat",
// "D:/export", "c:"). Each letter stands for a folder named by a setting: the
// key of that letter in section [Drives] of the drive settings file
// ("C=/srv/weighbridge"; a relative folder is taken against the settings
// file's own folder). The file is "Drives.ini" in the program's own folder
// unless another is read first; it is read once, when a drive letter is first
// met. A letter with no folder stands for no file: such a name resolves to an
// empty path (the thread's error status says which drive), so nothing is read
// or written in its place.

// Whether the name starts with a drive letter and a colon.
bool hasDriveLetter(std::string_view name);
// The folder that stands for a drive letter (either case); "" when none.
std::string driveFolder(char letter);
// Sets (or with "" removes) the folder of a drive letter for this process.
void setDriveFolder(char letter, std::string_view folder);
// Reads the folders of every drive letter from section [Drives] of `file`,
// replacing those known before.
void readDriveFolders(std::string_view file);
// The name with its drive letter replaced by the letter's folder ("/" as the
// separator); a name without a drive letter as it is; "" for a drive with no
// folder.
std::string mapDriveLetter(std::string_view name);

// ---- whole files ------------------------------------------------------------

// Puts the written file in place of `target` in one step: the new content is
// synced first, and an existing target is replaced only by the rename that
// brings the new file in (across file systems, through a copy beside the
// target). A failure leaves the old file or the new one, never neither and
// never half of one. Returns the error, if any (and sets the error status).
std::error_code replaceFile(const std::filesystem::path& written, const std::filesystem::path& target);
// Writes `bytes` as the whole new content of a file, the same way: beside it,
// synced, then renamed over it. False on failure (the error status says why).
bool writeWholeFile(std::string_view name, std::string_view bytes);

bool fileExists(std::string_view name);  // a file or a folder
bool removeFile(std::string_view name);  // true when the file is gone (also when it never existed)
bool renameFile(std::string_view from,
                std::string_view to);  // never replaces an existing target (kAccessDenied)
bool copyFile(std::string_view from, std::string_view to);  // replaces the target
bool createFolder(std::string_view name);  // with every missing parent; true when it exists afterwards

// The size of a file in bytes; -1 when there is none.
std::int64_t fileSize(std::string_view name);

// ---- directory listings -----------------------------------------------------

// Whether a file name fits a mask the Windows way: without regard to case,
// "*" any run of characters, "?" any one character, "*.*" everything.
bool matchesMask(std::string_view name, std::string_view mask);

inline constexpr std::uint8_t kReadOnlyAttribute = 0x01;
inline constexpr std::uint8_t kDirectoryAttribute = 0x10;

struct DirectoryEntry {
    std::string name;       // Windows-1252
    std::string shortName;  // the same as name: there are no short names here
    DayNumber date = 0;     // last change, local time
    TimeOfDay time = 0;
    std::int64_t size = 0;
    std::uint8_t attributes = 0;
};

// The files of a folder whose names fit the mask ("*.Zip", "Data\\zt*.tps"; a
// relative folder is taken against the current folder), in name order without
// regard to case. Folders are listed only when asked for.
std::vector<DirectoryEntry> listDirectory(std::string_view mask, bool withFolders = false);

}  // namespace rt
