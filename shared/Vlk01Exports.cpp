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
    struct Export {
        const char* name;
        void (*procedure)();
    };
    static constexpr Export exports[] = {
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
    for (const Export& entry : exports) classlib::registerProcedure(entry.name, entry.procedure, kVlk01);
    classlib::registerProcedure<CalendarSignature>("Calendar", Calendar, kVlk01);
    classlib::registerProcedure<report::PremiereSignature>("Premiere", report::Premiere, kVlk01);
    classlib::registerProcedure<report::PremiereDeleteFilesSignature>(
        "PREMIEREDELETEFILESINPRINTPREVIEWQUEUE", report::PREMIEREDELETEFILESINPRINTPREVIEWQUEUE, kVlk01);
}

void unregisterExports() {
    classlib::unregisterLibrary(kVlk01);
}

}  // namespace shared
