// PrintSimbraBN: the Simbra society's birth-notification grid of its calves
// other than F1, ten a page in herd, breed and code order, the parents'
// tattoos cut to four characters. Exported; no form number selects it.
#include "official/SimmentalerGrid.h"
#include "official/Vlk3b.h"

namespace vlk3b {

void PrintSimbraBN() {
    static const GridFormDesign design = simmentalerDesign({
        .procedure = "PrintSimbraBN",
        .key = "W50:KEYHERDANIMALCODE",
        .society = "Simbra Cattle Breeders' Society",
        .societyAfrikaans = "Simbra Beestelergenootskap",
        .title = "Birth Notification / Geboortekennisgewing",
        .documentNo = "2321",
        .tattoo = TattooShown::FirstFourOnly,
        .declaration =
            "I declare that I have bred the animal described here and that the breeding details, perdigree",
    });
    runGridForm(design);
}

}  // namespace vlk3b
