// PrintBullCards: one bull card per tagged bull — his particulars, pedigree,
// photo, status and own performance with indexes, one row per calf he sired
// (from the calvings, then the animals naming him as sire that no calving
// listed), averages and counts, the retained share, his progeny's left-herd
// reasons, the ease-of-calving legend and his phase C and D growth-test
// results. An empty work file says "Data shortage".
#include "cards/CardReport.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

void PrintBullCards() {
    CardLayout layout({.kind = CardKind::Bull, .shares = false});
    runCardReport("PrintBullCards", layout, {.departures = true, .ownEmptyCheck = true});
}

}  // namespace vlk3a
