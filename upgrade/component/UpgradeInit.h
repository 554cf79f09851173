// The upgrade library's start-up.
#pragma once

namespace upgrade {

// The typed procedure `bool(std::string dataFolder)` (a UTF-8 path): true when
// the folder holds a data file stored in an older layout that VlkConv would
// convert.
inline constexpr const char* kHoldsOlderLayout = "HoldsOlderLayout";

// Registers the library's procedures.
void INIT();

}  // namespace upgrade
