// twsys: the older build of the backup program. It backs the data set up to
// a removable drive (A, B or D, each a folder named in the drive-letter
// settings) through the zip program kvzip beside it, keeping the three
// generations in the data folder, and restores the data set from one of
// them or from a drive's archive.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace twsys {

int Twsys(const std::vector<std::string>& arguments);
void Main();
void MakeBackups();
void RestoreBackups();

// The zip program run for every archive command: kvzip beside this program
// unless a test sets another.
std::filesystem::path& kvzipProgram();

}  // namespace twsys
