// Start-up and shut-down of VLK06. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK06 uses, in their order.
#include "worktools/Vlk06.h"

#include "dictionary/Vlk01.h"
#include "codetables/Vlk02.h"
#include "register/Vlk04.h"
#include "official/Vlk3b.h"

namespace vlk06 {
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
    if (observer) observer("VLK06", "INIT");
    errors_ = errors;
    settings_ = settings;
    vlk01::INIT(errors, settings);
    vlk02::INIT(errors, settings);
    vlk04::INIT(errors, settings);
    vlk3b::INIT(errors, settings);
}

void KILL() {
    if (killed) return;
    killed = true;
    if (observer) observer("VLK06", "KILL");
    vlk01::KILL();
    vlk02::KILL();
    vlk04::KILL();
    vlk3b::KILL();
}

rt::ErrorClass* errorObject() { return errors_; }
rt::IniClass* settingsObject() { return settings_; }
void setStepObserver(StepObserver stepObserver) { observer = stepObserver; }

}  // namespace vlk06
