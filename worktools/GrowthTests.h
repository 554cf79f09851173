// What the growth-test windows share: their whole-number arithmetic and the
// Completed action of the test-group list, which works every bull's results
// out from the weighings on file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vlk06 {

// INT(t / d + 0.5) in exact whole numbers (the growth-test gains): cut toward
// zero, 0 when d is 0.
inline std::int64_t roundedQuotient(std::int64_t t, std::int64_t d) {
    return d == 0 ? 0 : (2 * t + d) / (2 * d);
}
// The whole part of t / d, 0 when d is 0.
inline std::int64_t wholeQuotient(std::int64_t t, std::int64_t d) {
    return d == 0 ? 0 : t / d;
}
// A whole number stored into a narrower field: held to the field's range.
template <class Field>
Field fitted(std::int64_t value) {
    return static_cast<Field>(std::clamp<std::int64_t>(value, std::numeric_limits<Field>::min(),
                                                       std::numeric_limits<Field>::max()));
}

// Rebuilds the results (ZTP53) of the group in the ZTP50 buffer: age, gains
// since the take-on weighing and since birth, their indexes and ranks, the
// Kleiber ratio and its index, and the measurements corrected to the group's
// mean age. A result whose animal has no weighing left in the group goes.
// Two transactions; a failure rolls its own back and is shown. 0, or the error.
int completeTestGroup();

}  // namespace vlk06
