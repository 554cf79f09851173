// VLK01's exported window procedures in the procedure registry.
#include "shared/Vlk01Exports.h"

#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "shared/Calendar.h"
#include "shared/Pickers.h"
#include "shared/TagLists.h"

namespace shared {

void registerExports() {
    // The procedures in this table share one signature, which lets them be registered in a single
    // call. The string is what callers look up, so it must stay as it is even when the function
    // beside it is renamed.
    static constexpr classlib::ProcedureExport exports[] = {
        {"SelectSex", SelectSex},
        {"ConceivedBy", ConceivedBy},
        {"SelectBirthStatus", SelectBirthStatus},
        {"SelectBirthRemarks", SelectBirthRemarks},
        {"SelectEaseOfCalving", SelectEaseOfCalving},
        {"SelectTypeOfCycle", SelectTypeOfCycle},
        {"SelectBreedingStatus", SelectBreedingStatus},
        {"SelectUserMarks", SelectUserMarks},
        {"SelectBreed", SelectBreed},
        {"SelectBirthNotification", SelectBirthNotification},
        {"SelectAuctionCategories", SelectAuctionCategories},
        {"SelectPaddocks", SelectPaddocks},
        {"SelectLiveAnimals", SelectLiveAnimals},
        {"SelectAllAnimals", SelectAllAnimals},
        {"SelectFemalesAlias", SelectFemalesAlias},
        {"MarkAnimals", MarkAnimals},
        {"MarkClients", MarkClients},
        {"MarkLHReasons", MarkLHReasons},
        {"SendEmail", report::SendEmail},
    };
    classlib::registerProcedures(exports, kVlk01);
    // These three do not fit the table's signature, so each is registered with its own type
    // spelled out. When the parameters of one change, its signature alias has to change with them.
    classlib::registerProcedure<CalendarSignature>("Calendar", Calendar, kVlk01);
    classlib::registerProcedure<report::PremiereSignature>("Premiere", report::Premiere, kVlk01);
    classlib::registerProcedure<report::PremiereDeleteFilesSignature>(
        "PREMIEREDELETEFILESINPRINTPREVIEWQUEUE", report::PREMIEREDELETEFILESINPRINTPREVIEWQUEUE, kVlk01);
}

void unregisterExports() {
    // Removal goes by library name, so the table entries and the typed ones leave together. A new
    // entry must be registered under kVlk01 as well to be covered.
    classlib::unregisterLibrary(kVlk01);
}

}  // namespace shared
