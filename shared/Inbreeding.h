// The inbreeding relation of a bull to a cow, as every breeding form checks
// it before a bull is put with her: he is her sire, one of her grandsires (her
// sire's sire by number, her maternal sire by code), or neither. Only the
// recorded ancestry counts; a bull that is not on file is related to no cow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/Records.h"

namespace shared {

enum class InbreedingRelation { None, Sire, Grandsire };

// The cow's relation to the bull with this animal number and code (0 and blank
// when he is not on file). Reads her sire through the ZTC10SP access manager
// and leaves its buffer as it found it.
InbreedingRelation inbreedingRelation(const dict::ZTC10Record& cow, std::uint32_t bullNumber,
                                      std::string_view bullCode);

// The warning for a relation in the language in force (1 English, 2
// Afrikaans); empty for none.
std::string inbreedingWarning(InbreedingRelation relation, int languageNo);

}  // namespace shared
