// EditTestCentres: one performance-test centre; new centres come in a series.
#include "codetables/CodeForm.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"

namespace vlk02 {

// Describes the edit form for one test centre as a constant table of fields and leaves opening,
// editing and saving to runCodeForm.
void EditTestCentres() {
    // Being static, the design is built at the first call and reused by later ones.
    static const CodeFormDesign design{
        .procedure = "EditTestCentres",
        .file = dict::file::ZKS50,
        .title = "Update the Performance Test Centres",
        .fields = {{"CS50:TESTCENTRE", "Test &Centre .:", "@s8", "Test centre identification code"},
                   {"CS50:FARM", "&Farm .:", "@s40", "The farm on which the test centre resides"},
                   {"CS50:TOWN", "&Town .:", "@s40", "The town nearest to the farm"}},
        .insertSeries = true,
    };
    runCodeForm(design);
}

}  // namespace vlk02
