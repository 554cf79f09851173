// The converters write records straight into the data files, as the earlier
// products' data are already whole: no numbering, no field checks, no
// relation rules. The results are the storage's own error codes.
#pragma once

#include <string>

#include "dictionary/Vlk01.h"

namespace legacy {

// Adds the thread's buffer of the file as a new record.
int directAdd(dict::FileAccessClass& file);
// Writes the thread's buffer over the record the file last read or added.
int directPut(dict::FileAccessClass& file);
// The file's last error as the stop messages quote it.
std::string lastErrorText(dict::FileAccessClass& file);

}  // namespace legacy
