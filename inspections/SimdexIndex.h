// The Simdex cow index, the one formula Simdex stores and AnimalSimdex lists.
#pragma once

#include <cstdint>
#include <optional>

namespace vlk07 {

// The index of a cow: 200 - 100 x D / Y with D = last calving - birth - 56 x
// embryo cycles and Y = (lactations - 1) x 365 + 913, the fraction dropped.
// None for an animal that does not qualify (not a female, at most one
// calving, no birth or no last calving date) or whose index lies outside
// 1..31999.
std::optional<std::uint16_t> simdexIndex(std::uint16_t sex, std::uint16_t lactations, std::int32_t born,
                                         std::int32_t lastCalving, std::uint32_t embryoCycles);

}  // namespace vlk07
