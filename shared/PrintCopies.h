// The copies prompt: how many copies of a report to print.
#pragma once

#include <cstdint>

namespace shared {

// The number the user left in the field: 1 unless changed, 0 to print none.
std::int16_t fcPrintCopies();
inline std::int16_t FCPRINTCOPIES() {
    return fcPrintCopies();
}

}  // namespace shared
