// MarkLHReasons: tags left-herd reasons for the left-herd report per reason.
#include "dictionary/Records.h"
#include "shared/TagList.h"
#include "shared/TagLists.h"

namespace shared {

// Runs the shared tag window over the left-herd reasons in code order, with every reason listed
// and its tag kept in the record's own MARK field.
void MarkLHReasons() {
    // Being static, the design is built once and outlives each run; its functions capture nothing
    // and reach the current record through dict::L10().
    static const TagListDesign design{
        .procedure = "MarkLHReasons",
        .file = dict::file::ZTL10,
        .title = "Mark Left Herd Reasons",
        .fields = {"L10:MARK", "L10:LEFTHERDCODE", "L10:LEFTHERDDESCRIPTION"},
        .format = "16L(2)|MI~M~@n3@24L(2)|M~Code~@s4@100L(2)|M~Description~@s25@",
        .walkKey = "L10:LEFTHERDCODEKEY",
        .tagged = [] { return dict::L10().MARK != 0; },
        .setTag = [](bool tag) { dict::L10().MARK = tag ? 1 : 0; },
        .shownTagged = [](const std::string& mark) { return !mark.empty() && mark != "0"; },
        .listed = [] { return true; },
    };
    runTagList(design);
}

}  // namespace shared
