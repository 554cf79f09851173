// Start-up and shut-down of VLK05. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK05 uses, in their order.
#include "records/Vlk05.h"

#include <cstdint>
#include <vector>

#include "cards/Vlk3a.h"
#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "inspections/Vlk07.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"
#include "register/Vlk04.h"
#include "shared/ProTaalClass.h"

namespace vlk05 {
namespace {
rt::LibraryModule module("VLK05");

// Registers the procedures VLK05 exports under their names, for the frame's
// menus and the other libraries; those with arguments as typed entries.
void registerExports() {
    const std::vector<classlib::ProcedureExport> exports = {
        // Breeding and calving records.
        {"Cycles", Cycles},
        {"EditBullChoices", EditBullChoices},
        {"GroupBreeding", GroupBreeding},
        {"NominatedBreed", NominatedBreed},
        {"CyclesGraphs", CyclesGraphs},
        {"Calvings", Calvings},
        {"EditCalfRecords", EditCalfRecords},
        // Weighings, phase records and breeding values.
        {"MassRecordings", MassRecordings},
        {"EditAutoMass", EditAutoMass},
        {"PerformanceIndexes", PerformanceIndexes},
        {"OffCowEfficiency", OffCowEfficiency},
        // Stock register, paddocks, birth groups, diary and family tree.
        {"DIARY", DIARY},
        {"BrowseImportantDates", BrowseImportantDates},
        {"EditImportantDates", EditImportantDates},
        {"BrowseMonth", BrowseMonth},
        {"ViewFamilyTree", ViewFamilyTree},
        {"SetUpStockReg", SetUpStockReg},
        {"EditStockRegister", EditStockRegister},
        {"StockRegister", StockRegister},
        {"WeighGroups", WeighGroups},
        {"PopulatePaddocks", PopulatePaddocks},
        {"AutoUpdateGroups", AutoUpdateGroups},
        {"ChangeBirthGroups", ChangeBirthGroups},
    };
    classlib::registerProcedures(exports, module.name());

    // Breeding and calving records.
    classlib::registerProcedure<void(std::uint8_t, std::uint16_t)>("EditCycles", EditCycles, module.name());
    classlib::registerProcedure<void(std::uint16_t)>("CertifyCalf", CertifyCalf, module.name());
    classlib::registerProcedure<void(std::uint8_t)>("EditCalvings", EditCalvings, module.name());
    // Weighings, phase records and breeding values.
    classlib::registerProcedure<void(std::uint8_t)>("EditMass", EditMass, module.name());
    classlib::registerProcedure<void(std::uint8_t)>("EditBlup", EditBlup, module.name());
    classlib::registerProcedure<void(std::uint8_t)>("EditBreedplanGroup", EditBreedplanGroup, module.name());
    classlib::registerProcedure<void(std::uint8_t)>("EditBreedplanInterim", EditBreedplanInterim,
                                                    module.name());
    // Stock register, paddocks, birth groups, diary and family tree.
    classlib::registerProcedure<std::int32_t(std::int32_t&)>("DiaryCalendar", DiaryCalendar, module.name());
    classlib::registerProcedure<void(std::int32_t, std::int32_t)>("PrintDates", PrintDates, module.name());
    shared::registerWindowStructure("DiaryCalendar", "vlk05", "CalWindow");
    shared::registerWindowStructure("PrintDates", "vlk05", "ProgressWindow");
    classlib::registerProcedure<void(std::string_view, std::string_view)>("PrintWeighGroups",
                                                                          PrintWeighGroups, module.name());
    shared::registerWindowStructure("PrintWeighGroups", "vlk05", "ProgressWindow");
}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlk04::INIT(errors, settings);
    vlks1::INIT(errors, settings);
    vlk3a::INIT(errors, settings);
    vlk07::INIT(errors, settings);
}

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlk02::KILL();
    vlk04::KILL();
    vlks1::KILL();
    vlk3a::KILL();
    vlk07::KILL();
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

}  // namespace vlk05
