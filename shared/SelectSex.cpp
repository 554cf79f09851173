// SelectSex: picks one of the sexes, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectSex() {
    // Static, so the design is built on the first call and reused by later ones. Each order names
    // its column by position in fields: 0 sorts by the sex code, 1 by the description.
    static const CodePickerDesign design{
        .procedure = "SelectSex",
        .file = dict::file::ZKS03,
        .title = "Select a Sex",
        .fields = {"CS03:SEX", "CS03:DESCRIPTION"},
        .format = "24L(2)|M~Sex~@n1@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Sex Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .openRelated = true,
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
