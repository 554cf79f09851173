// EditBreeds: the form of one breed, written through the breed file's
// relation manager, so a changed breed code is carried into the ten files
// that use it. The only rule is the unique breed code; the calf-book numbers
// are stored as typed.
#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

void EditBreeds() {
    using vlk02::CodeFormDesign;
    static const CodeFormDesign design{
        .procedure = "EditBreeds",
        .file = dict::file::ZTB10,
        .title = "Edit Breeds",
        .fields =
            {{"B10:BREEDCODE", "&Breed Code .:", "@s3", "The breed code"},
             {"B10:BREEDDESCRIPTION", "Breed &Description .:", "@s40", "The breed description"},
             {"B10:BREEDSOCIETYNAME", "Breed Societ&y Name .:", "@s64", "The full breed society name"},
             {"B10:OFFICIALBREEDCODE", "&Official Breed Code .:", "@s3", "The Official Breed Code"},
             {"B10:GRADEBREEDCODE", "&Grade Breed Code .:", "@s3", "The Grade Breed Code"},
             {"B10:BREEDABREVCODE", "Breed &Abbreviation .:", "@s4", "The Breed Abbreviation Code"},
             {"B10:YEARLETTER", "&Year Letter .:", "@s4", "The year letter for registration"},
             {"B10:SEQUENCENUMBER", "Se&quence Number .:", "@n04b", "The sequence number"},
             {"B10:CURRENTCALFBOOKPREFIX", "Current Calfbook &Prefix .:", "@s2",
              "The current calfbook prefix"},
             {"B10:CURRENTSTARTINGNUMBER", "&Starting number .:", "@n4", "The current calfbook start number"},
             {"B10:CURRENTENDINGNUMBER", "&Ending Number .:", "@n4", "The current calfbook ending number"},
             {"B10:LASTUSEDNUMBER", "&Last Used Number .:", "@n4", "The last used number"},
             {"B10:BREEDPLANCODE", "BreedPlan .:", "@s2"},
             {"B10:SPARECALFBOOKPREFIX", "Sp&are Calfbook Prefix .:", "@s2", "The Spare calbook prefix"},
             {"B10:SPARESTARTINGNUMBER", "Starting &Number .:", "@n4", "The spare calfbook starting number"},
             {"B10:SPAREENDINGNUMBER", "Ending N&umber .:", "@n4", "The space calfbook ending number"}},
    };
    vlk02::runCodeForm(design);
}

}  // namespace vlks1
