// Derived fields (cycle days, gains, summaries on the animal record) are
// written straight to their files: no relation rules, no field checks. These
// helpers do that write safely: a record is always written over the record it
// was read from, never over whatever record the file happens to stand on.
#pragma once

#include <cstdint>
#include <string_view>

#include "dictionary/Vlk01.h"

namespace shared {

// The index of a key named "PREFIX:NAME" in its file's declaration.
int keyIndex(std::string_view label);

// Writes the buffer over the file's current record (the one last read into it).
int putStraight(dict::FileAccessClass& file);

// Writes the thread's ZTC10 buffer over the animal record of the same number,
// keeping every field of the buffer.
int putAnimalStraight();

}  // namespace shared
