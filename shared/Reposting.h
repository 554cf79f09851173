// The re-posting of an animal's derived fields after its records changed:
// the cycle days of one lactation's heats, services and pregnancy checks with
// the cow's last-service and in-calf summary, and the gains of its weighings
// with its last-mass summary. Both run on the caller's thread through its
// access managers and write straight to the files.
#pragma once

#include <cstdint>

namespace dict {
struct ZTC10Record;
}

namespace shared {

// The cow in the ZTC10 buffer: cycle days of her records in `lactation`; for
// her current lactation also her service and pregnancy fields.
void FCREPOSTCYCLES(std::uint16_t lactation);

// The animal `animalNumber`: gains of its weighings and its last mass,
// condition score and height. Leaves the ZTC10 buffer holding the animal as
// written.
void FCREPOSTMASS(std::uint32_t animalNumber);

// FCREPOSTMASS for an animal the caller has just read or written: `stored`
// is its record as it stands in the file, so it is not fetched again.
void repostMassOf(const dict::ZTC10Record& stored);

// The same for a caller that writes the animal itself, in one write with its
// own changes: `animal` is the thread's ZTC10 buffer holding the record read
// last. The gains of its weighings are rewritten and its last mass, condition
// score and height laid into the buffer; the ZTC10 file stays on that record.
void repostMassBeforeWrite(dict::ZTC10Record& animal);

// For a caller that adds a weighing of `animal` (the thread's ZTC10 buffer
// holding at least its number, birth date, birth mass, sex and dam code) and
// writes the animal itself: adds the weighing in the ZTM10 buffer with its
// gains, rewrites the gains of the animal's other weighings where they
// change and lays its last mass, condition score and height into `animal`,
// as repostMassBeforeWrite after the add does. The ZTC10 file is left alone.
// 0, or the add's error.
int addWeighingReposting(dict::ZTC10Record& animal);

// The data set's gestation length: S01:GESTATIONDAYS of the first settings
// record, the default 279 days when there is none or it holds 0.
std::uint16_t gestationDays();

}  // namespace shared
