// The calendar date picker: a month view on which the user moves by year,
// month, week and day, or jumps to today, and accepts a date.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

// Opens on `date` (today when it is no valid date); on OK writes the chosen
// date into it and returns 1; any other close returns 0 and leaves it alone.
std::int32_t Calendar(const std::string& title, std::int32_t& date);

}  // namespace shared
