// Start-up and shut-down of VLK3A. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK3A uses, in their order.
#include "cards/Vlk3a.h"

#include "dictionary/Vlk01.h"
#include "herdlists/HerdLists.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlk3a {
namespace {
rt::LibraryModule module("VLK3A");

// Registers the procedures VLK3A exports under their names, for the frame's
// menus and the other libraries. The reports that take arguments are called
// directly by the set-up windows of this library.
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        {"PrnAnimalCard", PrnAnimalCard},
        {"PrintAnimalCards", PrintAnimalCards},
        {"PrnCowCard", PrnCowCard},
        {"PrnBullCard", PrnBullCard},
        {"PrnGenerations", PrnGenerations},
        {"SelectGroups", SelectGroups},
        {"PrnStockRegister", PrnStockRegister},
        {"WriteIntergisWeights", WriteIntergisWeights},
        {"WriteBreedPlanWeights", WriteBreedPlanWeights},
        {"PrnAttentionList", PrnAttentionList},
        {"PrnAnimalCalvings", PrnAnimalCalvings},
        {"PrnBirthGroups", PrnBirthGroups},
        {"PrnHerdAveICP", PrnHerdAveICP},
        {"PrnCicReport", PrnCicReport},
        {"PrnNotCicReport", PrnNotCicReport},
        {"ListG11", ListG11},
        {"PrnUserMarks", PrnUserMarks},
        {"PrnWeighForms", PrnWeighForms},
        {"PrnAnimalTraits", PrnAnimalTraits},
        {"PrintTraits", PrintTraits},
        {"PrnBlupReport", PrnBlupReport},
    };
    classlib::registerProcedures(exports, module.name());
    classlib::registerProcedure<void(std::int32_t)>("PrintStockRegister", PrintStockRegister, module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlks1::INIT(errors, settings);
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlks1::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlk3a
