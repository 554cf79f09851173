// Data versions as the data sets record them ("4.0e"): a release number and
// a letter, compared in that order.
#pragma once

#include <optional>
#include <string_view>

namespace shared {

// -1, 0 or 1 as `stored` is older than, the same as, or newer than `program`;
// nothing when `stored` is no version (the set has then never been
// upgraded, as a missing version "1" says too, and counts as older).
std::optional<int> compareDataVersions(std::string_view stored, std::string_view program);

}  // namespace shared
