// SelectEaseOfCalving: picks one of the ease-of-calving codes, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectEaseOfCalving() {
    static const CodePickerDesign design{
        .procedure = "SelectEaseOfCalving",
        .file = dict::file::ZKS09,
        .title = "Select a Ease of Calving",
        .fields = {"CS09:EASEOFCALVING", "CS09:DESCRIPTION"},
        .format = "24L(2)|M~Cde~@s2@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
