// SelectTypeOfCycle: picks one of the types of cycle, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectTypeOfCycle() {
    static const CodePickerDesign design{
        .procedure = "SelectTypeOfCycle",
        .file = dict::file::ZKS10,
        .title = "Select the Type of Cycle",
        .fields = {"CS10:TYPEOFCYCLE", "CS10:DESCRIPTION"},
        .format = "24L(2)|M~Cd~@n1@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
