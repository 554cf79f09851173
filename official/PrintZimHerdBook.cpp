// PrintZimHerdBook: the Zimbabwe Herd Book's birth-notification grid (form
// 8), ten calves a page in the order of the set-up's sort field (herd, then
// animal number), its pages numbered from 1: the calf's identity and bolus
// numbers, the parents' names with their prefixes and their tattoo codes,
// and the dam's mass.
#include "official/SimmentalerGrid.h"
#include "official/Vlk3b.h"

namespace vlk3b {

void PrintZimHerdBook() {
    static const GridFormDesign design = simmentalerDesign({
        .procedure = "PrintZimHerdBook",
        .key = "W50:KEYSORTFIELD",
        .society = "Zimbabwe Herd Book",
        .societyAfrikaans = "Zimbabwe Herd Book",
        .title = "Birth Notification",
        .documentNo = "2321",
        .calves = CalvesShown::All,
        .tattoo = TattooShown::CodeOnly,
        .herdBook = true,
    });
    runGridForm(design);
}

}  // namespace vlk3b
