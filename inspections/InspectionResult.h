// What the two ways of taking in inspection results share: the inspector's
// remark typed for an animal's breed, and the result written into the
// animal's record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/Records.h"

namespace vlk07 {

// The remark `code` typed for `breed`: as the breed's remarks spell it, or
// chosen among them (the picker by name); false when the pick was cancelled.
// The remark's record is left in the ZTB17 buffer.
bool takeBreedRemark(const std::string& breed, std::string& code);

// The animal's latest inspection: its date, inspector (the first 25
// characters), pass and remark.
void recordInspection(dict::ZTC10Record& animal, std::int32_t date, const std::string& inspector, bool passed,
                      std::string_view remark);

}  // namespace vlk07
