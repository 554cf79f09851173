// The herd calculations every animal, calving and card procedure shares: an
// animal's age as years and months, the split of an animal code into its
// letters and the rest, and the cow summaries kept on the animal record (her
// calvings' inter-calving periods with her last calving, her average
// inter-calving period and average calf birth mass). They run on the caller's
// thread over its record buffers; the summaries are written straight to the
// files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// Age on `date` of an animal born on `birthDate` as "YY:MM" (five characters):
// "0" padded when the birth date is unknown, blanks when the date is unknown
// or lies before the birth, and the years alone from 100 years on.
std::string FCAGE(std::int32_t birthDate, std::int32_t date);

// The letters at the start of the code (bytes 1-14) and the rest of its first
// 14 characters from the first character that is not a letter (bytes 15-28),
// each padded with blanks.
std::string FCGETCODES(std::string_view animalCode);

// The cow in the ZTC10 buffer: the inter-calving period of each of her
// calvings, then her last calving date and lactation number.
void FCCALCICP();

// The cow in the ZTC10 buffer: her average inter-calving period over the
// lactations above 1 and the average non-zero birth mass of her calves,
// written as those two fields of her stored record. Answers the averages as
// worked out, 0 where there was nothing to count (the stored value is kept then).
struct CowAverages {
    std::uint16_t interCalvingPeriod = 0;
    std::uint16_t birthMass = 0;
};
CowAverages FCAVERAGES();

}  // namespace shared
