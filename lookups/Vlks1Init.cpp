// Start-up and shut-down of VLKS1. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLKS1 uses, in their order.
#include "lookups/Vlks1.h"

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1Files.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlks1 {
namespace {
rt::LibraryModule module("VLKS1");

// Registers the procedures VLKS1 exports under their names, for the frame's
// menus and the other libraries.
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        {"Breeds", Breeds},
        {"EditBreeds", EditBreeds},
        {"BreedTypes", BreedTypes},
        {"BreedCorrectionFactors", BreedCorrectionFactors},
        {"EditCorrectionFactors", EditCorrectionFactors},
        {"BreedGenerations", BreedGenerations},
        {"SelectZtB16L", SelectZtB16L},
        {"BreedRejections", BreedRejections},
        {"EditBreedInspectionReasons", EditBreedInspectionReasons},
        {"Herds", Herds},
        {"EditHerds", EditHerds},
        {"SelectAllSires", SelectAllSires},
        {"SelectBreedingSires", SelectBreedingSires},
        {"SelectMaternalDam", SelectMaternalDam},
        {"SelectMaternalSire", SelectMaternalSire},
        {"SelectSires", SelectSires},
        {"SelectAllFemales", SelectAllFemales},
    };
    classlib::registerProcedures(exports, module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    // The library's files report through the error object in use (the
    // thread's managers exist once VLK01 has started).
    setErrorsOfLibraryFiles(module.errors());
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlk02::KILL();
}

rt::ErrorClass* errorObject() {
    return module.errors();
}
rt::IniClass* settingsObject() {
    return module.settings();
}
void setStepObserver(StepObserver stepObserver) {
    module.setStepObserver(stepObserver);
}

}  // namespace vlks1
