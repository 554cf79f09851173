// BreedCorrectionFactors: the age-of-dam bands of the breed in the ZTB10
// buffer, by sex in the order they were added; added, changed and deleted
// through EditCorrectionFactors.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

void BreedCorrectionFactors() {
    using namespace vlk02;
    static const CodeTableDesign design{
        .procedure = "BreedCorrectionFactors",
        .file = dict::file::ZTB12,
        .title = "Breed Correction Factors for",
        .columns = {{"B12:BREEDCODE"},
                    {"B12:DESCRIPTION"},
                    {"B12:SEX"},
                    {"B12:MINIMUMCALVINGAGE"},
                    {"B12:MAXIMUMCALVINGAGE"},
                    {"B12:CORRECTIONFACTOR"}},
        .hidden = {"B12:MONTHAGE"},
        .format =
            "24L(2)|M~Breed~@s3@160L(2)|M~Description~@s40@16R(2)|M~Sx~L@n1@"
            "[20R(2)|M~Min~L@n3@20R(2)|M~Max~L@n3@]|M~Ages (Months)~44R(2)|M~Corr~L@n-10.3@",
        .tabs = {{"", {"B12:BREEDCODE", "B12:SEX", "B12:MONTHAGE"}, classlib::LocatorKind::Step}},
        .deleting = CodeTableDelete::ByForm,
        .form = EditCorrectionFactors,
        .range = [] { return std::vector<std::string>{dict::B10().BREEDCODE.clipped()}; },
        .titleSuffix =
            [] {
                return " (" + dict::B10().BREEDCODE.clipped() + ") - " +
                       dict::B10().BREEDDESCRIPTION.clipped();
            },
    };
    runCodeTable(design);
}

}  // namespace vlks1
