// FCCLEARW50: empties the thread's work file ZTW50 before and after a window
// fills it for a report.
#include "dictionary/Vlk01Access.h"
#include "shared/Confirmations.h"
#include "shared/WorkFileClearing.h"

namespace shared {

void FCCLEARW50() {
    clearWorkFile(dict::Access::ZTW50());
}

}  // namespace shared
