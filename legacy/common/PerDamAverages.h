// The per-dam calving averages of the two converters of earlier products.
#pragma once

namespace legacy {

// For the dam in the thread's animal buffer (as read from the animal file,
// which still stands on her record): her mean inter-calving period over the
// calvings of lactation 2 and above, and the mean birth mass of her calves
// that have one, each with the fraction dropped. An average with nothing to
// count keeps its value. When an average changed, the record is written back
// over the one it was read from, without relation rules.
void perDamAverages();

}  // namespace legacy
