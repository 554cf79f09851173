// BreedRejections: the inspection results of the breed in the ZTB10 buffer,
// added, changed and deleted through EditBreedInspectionReasons.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

// Lists the ZTB17 rows of one breed in key order of rejection code, and needs that breed in the
// ZTB10 buffer before the call.
void BreedRejections() {
    using namespace vlk02;
    // Built once, on the first call. The breed is therefore read inside the lambdas; stored as a
    // plain value, it would stay the first breed listed for all later calls.
    static const CodeTableDesign design{
        .procedure = "BreedRejections",
        .file = dict::file::ZTB17,
        .title = "Inspection Results for",
        .columns = {{"B17:REJECTIONCODE"},
                    {.field = "B17:THISPASSED", .shown = vlk02::Shown::Tick},
                    {"B17:REJECTIONREASON"}},
        .hidden = {"B17:BREEDCODE"},
        .format = "28L(2)|M~InsCd~@s5@12CI|M~P~@n1@200L(2)|M~Inspection Result~@s64@",
        .tabs = {{"", {"B17:BREEDCODE", "B17:REJECTIONCODE"}}},
        .deleting = CodeTableDelete::ByForm,
        .form = EditBreedInspectionReasons,
        .range = [] { return std::vector<std::string>{dict::B10().BREEDCODE.clipped()}; },
        .titleSuffix = [] { return " " + dict::B10().BREEDDESCRIPTION.clipped(); },
    };
    runCodeTable(design);
}

}  // namespace vlks1
