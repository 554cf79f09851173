// Start-up and shut-down of VLK06. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK06 uses, in their order.
#include "worktools/Vlk06.h"

#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "official/Vlk3b.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"
#include "queries/Queries.h"
#include "register/Vlk04.h"
#include "shared/ProTaalClass.h"
#include "worktools/Vlk06Files.h"

namespace vlk06 {
namespace {
rt::LibraryModule module("VLK06");

// Registers the procedures VLK06 exports under their names, for the frame's
// menus and the other libraries; those with arguments as typed entries.
void registerExports() {
    classlib::registerProcedure("SireEvaluations", SireEvaluations, module.name());
    classlib::registerProcedure("PrintAuctions", PrintAuctions, module.name());
    shared::registerWindowStructure("PrintAuctions", "vlk06", "ProgressWindow");
    classlib::registerProcedure("Tarvello", Tarvello, module.name());
    shared::registerWindowStructure("PrintWarnings", "vlk06", "ProgressWindow");
    classlib::registerProcedure<ContinueSignature>("Continue", Continue, module.name());
    classlib::registerProcedure<void(std::uint8_t)>("PrintQueriesMainFiles", PrintQueriesMainFiles, module.name());
    shared::registerWindowStructure("PrintQueriesMainFiles", "vlk06", "ProgressWindow");
    shared::registerWindowStructure("PrintLSQueriesMainFiles", "vlk06", "ProgressWindow");
    classlib::registerProcedure<void(std::uint8_t)>("PrintLSQueriesMainFiles", PrintLSQueriesMainFiles,
                                                    module.name());
    const std::vector<classlib::ProcedureExport> exports = {
        // Raw record lists.
        {"CycleRecords", CycleRecords},
        {"EditCycleRecords", EditCycleRecords},
        {"CalvingRecords", CalvingRecords},
        {"EditCalvingRecords", EditCalvingRecords},
        // Departures.
        {"DeleteAnimals", DeleteAnimals},
        {"CheckIntegrity", CheckIntegrity},
        {"BuildHistoricalNumber", BuildHistoricalNumber},
        // Growth tests.
        {"BrowsePhaseCD", BrowsePhaseCD},
        {"EditPhaseTestGroups", EditPhaseTestGroups},
        {"TakeOnPhaseCDAnimals", TakeOnPhaseCDAnimals},
        {"PhaseCDMassRecordings", PhaseCDMassRecordings},
        {"EditPhaseCDGroupWeighings", EditPhaseCDGroupWeighings},
        // Breeding groups.
        {"ReGroup", ReGroup},
        {"EditAnimalGroup", EditAnimalGroup},
        {"ReGroupAll", ReGroupAll},
        // Pedigree list.
        {"Generations", Generations},
        // Veterinary treatments.
        {"AnimalVeterinary", AnimalVeterinary},
        {"EditAnimalVeterinary", EditAnimalVeterinary},
        {"EditGroupVeterinary", EditGroupVeterinary},
        // Sales catalogues.
        {"BrowseAuctions", BrowseAuctions},
        {"EditAuctions", EditAuctions},
        {"BrowseAuctionAnimals", BrowseAuctionAnimals},
        {"AddAuctionAnimals", AddAuctionAnimals},
        // Own indexes.
        {"CalculateIndexes", CalculateIndexes},
        {"CalvingSeasonResults", CalvingSeasonResults},
        // Queries.
        {"QueryMainDataFiles", QueryMainDataFiles},
        {"QueryCalvDataFiles", QueryCalvDataFiles},
        {"QueryAIDataFiles", QueryAIDataFiles},
        {"QueryVetDataFiles", QueryVetDataFiles},
        {"QueryBigFileSet", QueryBigFileSet},
        {"FcClearQMain", FcClearQMain},
        {"ViewMainQuery", ViewMainQuery},
        {"ViewQueriesDataFiles", ViewQueriesDataFiles},
        {"UpdateSort", UpdateSort},
        {"QuerySort", QuerySort},
        {"EditQueryFormats", EditQueryFormats},
        {"SelectQueryFields", SelectQueryFields},
        {"EditQueryDetail", EditQueryDetail},
        // The query dictionary: by name only, no menu item.
        {"QueryFiles", QueryFiles},
        {"CoupleFields", CoupleFields},
        {"EditQueryFiles", EditQueryFiles},
        {"EditQueryFields", EditQueryFields},
        {"QueryHotFields", QueryHotFields},
        {"EditHotFields", EditHotFields},
        {"ExportQueryData", ExportQueryData},
        {"WriteExportData", WriteExportData},
    };
    classlib::registerProcedures(exports, module.name());
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlk04::INIT(errors, settings);
    vlk3b::INIT(errors, settings);
    // The library's files report through the error object in use (the
    // thread's managers exist once VLK01 has started).
    setErrorsOfLibraryFiles(module.errors());
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlk02::KILL();
    vlk04::KILL();
    vlk3b::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlk06
