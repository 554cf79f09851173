// PrintSimbraF1BN: the Simbra society's grid of F1 calves only, ten a page in
// herd, breed and code order: the parents' breeds in place of their
// registration numbers, their tattoos cut to four characters, and zeros
// printed. Exported; no form number selects it.
#include "official/SimmentalerGrid.h"
#include "official/Vlk3b.h"

namespace vlk3b {

void PrintSimbraF1BN() {
    static const GridFormDesign design = simmentalerDesign({
        .procedure = "PrintSimbraF1BN",
        .key = "W50:KEYHERDANIMALCODE",
        .society = "Simbra Cattle Breeders' Society",
        .societyAfrikaans = "Simbra Beestelergenootskap",
        .title = "F1 Birth Notifications / F1 Geboortekennisgewings",
        .documentNo = "0132",
        .calves = CalvesShown::F1Only,
        .tattoo = TattooShown::FirstFourOnly,
        .parentBreeds = true,
        .blankZeros = false,
        .declaration =
            "I declare that I have bred the animal described here and that the breeding details, perdigree",
    });
    runGridForm(design);
}

}  // namespace vlk3b
