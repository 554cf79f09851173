// Records a data set starts with: the program settings record of ZTS01,
// created by whichever of two procedures first finds the file empty (each
// with its own defaults; the first one's values stay), and the twelve months
// of the diary calendar (DBMONTH), added when month 1 cannot be read.
#pragma once

#include <array>

#include "dictionary/Records.h"

namespace dict {

enum class SettingsCreator {
    UserSpecs,    // the program-settings form
    CertifyCalf,  // the pregnancy certification
};

// The settings record that `creator` adds to an empty ZTS01. Only the eight
// day counts are set; S01:SORTANIMALSNUMBER keeps what the buffer holds.
void primeSettings(ZTS01Record& settings, SettingsCreator creator);

// The days a calving is expected after the last service when the settings
// hold no gestation period (the calving-season results count with it).
inline constexpr std::uint16_t defaultGestationDays = 279;

// The twelve DBMONTH records in the language in use (2 is Afrikaans).
std::array<DBMONTHRecord, 12> diaryMonths(int languageNo);

}  // namespace dict
