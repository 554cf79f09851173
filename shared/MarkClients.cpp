// MarkClients: tags clients for the left-herd report per client.
#include "dictionary/Records.h"
#include "shared/TagList.h"
#include "shared/TagLists.h"

namespace shared {

// Runs the shared tag window over the client file, listing every client and storing the tag as 1
// or 0 in MARK.
void MarkClients() {
    // `tagged` tests the record buffer, while `shownTagged` gets the mark as text, where blank and
    // "0" both mean untagged.
    static const TagListDesign design{
        .procedure = "MarkClients",
        .file = dict::file::ZTC30,
        .title = "Mark Clients",
        .fields = {"C30:MARK", "C30:CLIENTCODE", "C30:NAME"},
        .format = "16L(2)|MI~M~@n3@24L(2)|M~Code~@s4@160L(2)|M~Name~@s40@",
        .walkKey = "C30:CLIENTCODEKEY",
        .tagged = [] { return dict::C30().MARK != 0; },
        .setTag = [](bool tag) { dict::C30().MARK = tag ? 1 : 0; },
        .shownTagged = [](const std::string& mark) { return !mark.empty() && mark != "0"; },
        .listed = [] { return true; },
    };
    runTagList(design);
}

}  // namespace shared
