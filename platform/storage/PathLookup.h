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

}  // namespace storage
