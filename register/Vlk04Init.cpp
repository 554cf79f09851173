// Start-up and shut-down of VLK04. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK04 uses, in their order.
#include "register/Vlk04.h"

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"
#include "records/Vlk05.h"
#include "register/Vlk04Files.h"

namespace vlk04 {
namespace {
rt::LibraryModule module("VLK04");

// Registers the procedures VLK04 exports under their names, for the frame's
// menus and the other libraries.
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        {"Animals", Animals},     {"EditAnimals", EditAnimals},         {"RegClasses", RegClasses},
        {"HerdStaff", HerdStaff}, {"LeftHerdReasons", LeftHerdReasons},
    };
    classlib::registerProcedures(exports, module.name());
    // The register's own lists and forms that the frame and the animal form open.
    static constexpr classlib::ProcedureExport registerWindows[] = {
        {"UserSpecs", UserSpecs},
        {"AnimalNotes", AnimalNotes},
        {"Groups", Groups},
        {"Clients", Clients},
        {"EditClients", EditClients},
        {"UserMarks", UserMarks},
        {"EditUserMarks", EditUserMarks},
    };
    classlib::registerProcedures(registerWindows, module.name());
    static constexpr classlib::ProcedureExport windows[] = {
        {"QuickIntake", QuickIntake},
        {"UpdateCalvingSeasonResults", UpdateCalvingSeasonResults},
        {"BreedingGroups", BreedingGroups},
        {"EditBreedingGroups", EditBreedingGroups},
        {"HistoricalAnimals", HistoricalAnimals},
        {"EditHistoricalAnimal", EditHistoricalAnimal},
        {"NonHerdAnimals", NonHerdAnimals},
        {"EditNotHerdAnimals", EditNotHerdAnimals},
        {"ViewUserMarkedAnimals", ViewUserMarkedAnimals},
        {"AddUserMarks", AddUserMarks},
        {"BullMeasurements", BullMeasurements},
        {"EditBullMeasurements", EditBullMeasurements},
        {"ClientsAnimals", ClientsAnimals},
        {"Happenings", Happenings},
        {"EditHerdsHappenings", EditHerdsHappenings},
        {"SelectHappeningsType", SelectHappeningsType},
        {"ViewOneGeneral", ViewOneGeneral},
        {"AnimalGraphs", AnimalGraphs},
        {"AnimalPhotos", AnimalPhotos},
        {"EditPhotos", EditPhotos},
        {"AnimalPerformance", AnimalPerformance},
        {"EditAnimalPhaseC", EditAnimalPhaseC},
    };
    classlib::registerProcedures(windows, module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlks1::INIT(errors, settings);
    vlk05::INIT(errors, settings);
    // The library's files report through the error object in use (the
    // thread's managers exist once VLK01 has started).
    setErrorsOfLibraryFiles(module.errors());
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlk02::KILL();
    vlks1::KILL();
    vlk05::KILL();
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

}  // namespace vlk04
