// SelectAuctionCategories: picks an auction category; the list also sorts by
// a clicked column heading.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectAuctionCategories() {
    static const CodePickerDesign design{
        .procedure = "SelectAuctionCategories",
        .file = dict::file::ZKS60,
        .title = "Select a Category",
        .fields = {"CS60:AUCTIONCATEGORY", "CS60:DESCRIPTION"},
        .format = "24L(2)|M~Cat~@s1@160L(2)|M~Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, ""}},
        .headerSort = true,
    };
    runCodePicker(design);
}

}  // namespace shared
