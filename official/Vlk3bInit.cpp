// Start-up and shut-down of VLK3B. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK3B uses, in their order.
#include "official/Vlk3b.h"

#include "dictionary/Vlk01.h"
#include "codetables/Vlk02.h"
#include "inspections/Vlk07.h"

namespace vlk3b {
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
    if (observer) observer("VLK3B", "INIT");
    errors_ = errors;
    settings_ = settings;
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlk07::INIT(errors, settings);
}

void KILL() {
    if (killed) return;
    killed = true;
    if (observer) observer("VLK3B", "KILL");
    vlk01::KILL();
    vlk02::KILL();
    vlk07::KILL();
}

rt::ErrorClass* errorObject() { return errors_; }
rt::IniClass* settingsObject() { return settings_; }
void setStepObserver(StepObserver stepObserver) { observer = stepObserver; }

}  // namespace vlk3b
