// Start-up and shut-down of VLK07. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK07 uses, in their order.
#include "inspections/Vlk07.h"

#include "inspections/Vlk07Files.h"

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"
#include "register/Vlk04.h"

namespace vlk07 {
namespace {
rt::LibraryModule module("VLK07");

// Registers the procedures VLK07 exports under their names, for the frame's
// menus and the other libraries.
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        // System code tables (the last three also pickers of the mass forms).
        {"MaintBirthRemarks", MaintBirthRemarks},
        {"MaintBirthStatus", MaintBirthStatus},
        {"MaintConceivedBy", MaintConceivedBy},
        {"MaintEaseOfCalving", MaintEaseOfCalving},
        {"MaintSexes", MaintSexes},
        {"MaintTypeOfCycles", MaintTypeOfCycles},
        {"MaintRearStatus", MaintRearStatus},
        {"MaintFeedStatus", MaintFeedStatus},
        {"MaintUnreliableCodes", MaintUnreliableCodes},
        // The Simdex cow index.
        {"Simdex", Simdex},
        {"AnimalSimdex", AnimalSimdex},
        // The inspections with their animals, and results taken on without one.
        {"AnimalInspections", AnimalInspections},
        {"TakeOnInspections", TakeOnInspections},
        // Linear classifications and their scores.
        {"TakeOnClassifications", TakeOnClassifications},
        // The cancellation codes (their Print selects and prints the form).
        {"AnimalCancellations", AnimalCancellations},
        // The imports of what outside parties deliver.
        {"ReadIntergis", ReadIntergis},
        {"ReadIntergisIndex", ReadIntergisIndex},
        {"ReadBreedPlan", ReadBreedPlan},
        {"ReadLMIWeights", ReadLMIWeights},
    };
    classlib::registerProcedures(exports, module.name());
    classlib::registerProcedure<void(std::string, std::string, std::int32_t, std::int32_t, std::uint8_t)>(
        "PrintDataSets", PrintDataSets, module.name());
    classlib::registerProcedure<void(std::int16_t)>("PrintInspectionBonsmara", PrintInspectionBonsmara,
                                                    module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlks1::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlk04::INIT(errors, settings);
    // The library's files report through the error object in use (the
    // thread's managers exist once VLK01 has started).
    setErrorsOfLibraryFiles(module.errors());
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlks1::KILL();
    vlk02::KILL();
    vlk04::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlk07
