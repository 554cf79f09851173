// The per-dam calving averages of the two converters of earlier products.
#pragma once

#include <functional>

namespace legacy {

// For every female of the thread's animal file: her mean inter-calving
// period over the calvings of lactation 2 and above, and the mean birth mass
// of her calves that have one, each with the fraction dropped. An average
// with nothing to count keeps its value. A dam whose averages changed is
// written back without relation rules; the others are not written. `each` is
// told after every animal, female or not, in animal-number order. 0, or the
// error of a file that could not be read (nothing is written then).
int perDamAverages(const std::function<void()>& each = {});

}  // namespace legacy
