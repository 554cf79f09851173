// EditHerds: the form of one herd, written through the herd file's relation
// manager; the only rule is the unique herd code.
#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

// Describes the herd form purely as data and hands it to the shared form runner; no buffer of
// another file is read, so no parent record has to be loaded first.
void EditHerds() {
    using vlk02::CodeFormDesign;
    // The fields are named by strings, so a misspelt name still compiles. With no prime step or
    // insert series set, unlike EditBreedInspectionReasons, nothing here copies values into a new
    // herd.
    static const CodeFormDesign design{
        .procedure = "EditHerds",
        .file = dict::file::ZTH10,
        .title = "Edit Herd Files",
        .fields = {{"H10:HERDCODE", "Herd &Code .:", "@s2", "The herd code"},
                   {"H10:DESCRIPTION", "&Description .:", "@s25", "The herd description"},
                   {"H10:BREEDERNAME", "&Breeder Name .:", "@s40", "The breeders name"},
                   {"H10:ADD1", "Address &1 .:", "@s25", "The breeders address 1"},
                   {"H10:ADD2", "Address &2 .:", "@s25", "The Breeders address line 2"},
                   {"H10:POSTCODE", "&Post Code .:", "@s4", "The post code"},
                   {"H10:BREEDERNUMBER", "Breeder &Number .:", "@s10", "The breeders official number"},
                   {"H10:HERDPREFIX", "Herd Prefi&x .:", "@s25", "The herd prefix"},
                   {"H10:HERDDESIGNATIONMARK", "Herd Designation &Mark .:", "@s4",
                    "The Herd designation mark"},
                   {"H10:OFFICIALTESTAREA", "Performance Testing &Area Code .:", "@s4",
                    "The official milk recording area"},
                   {"H10:INTERGISBUNDLENR", "Intergis Bundle Number .:", "@n6"}},
        .okTip = "Save changes and Close this Window",
        .cancelTip = "Cancel changes and Close this Window",
    };
    // The plain runner is enough because no field needs a check of its own; one that did would
    // need a derived window, as in EditCorrectionFactors.
    vlk02::runCodeForm(design);
}

}  // namespace vlks1
