// PerformanceTestCentres: the performance-test centres, added, changed and
// deleted through EditTestCentres.
#include "codetables/CodeTableWindows.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"

namespace vlk02 {

// Lists the test centres by centre code with their farm and town, and sends each edit, deletion
// included, through the EditTestCentres form.
void PerformanceTestCentres() {
    // CS50:TCNUMB is listed as hidden, so it has no column in the format string.
    static const CodeTableDesign design{
        .procedure = "PerformanceTestCentres",
        .file = dict::file::ZKS50,
        .title = "Browse the Performance Testing Centres",
        .columns = {{"CS50:TESTCENTRE"}, {"CS50:FARM"}, {"CS50:TOWN"}},
        .hidden = {"CS50:TCNUMB"},
        .format = "40L(2)|M~Centre~@s8@160L(2)|M~Farm~@s40@160L(2)|M~Town~@s40@",
        .tabs = {{"", {"CS50:TESTCENTRE"}}},
        .deleting = CodeTableDelete::ByForm,
        .headerSort = true,
        .form = EditTestCentres,
    };
    runCodeTable(design);
}

}  // namespace vlk02
