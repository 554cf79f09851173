// BreedTypes: the types of the breed in the ZTB10 buffer, edited in place;
// a new row belongs to that breed. A changed type code is carried into the
// animals and calvings; a used type is not deleted.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

void BreedTypes() {
    using namespace vlk02;
    static const CodeTableDesign design{
        .procedure = "BreedTypes",
        .file = dict::file::ZTB15,
        .title = "Breed Types for",
        .columns = {{"B15:BREEDCODE", Entry::AsTyped, false},
                    {"B15:BREEDTYPE", Entry::Capitals},
                    {"B15:DESCRIPTION", Entry::Words}},
        .format = "24L(2)|M~Brd~@s3@24L(2)|M~Tp~@s3@160L(2)|M~Description~@s40@",
        .tabs = {{"", {"B15:BREEDCODE", "B15:BREEDTYPE"}}},
        .deleting = CodeTableDelete::Immediate,
        .openRelated = true,
        .range = [] { return std::vector<std::string>{dict::B10().BREEDCODE.clipped()}; },
        .titleSuffix =
            [] {
                return " " + dict::B10().BREEDCODE.clipped() + " " + dict::B10().BREEDDESCRIPTION.clipped();
            },
    };
    runCodeTable(design);
}

}  // namespace vlks1
