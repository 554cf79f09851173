// Start-up and shut-down of VLK02. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK02 uses, in their order.
#include "codetables/Vlk02.h"

#include "dictionary/Vlk01.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LibraryModule.h"

namespace vlk02 {
namespace {
rt::LibraryModule module("VLK02");

// Registers the procedures VLK02 exports under their names, for the frame's
// menus and the other libraries; none is built yet.
void registerExports() {}
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (!module.beginInit(errors, settings)) return;
    registerExports();
    vlk01::INIT(errors, settings);
}

void KILL() {
    if (!module.beginKill()) return;
    classlib::unregisterLibrary(module.name());
    vlk01::KILL();
}

rt::ErrorClass* errorObject() { return module.errors(); }
rt::IniClass* settingsObject() { return module.settings(); }
void setStepObserver(StepObserver stepObserver) { module.setStepObserver(stepObserver); }

}  // namespace vlk02
