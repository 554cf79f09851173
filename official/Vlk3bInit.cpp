// Start-up and shut-down of VLK3B. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK3B uses, in their order.
#include "official/Vlk3b.h"

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "inspections/Vlk07.h"
#include "official/Vlk3bFiles.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlk3b {
namespace {
rt::LibraryModule module("VLK3B");

// Registers the procedures VLK3B exports under their names, for the frame's
// menus and the other libraries (the growth-test reports are called by the
// phase C/D browse of the work tools).
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        {"PrintPhaseCDAnimal", PrintPhaseCDAnimal},
        {"PrintPhaseCDDate", PrintPhaseCDDate},
        {"PrintPhaseDSummary", PrintPhaseDSummary},
        {"PrnCowsToCalf", PrnCowsToCalf},
        {"PrnAnimalNotes", PrnAnimalNotes},
        {"PrnAnimalWeights", PrnAnimalWeights},
        {"PrnLeftHerdAnimals", PrnLeftHerdAnimals},
        {"PrnAnimalVeterinary", PrnAnimalVeterinary},
        {"PrnInspectionFormB", PrnInspectionFormB},
        {"PrnPerformancePhases", PrnPerformancePhases},
        {"PrintPerformanceTestingReport", PrintPerformanceTestingReport},
        {"OldPrintPerformanceTestingReport", OldPrintPerformanceTestingReport},
        {"MatingLists", MatingLists},
        {"PrnBirthNotifications", PrnBirthNotifications},
        {"PrintStandardBN", PrintStandardBN},
        {"PrintStandardMulti", PrintStandardMulti},
        {"PrintBonsmaraBN", PrintBonsmaraBN},
        {"PrintNguniBN", PrintNguniBN},
        {"PrintBrahmanBN", PrintBrahmanBN},
        {"PrintNewSimmentalerBN", PrintNewSimmentalerBN},
        {"PrintZimHerdBook", PrintZimHerdBook},
        {"PrintSimmentalerBN", PrintSimmentalerBN},
        {"PrintSimbraF1BN", PrintSimbraF1BN},
        {"PrintSimbraBN", PrintSimbraBN},
    };
    classlib::registerProcedures(exports, module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlk07::INIT(errors, settings);
    // The library's files report through the error object in use (the
    // thread's managers exist once VLK01 has started).
    setErrorsOfLibraryFiles(module.errors());
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlk02::KILL();
    vlk07::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlk3b
