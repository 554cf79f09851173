// One folder's data files brought to their current layouts in place, by the
// component's unit of work, for a program that holds a copy of a set of its
// own (the merge's FROM copy) rather than a set VlkConv is pointed at.
#pragma once

#include <filesystem>
#include <string>

namespace upgrade {

// The typed procedure `std::string(std::string folder)` (a UTF-8 path): ""
// when every data file in the folder is now in its current layout, otherwise
// the reason nothing was converted, in the user's language (Windows-1252).
inline constexpr const char* kUpgradeDataFolder = "UpgradeDataFolder";

// Converts every file of `folder` stored in an older layout, in one step, as
// VlkConv does for a data set (the files as they were kept in
// "Before-VlkConv-<stamp>" inside the folder). Forgets any declarations made
// earlier in this process: the unit is one of its own.
std::string upgradeDataFolder(const std::filesystem::path& folder);

}  // namespace upgrade
