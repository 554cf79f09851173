// SelectZtB16L: picks a generation of the breed in the ZTB10 buffer through
// the second buffer of the generation file, so the caller's ZTB16 buffer is
// left alone.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

void SelectZtB16L() {
    using namespace vlk02;
    static const CodeTableDesign design{
        .procedure = "SelectZtB16L",
        .file = dict::file::ZTB16L,
        .title = "Select a Generation",
        .columns = {{"B16L:GENERATION"}, {"B16L:DESCRIPTION"}},
        .hidden = {"B16L:BREEDCODE"},
        .format = "24L(2)|M~Gen~@s3@160L(2)|M~Description~@s40@",
        .tabs = {{"", {"B16L:BREEDCODE", "B16L:GENERATION"}, classlib::LocatorKind::Step}},
        .pickerOnly = true,
        .range = [] { return std::vector<std::string>{dict::B10().BREEDCODE.clipped()}; },
    };
    runCodeTable(design);
}

}  // namespace vlks1
