// PrintSimmentalerBN: the Simmentaler / Simbra society's birth-notification
// grid of its purebred calves (F1 calves are left out), ten a page in herd,
// breed and code order. Exported; no form number of the set-up selects it.
#include "official/SimmentalerGrid.h"
#include "official/Vlk3b.h"

namespace vlk3b {

void PrintSimmentalerBN() {
    static const GridFormDesign design = simmentalerDesign({
        .procedure = "PrintSimmentalerBN",
        .key = "W50:KEYHERDANIMALCODE",
        .society = "Simmentaler / Simbra Cattle Breeders' Society",
        .societyAfrikaans = "Simmentaler / Simbra Beestelergenootskap",
        .title = "Birth Notification / Geboortekennisgewing",
        .documentNo = "2321",
    });
    runGridForm(design);
}

}  // namespace vlk3b
