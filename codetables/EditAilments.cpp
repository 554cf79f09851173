// EditAilments: one ailment; new ailments come in a series.
#include "codetables/CodeForm.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"

namespace vlk02 {

void EditAilments() {
    static const CodeFormDesign design{
        .procedure = "EditAilments",
        .file = dict::file::ZTV10,
        .title = "Edit Ailments",
        .fields = {{"V10:AILMENTCODE", "Ailment &Code .:", "@s3"},
                   {"V10:AILMENTDESCRIPTION", "&Description .:", "@s25"}},
        .insertSeries = true,
    };
    runCodeForm(design);
}

}  // namespace vlk02
