// SelectPaddocks: picks one of the data set's paddocks; the list also sorts
// by a clicked column heading.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectPaddocks() {
    static const CodePickerDesign design{
        .procedure = "SelectPaddocks",
        .file = dict::file::ZTP60,
        .title = "Select a Paddock",
        .fields = {"P60:PADDOCKCODE", "P60:DESCRIPTION"},
        .format = "30L(2)|M~Code~@s5@120L(2)|M~Description~@s30@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, ""}},
        .headerSort = true,
    };
    runCodePicker(design);
}

}  // namespace shared
