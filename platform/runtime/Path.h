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
// - File operations report failure by their result and through the thread's
//   error status (rt::errorCode()), never by an exception.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
