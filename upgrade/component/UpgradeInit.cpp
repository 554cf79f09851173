// The upgrade library's start-up: the procedures it exports by name.
#include "upgrade/component/UpgradeInit.h"

#include <string>

#include "platform/classlib/Procedures.h"
#include "upgrade/component/OlderLayouts.h"
#include "upgrade/component/UpgradeFolder.h"

namespace upgrade {

void INIT() {
    // Programs that write a data set in the current layouts refuse a set that
    // still holds older files: those are VlkConv's to convert first.
    classlib::registerProcedure<bool(std::string)>(
        kHoldsOlderLayout, [](std::string dataFolder) { return holdsOlderLayout(dataFolder); }, "upgrade");
    // A program's own copy of a set (the merge's FROM copy) is brought up to
    // date where it lies; the set it was copied from is never touched.
    classlib::registerProcedure<std::string(std::string)>(
        kUpgradeDataFolder, [](std::string folder) { return upgradeDataFolder(folder); }, "upgrade");
    // A restore takes back files of the current and the older layouts only.
    classlib::registerProcedure<std::string(std::string)>(
        kUnknownLayoutIn, [](std::string folder) { return unknownLayoutIn(folder); }, "upgrade");
}

}  // namespace upgrade
