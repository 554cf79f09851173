// Start-up and shut-down of VLK03. Each runs its own work once (the flag is
// set on entry, which also ends the mutual calls between libraries) and
// then the same step of the libraries VLK03 uses, in their order.
#include "lists/Vlk03.h"

#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"

namespace vlk03 {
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
    if (observer) observer("VLK03", "INIT");
    errors_ = errors;
    settings_ = settings;
    vlk01::INIT(errors, settings);
    vlks1::INIT(errors, settings);
}

void KILL() {
    if (killed) return;
    killed = true;
    if (observer) observer("VLK03", "KILL");
    vlk01::KILL();
    vlks1::KILL();
}

rt::ErrorClass* errorObject() { return errors_; }
rt::IniClass* settingsObject() { return settings_; }
void setStepObserver(StepObserver stepObserver) { observer = stepObserver; }

}  // namespace vlk03
