// The two steps nearly every multi-file change of the herd windows takes:
// reading a record by a named key from the values already in its buffer, and
// rolling the transaction back after a failed write with the error to report.
#pragma once

#include <string_view>

#include "dictionary/Vlk01.h"

namespace shared {

// Fetches the thread's record of `file` by the key named "PREFIX:NAME" from
// the values already in its buffer; false (buffer cleared) when there is none.
bool fetchBy(dict::FileAccessClass& file, std::string_view key);

// Rolls the thread's transaction back after a write of `file` failed and
// gives the error to report (the system error when the file holds none).
int rolledBack(dict::FileAccessClass& file);

}  // namespace shared
