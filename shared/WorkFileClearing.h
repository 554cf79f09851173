// The emptying of a work file that FCCLEARW50 and FCCLEARW51 share.
#pragma once

#include "dictionary/Vlk01.h"

namespace shared {

// Deletes every record of the file in one transaction with a one-second lock
// wait; on a failure the file is left as it was and the user is told.
void clearWorkFile(dict::FileAccessClass& file);

}  // namespace shared
