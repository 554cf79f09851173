// Select3aBreed: the calvings list's breed picker, the breeds by code or by
// description.
#include "dictionary/Records.h"
#include "herdlists/HerdLists.h"
#include "shared/CodePicker.h"

namespace vlk3a {

void Select3aBreed() {
    static const shared::CodePickerDesign design{
        .procedure = "Select3aBreed",
        .file = dict::file::ZTB10,
        .title = "Select a Breed",
        .fields = {"B10:BREEDCODE", "B10:BREEDDESCRIPTION"},
        .format = "24L(2)|M~Code~@s3@160L(2)|M~Breed Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "Breed &Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Close.ico",
    };
    shared::runCodePicker(design);
}

}  // namespace vlk3a
