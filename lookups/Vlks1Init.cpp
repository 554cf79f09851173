// Start-up and shut-down of VLKS1. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLKS1 uses, in their order.
#include "lookups/Vlks1.h"

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlks1 {
namespace {
rt::LibraryModule module("VLKS1");

// Registers the procedures VLKS1 exports under their names, for the frame's
// menus and the other libraries; none is built yet.
void registerExports() {}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
}

void KILL() {
    if (!module.beginKill()) return;
    classlib::unregisterLibrary(module.name());
    vlk01::KILL();
    vlk02::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlks1
