// The upgrade library's start-up: the procedures it exports by name.
#include "upgrade/component/UpgradeInit.h"

#include <string>

#include "platform/classlib/Procedures.h"
#include "upgrade/component/OlderLayouts.h"

namespace upgrade {

void INIT() {
    // Programs that write a data set in the current layouts refuse a set that
    // still holds older files: those are VlkConv's to convert first.
    classlib::registerProcedure<bool(std::string)>(
        kHoldsOlderLayout, [](std::string dataFolder) { return holdsOlderLayout(dataFolder); }, "upgrade");
}

}  // namespace upgrade
