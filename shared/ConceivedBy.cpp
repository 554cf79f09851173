// ConceivedBy: picks one of the conceived-by codes, in code or description order.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void ConceivedBy() {
    static const CodePickerDesign design{
        .procedure = "ConceivedBy",
        .file = dict::file::ZKS02,
        .title = "Select a Conceived by Code",
        .fields = {"CS02:CONCEIVEDBY", "CS02:DESCRIPTION"},
        .format = "24L(2)|M~Cde~@n1@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, "&Code"},
                   {{{1, false}}, classlib::LocatorKind::Incremental, "&Description"}},
        .closeIcon = "Cancel.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
