// FCCLEARW51: empties the thread's work file ZTW51 before and after a window
// fills it for a report.
#include "dictionary/Vlk01Access.h"
#include "shared/Confirmations.h"
#include "shared/WorkFileClearing.h"

namespace shared {

void FCCLEARW51() {
    clearWorkFile(dict::Access::ZTW51());
}

}  // namespace shared
