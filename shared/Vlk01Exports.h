// The procedures of VLK01's shared services that other libraries and the
// frame call by name: registered in the procedure registry when the main
// program starts VLK01, removed when it stops it.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

// The library name the entries are registered under.
inline constexpr const char* kVlk01 = "VLK01";

// The calendar's typed entry: Calendar(title, date) (see Calendar.h).
using CalendarSignature = std::int32_t(const std::string& title, std::int32_t& date);

void registerExports();
void unregisterExports();

}  // namespace shared
