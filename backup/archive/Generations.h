// The names and the rotation of backup archives, shared by every backup
// program of the system.
//
// - The stem is [USER] "Prog" of the program folder's "Tworx.Ini" cut to 7
//   characters; a stem holding anything but letters and digits (or none)
//   falls back to "TwSys", so it can never name another folder or file.
// - Generations lie in the data folder: stem + "01.Zip" (newest) … "03.Zip";
//   a new one is written as stem + "01.new" and put in place only after its
//   test, by one replace: 02 over 03 (the old 03 goes), 01 over 02, new over 01.
// - The archive on a chosen target folder is target/stem + ".Zip", written as
//   ".Zip.new", tested, then renamed over the old one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace backup {

inline constexpr const char* kDefaultStem = "TwSys";

std::string archiveStem(std::string_view prog);
// The stem as the program folder's "Tworx.Ini" gives it.
std::string archiveStemOf(const std::filesystem::path& programFolder);

std::filesystem::path generationFile(const std::filesystem::path& dataFolder, std::string_view stem, int n);
std::filesystem::path newGenerationFile(const std::filesystem::path& dataFolder, std::string_view stem);
std::filesystem::path targetArchive(const std::filesystem::path& targetFolder, std::string_view stem);
std::filesystem::path newTargetArchive(const std::filesystem::path& targetFolder, std::string_view stem);

// Puts the tested new generation in place (see above). 0 or a storage error.
int rotateGenerations(const std::filesystem::path& dataFolder, std::string_view stem, std::string* reason = nullptr);

// A byte copy of `from` as `to`, synced with its folder (copy_file_range
// where the file system offers it). False with the reason on failure.
bool durableCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::string* reason = nullptr);

}  // namespace backup
