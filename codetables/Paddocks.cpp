// Paddocks: the paddocks of the data set, maintained through EditPaddocks
// (which also deletes: a paddock goes with its stocking periods, and not while
// an animal carries its code); Populated and Animals show the highlighted
// paddock's periods and present animals.
#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"

namespace vlk02 {

void Paddocks() {
    static const CodeTableDesign design{
        .procedure = "Paddocks",
        .file = dict::file::ZTP60,
        .title = "Paddocks",
        .columns = {{"P60:PADDOCKCODE"}, {"P60:DESCRIPTION"}, {"P60:PADDOCKUNITS"}, {"P60:UNITDESCRIPTION"}},
        .format =
            "28L(2)|M~Code~@s5@120L(2)|M~Description~@s30@60R(2)|M~Units~L@n-15.3@120L(2)|M~Unit Desc~@s30@",
        .tabs = {{"", {"P60:PADDOCKCODE"}}},
        .deleting = CodeTableDelete::ByForm,
        .openRelated = true,
        .form = EditPaddocks,
        .buttons = {{"?Populated", "&Populated", PaddockPopulated},
                    {"?Animals", "&Animals", ViewPaddockAnimals}},
    };
    runCodeTable(design);
}

void EditPaddocks() {
    static const CodeFormDesign design{
        .procedure = "EditPaddocks",
        .file = dict::file::ZTP60,
        .title = "Update the Paddocks",
        .fields = {{"P60:PADDOCKCODE", "Paddock &Code .:", "@s5"},
                   {"P60:DESCRIPTION", "&Description .:", "@s30"},
                   {"P60:PADDOCKUNITS", "Paddock &Units .:", "@n-15.3"},
                   {"P60:UNITDESCRIPTION", "U&nit Description .:", "@s30"}},
        .insertSeries = true,
    };
    runCodeForm(design);
}

}  // namespace vlk02
