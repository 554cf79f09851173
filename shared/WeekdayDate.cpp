/*
 * Builds the date text by cutting one fixed-width slot out of a packed string of day names,
 * trimming it and adding the long date.
 */
#include "shared/WeekdayDate.h"

#include <string_view>

#include "platform/runtime/Text.h"

namespace shared {

namespace {

// Seven names of nine characters each, Sunday first.
constexpr std::string_view kEnglishDays = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
constexpr std::string_view kAfrikaansDays = "Sondag   Maandag  Dinsdag  Woensdag DonderdagVrydag   Saterdag ";

}  // namespace

std::string weekdayDateText(rt::DayNumber day, int language) {
    const std::string_view days = language == 2 ? kAfrikaansDays : kEnglishDays;
    // The second modulo keeps days before day 0 in range: day -1 gives -1, then 6, Saturday.
    const int weekday = static_cast<int>(((day % 7) + 7) % 7);
    return std::string(rt::clipView(days.substr(static_cast<std::size_t>(weekday) * 9, 9))) + ", " +
           rt::longDateText(day);
}

}  // namespace shared
