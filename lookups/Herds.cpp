// Herds: the herds of the data set, maintained through EditHerds and deleted
// from the list after both questions; also the herd picker. A changed herd
// code is carried into animals and calvings by the herd file's rules; a herd
// they still carry is not deleted.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

void Herds() {
    using namespace vlk02;
    static const CodeTableDesign design{
        .procedure = "Herds",
        .file = dict::file::ZTH10,
        .title = "Herd Files",
        .columns = {{"H10:HERDCODE"}, {"H10:DESCRIPTION"}, {"H10:BREEDERNAME"}},
        .hidden = {"H10:HERDPREFIX"},
        .format = "20L(2)|M~Cd~@s2@100L(2)|M~Description~@s25@160L(2)|M~Breeder Name~@s40@",
        .tabs = {{"&Code", {"H10:HERDCODE"}},
                 {"&Description", {"H10:HERDCODE"}, classlib::LocatorKind::Step}},
        .deleting = CodeTableDelete::Confirmed,
        .form = EditHerds,
    };
    runCodeTable(design);
}

}  // namespace vlks1
