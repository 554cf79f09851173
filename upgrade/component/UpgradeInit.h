// The upgrade library's start-up.
#pragma once

namespace upgrade {

// The typed procedure `bool(std::string dataFolder)` (a UTF-8 path): true when
// the folder holds a data file stored in an older layout that VlkConv would
// convert.
inline constexpr const char* kHoldsOlderLayout = "HoldsOlderLayout";
// The typed procedure `std::string(std::string folder)` (UTF-8 paths): the
// name of the first data file of the folder stored in a layout of no known
// version, or unreadable; empty when every one is current or older.
inline constexpr const char* kUnknownLayoutIn = "UnknownLayoutIn";

// Registers the library's procedures.
void INIT();

}  // namespace upgrade
