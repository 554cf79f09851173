// What the growth-test windows share: the Completed action of the test-group
// list, which works every bull's results out from the weighings on file.
#pragma once

namespace vlk06 {

// Rebuilds the results (ZTP53) of the group in the ZTP50 buffer: age, gains
// since the take-on weighing and since birth, their indexes and ranks, the
// Kleiber ratio and its index, and the measurements corrected to the group's
// mean age. A result whose animal has no weighing left in the group goes.
// Two transactions; a failure rolls its own back and is shown. 0, or the error.
int completeTestGroup();

}  // namespace vlk06
