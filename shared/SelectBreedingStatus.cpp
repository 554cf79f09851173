// SelectBreedingStatus: picks one of the breeding statuses, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectBreedingStatus() {
    static const CodePickerDesign design{
        .procedure = "SelectBreedingStatus",
        .file = dict::file::ZKS13,
        .title = "Select a Breeding Status",
        .fields = {"CS13:BREEDINGSTATUS", "CS13:DESCRIPTION"},
        .format = "24L(2)|M~Cde~@n2@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
