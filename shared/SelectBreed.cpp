// SelectBreed: picks one of the breeds of the data set, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectBreed() {
    static const CodePickerDesign design{
        .procedure = "SelectBreed",
        .file = dict::file::ZTB10,
        .title = "Select a Breed",
        .fields = {"B10:BREEDCODE", "B10:BREEDDESCRIPTION"},
        .format = "24L(2)|M~Code~@s3@160L(2)|M~Breed Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Close.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
