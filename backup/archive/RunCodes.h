// The run codes of the zip program kvzip, which the backup programs read as
// the outcome of every archive command. 0 is success; every other code means
// nothing was put in place by that command.
#pragma once

#include <string>

namespace backup {

enum RunCode : int {
    Success = 0,
    BadCommandLine = 1,
    NothingToDo = 2,      // nothing to archive, or the archive is missing
    Damaged = 3,          // archive damaged or an entry's CRC wrong
    UnsafeEntry = 4,      // an entry that must not be extracted
    CannotWrite = 5,      // disk full, no permission
    SourceChanged = 6,    // a source file changed under the snapshot
    NoRoom = 7,           // no room on the target
    InUse = 8,            // a data file is in use
};

// The outcome of one archive operation: the run code and, when it failed,
// what failed (the entry or file named).
struct Outcome {
    int code = Success;
    std::string reason;
    bool ok() const { return code == Success; }
};

}  // namespace backup
