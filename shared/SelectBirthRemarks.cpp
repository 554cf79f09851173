// SelectBirthRemarks: picks one of the birth remarks, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectBirthRemarks() {
    static const CodePickerDesign design{
        .procedure = "SelectBirthRemarks",
        .file = dict::file::ZKS07,
        .title = "Select a Birth Remark",
        .fields = {"CS07:BIRTHREMARKS", "CS07:DESCRIPTION"},
        .format = "24L(2)|M~Cde~@s2@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Step, "&Description"}},
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
