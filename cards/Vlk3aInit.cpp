// Start-up and shut-down of VLK3A. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK3A uses, in their order.
#include "cards/Vlk3a.h"

#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"

namespace vlk3a {
namespace {
bool initialised = false;
bool killed = false;
rt::ErrorClass* errors_ = nullptr;
rt::IniClass* settings_ = nullptr;
StepObserver observer = nullptr;
}  // namespace

void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    if (initialised) return;
    initialised = true;
    if (observer) observer("VLK3A", "INIT");
    errors_ = errors;
    settings_ = settings;
    vlk01::INIT(errors, settings);
    vlks1::INIT(errors, settings);
}

void KILL() {
    if (killed) return;
    killed = true;
    if (observer) observer("VLK3A", "KILL");
    vlk01::KILL();
    vlks1::KILL();
}

rt::ErrorClass* errorObject() { return errors_; }
rt::IniClass* settingsObject() { return settings_; }
void setStepObserver(StepObserver stepObserver) { observer = stepObserver; }

}  // namespace vlk3a
