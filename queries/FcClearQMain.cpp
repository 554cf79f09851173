// Empties the thread's result file in one transaction; a failure leaves it as
// it was and tells the user.
#include "dictionary/Vlk01Access.h"
#include "queries/Queries.h"
#include "shared/WorkFileClearing.h"

namespace vlk06 {

void FcClearQMain() { shared::clearWorkFile(dict::Access::ZTQMAIN()); }

}  // namespace vlk06
