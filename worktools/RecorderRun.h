// What one run of the handheld recorder transfer shares between its steps,
// process-wide as the transfer is one at a time: the warnings flag that the
// animal read-back raises for the warnings report, and the animals whose
// user tag "1" the read-back replaced by its mark "2", so that the warnings
// report gives their tag back instead of leaving them untagged.
#pragma once

#include <cstdint>
#include <set>

namespace vlk06 {

std::uint8_t& recorderWarnings();
std::set<std::uint32_t>& taggedBeforeMarking();

}  // namespace vlk06
