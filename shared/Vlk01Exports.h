// The procedures of VLK01's shared services that other libraries and the
// frame call by name: registered in the procedure registry when the main
// program starts VLK01, and kept there while the process lives, as a loaded
// library's exports are.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

// The library name the entries are registered under.
inline constexpr const char* kVlk01 = "VLK01";

// The calendar's typed entry: Calendar(title, date) (see Calendar.h).
using CalendarSignature = std::int32_t(const std::string& title, std::int32_t& date);

void registerExports();
// Takes them away again (tests).
void unregisterExports();

}  // namespace shared
