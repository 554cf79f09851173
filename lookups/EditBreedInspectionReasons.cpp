// EditBreedInspectionReasons: one inspection result; new results come in a
// series, each starting with the listed breed's code.
#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

// Edits one ZTB17 row, and takes the breed of a new row from the ZTB10 buffer, which must still
// hold the breed listed by BreedRejections.
void EditBreedInspectionReasons() {
    using vlk02::CodeFormDesign;
    static const CodeFormDesign design{
        .procedure = "EditBreedInspectionReasons",
        .file = dict::file::ZTB17,
        .title = "Edit Inspection Remarks",
        .fields = {{"B17:BREEDCODE", "Breed Code .:", "@s3", "The breed code"},
                   {"B17:REJECTIONCODE", "&Rejection Code .:", "@s5", "The rejection Code"},
                   {"B17:REJECTIONREASON", "Inspection &Remark .:", "@s64", "The rejection reason"},
                   {.field = "B17:THISPASSED",
                    .prompt = "This reason passes inspection",
                    .picture = "",
                    .tip = "Is this a Passed or Failed reason",
                    .check = true}},
        .insertSeries = true,
        .prime =
            [] {
                // BreedRejections limits its list to this same breed code, so a row primed with
                // another code would be stored but not appear in that list. The rejection code is
                // left for the user, as it completes the key.
                dict::B17().BREEDCODE = dict::B10().BREEDCODE;
                return true;
            },
    };
    vlk02::runCodeForm(design);
}

}  // namespace vlks1
