// Start-up and shut-down of VLK02. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK02 uses, in their order.
#include "codetables/Vlk02.h"

#include "codetables/Vlk02Files.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlk02 {
namespace {
rt::LibraryModule module("VLK02");

// Registers the procedures VLK02 exports under their names, for the frame's
// menus and the other libraries.
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        {"Colours", Colours},
        {"Countries", Countries},
        {"IDMethods", IDMethods},
        {"IndexGroups", IndexGroups},
        {"Patterns", Patterns},
        {"EyeCodes", EyeCodes},
        {"QueryOperators", QueryOperators},
        {"QueryQualifiers", QueryQualifiers},
        {"SelectHornStatus", SelectHornStatus},
        {"SelectAnimalClass", SelectAnimalClass},
        {"SelectBirthGroups", SelectBirthGroups},
        {"VeterinaryClasses", VeterinaryClasses},
        {"PhaseClasses", PhaseClasses},
        {"PerformanceTestCentres", PerformanceTestCentres},
        {"EditTestCentres", EditTestCentres},
        {"Traits", Traits},
        {"TraitsDetail", TraitsDetail},
        {"Ailments", Ailments},
        {"EditAilments", EditAilments},
        {"Treatments", Treatments},
        {"EditTreatments", EditTreatments},
        {"EditAilmentCoupling", EditAilmentCoupling},
        {"EditTreatmentAilments", EditTreatmentAilments},
        {"SelectTreatments", SelectTreatments},
        {"SelectAilments", SelectAilments},
        {"Paddocks", Paddocks},
        {"EditPaddocks", EditPaddocks},
        {"PaddockPopulated", PaddockPopulated},
        {"EditPaddockPopulated", EditPaddockPopulated},
        {"ViewPaddockAnimals", ViewPaddockAnimals},
        {"ViewOneCycles", ViewOneCycles},
        {"ViewOneCalvings", ViewOneCalvings},
        {"ViewOneProgeny", ViewOneProgeny},
        {"ViewOneVeterinary", ViewOneVeterinary},
        {"AnimalTraits", AnimalTraits},
        {"EditAnimalPerformance", EditAnimalPerformance},
        {"PerformanceTesting", PerformanceTesting},
    };
    classlib::registerProcedures(exports, module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    // The library's files report through the error object in use (the
    // thread's managers exist once VLK01 has started).
    setErrorsOfLibraryFiles(module.errors());
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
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

}  // namespace vlk02
