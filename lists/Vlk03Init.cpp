// Start-up and shut-down of VLK03. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK03 uses, in their order.
#include "lists/Vlk03.h"

#include <span>

#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlk03 {
namespace {
rt::LibraryModule module("VLK03");

// The data files the library's reports read, in the order their managers
// are handed the error object.
constexpr std::string_view kFiles[] = {
    "ZTC60", "CBC61", "ZKS07", "ZTA30", "ZKS08", "ZTB16A", "ZKS10", "ZTB21", "ZTB22", "ZTB17", "ZTB20",
    "ZKS02", "ZTC12", "ZTB15", "ZTB16", "ZTB12", "ZKS05",  "ZTC11", "ZKS03", "ZKS06", "ZKS13", "ZTB11",
    "ZTA11", "ZTC50", "ZTC51", "ZTM10", "ZTG11", "ZTB10",  "ZTP10", "ZTP60", "ZTP52", "ZTP51", "ZTP53",
    "ZTP61", "ZTP11", "ZTR10", "ZTC15", "ZTL10", "ZTC40",  "ZTC13", "ZTC41", "ZTC16", "ZTT10", "ZTT11",
    "ZTA10", "ZTC20", "ZTC30", "ZTS12", "ZTC90", "ZTE11",  "ZTG10", "ZTS20", "ZTE10", "ZTV10", "ZTS10",
    "ZTH10", "ZTS11", "ZTV11", "ZTV12", "ZTV13", "ZTU10",  "ZTC10", "ZTW50", "ZKS21", "ZKS40", "ZKS41",
    "ZKS50", "ZTP50", "ZKS70", "ZKS80", "ZTV15", "ZTV20",  "ZTU10A", "ZTC10S",
};

// Registers the procedures VLK03 exports under their names, for the frame's
// menus and the other libraries. The reports behind the two set-up windows
// are called by those windows directly.
void registerExports() {
    static constexpr classlib::ProcedureExport exports[] = {
        {"ListC10", ListC10},
        {"PrintBreeds", PrintBreeds},
        {"PrintCountries", PrintCountries},
        {"PrintHerds", PrintHerds},
        {"PrintColours", PrintColours},
        {"PrintPatterns", PrintPatterns},
        {"PrintLeftHerdReasons", PrintLeftHerdReasons},
        {"PrintPhaseClasses", PrintPhaseClasses},
        {"PrintBirthGroups", PrintBirthGroups},
        {"PrintAilments", PrintAilments},
        {"PrintTreatments", PrintTreatments},
        {"PrintHappenings", PrintHappenings},
        {"PrintVetClasses", PrintVetClasses},
        {"PrintUserMarks", PrintUserMarks},
        {"PrintStaff", PrintStaff},
        {"PrintClients", PrintClients},
        {"PrintPaddocks", PrintPaddocks},
        {"PrnPaddockAnimals", PrnPaddockAnimals},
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
    dict::setErrorsOfFiles(kFiles, "VLK03", module.errors());
    vlks1::INIT(errors, settings);
}

std::span<const std::string_view> libraryFiles() { return kFiles; }

void KILL() {
    if (!module.beginKill()) return;
    vlk01::KILL();
    vlks1::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlk03
