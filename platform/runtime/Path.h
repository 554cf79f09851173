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

#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace rt
