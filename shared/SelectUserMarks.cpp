// SelectUserMarks: picks one of the user marks of the data set, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectUserMarks() {
    static const CodePickerDesign design{
        .procedure = "SelectUserMarks",
        .file = dict::file::ZTU10,
        .title = "Select a User Mark",
        .fields = {"U10:USERMARK", "U10:DESCRIPTION"},
        .format = "24L(2)|M~Cd~@s2@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Type"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Close.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
