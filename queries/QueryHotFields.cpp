// "Query Results Files Set up": the query dictionary's result fields (ZTQ02),
// each the place of a value in the row of the result list, maintained through
// EditHotFields. No menu item opens it: it is registered by name.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Vlk01.h"
#include "queries/Queries.h"

namespace vlk06 {

void QueryHotFields() {
    static const vlk02::CodeTableDesign design{
        .procedure = "QueryHotFields",
        .file = dict::file::ZTQ02,
        .title = "Query Results Files Set up",
        .columns = {{"Q02:FIELDDESCRIPTION"}, {"Q02:QUEUEFIELDNUMBER"}},
        .format = "160L(2)|~Description~@s50@12R(2)|~Queue #~@n3@",
        .tabs = {{"", {"Q02:FIELDDESCRIPTION"}}},
        .deleting = vlk02::CodeTableDelete::ByForm,
        .headerSort = true,
        .form = EditHotFields,
        // No help file ships: the button is there and opens nothing.
        .buttons = {{"?HELP", "Help", [] {}, false}},
    };
    vlk02::runCodeTable(design);
}

}  // namespace vlk06
