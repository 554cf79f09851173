// File names as the system gives them: Windows-style separators allowed,
// compared without regard to case when an existing file is looked for.
#pragma once

#include <filesystem>
#include <string>

namespace storage {

// `name` (Windows-1252, '\' or '/' separators) made absolute against the
// current logical thread's folder, each existing component spelled as it is
// on disk; components not found keep the given spelling. A drive letter
// ("c:\scale") stands for its folder (rt::mapDriveLetter); a drive with no
// folder gives an empty path.
std::filesystem::path lookUpPath(const std::string& name);
// The same, and what the lookup learnt of the path it gives: its status
// (following links) where it looked at that path itself, else a status of
// file_type::none (not looked at: ask the file system).
std::filesystem::path lookUpPath(const std::string& name, std::filesystem::file_status& found);
// A name that needs no taking apart (a plain file name in the current
// folder: no folder, drive letter, "." or ".."; or an absolute path in
// normal form; ASCII only) of an entry spelled exactly as given: its path,
// as lookUpPath gives it, and status, found by one look. False (and nothing
// set) for any other name or spelling: lookUpPath finds those.
bool lookUpAsGiven(const std::string& name, std::string& path, std::filesystem::file_status& found);
// As lookUpPath, but only the folders are looked for: the last component
// keeps the given spelling, and its folder is not read through for it. For
// a name this program makes rather than finds (a scratch file of its own).
std::filesystem::path lookUpFolderOf(const std::string& name);

}  // namespace storage
