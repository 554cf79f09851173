// Derived fields (cycle days, gains, summaries on the animal record) are
// written straight to their files: no relation rules, no field checks. These
// helpers do that write safely: a record is always written over the record it
// was read from, never over whatever record the file happens to stand on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "dictionary/Vlk01.h"

namespace shared {

// The index of a key named "PREFIX:NAME" in its file's declaration.
int keyIndex(std::string_view label);

// Writes the buffer over the file's current record (the one last read into it).
int putStraight(dict::FileAccessClass& file);

// Writes the named fields of the thread's ZTC10 buffer ("C10:LASTMASS" ...)
// into the stored animal record of the same number. Every other field keeps
// what is stored, so a save another station made since the buffer was read is
// not undone; when the stored fields already hold those values nothing is
// written. The buffer keeps the caller's values. The fields named in
// `whileInHerd` are written only while the stored animal is in the herd, so a
// departure made elsewhere since the buffer was read stays.
int putAnimalStraight(std::initializer_list<std::string_view> fields,
                      std::initializer_list<std::string_view> whileInHerd = {});

}  // namespace shared
