// PrintAnimalCards: one animal card per row its caller left in the thread's
// work file — the cow card made for any animal, with its sex, without
// breeding values, retained figures or left-herd reasons, and with a line for
// the breeder's signature. A bull's card, and a heifer's, has one empty calf
// row and zero counts.
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintAnimalCards() {
    CardLayout layout({.kind = CardKind::Animal});
    runCardReport("PrintAnimalCards", layout, {});
}

}  // namespace vlk3a
