// The records of the query on the calling thread: the columns of the format in
// the ZTQ10 buffer and the condition lines of the selection in the ZTQ15
// buffer, each in its key's order (the column number is the place in that order).
#pragma once

#include <vector>

#include "dictionary/Records.h"

namespace vlk06 {

std::vector<dict::ZTQ11Record> formatColumns();
std::vector<dict::ZTQ16Record> selectionLines();

}  // namespace vlk06
