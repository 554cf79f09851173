// SelectBirthStatus: picks one of the birth statuses, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectBirthStatus() {
    static const CodePickerDesign design{
        .procedure = "SelectBirthStatus",
        .file = dict::file::ZKS08,
        .title = "Select a Birth Status",
        .fields = {"CS08:BIRTHSTATUS", "CS08:DESCRIPTION"},
        .format = "24L(2)|M~Cde~@s2@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
