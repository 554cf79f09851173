// The date the frames show in their status bar: the weekday's name in the
// user's language, ", " and the long date ("Thursday, December 17, 2026").
// Day 0 (28 December 1800) is a Sunday, so the weekday is the day number
// modulo 7.
#pragma once

#include <string>

#include "platform/runtime/Date.h"

namespace shared {

std::string weekdayDateText(rt::DayNumber day, int language);

}  // namespace shared
