// The library chain over the ten shared libraries.
#include "shell/LibraryChain.h"

#include "cards/Vlk3a.h"
#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "inspections/Vlk07.h"
#include "lists/Vlk03.h"
#include "lookups/Vlks1.h"
#include "official/Vlk3b.h"
#include "records/Vlk05.h"
#include "register/Vlk04.h"
#include "shared/Vlk01Exports.h"
#include "tablebrowser/TableBrowserExports.h"
#include "worktools/Vlk06.h"

namespace shell {
namespace {

// Runs INIT and later KILL over ten libraries in one hard-coded order, with VLK01 wrapped so that
// its first INIT also registers the shared and table browser exports. The observer kept here
// serves VLK01 alone; the other nine get the same pointer through their own setStepObserver. Set
// it before initLibraries, or VLK01's INIT goes unreported.
LibraryStepObserver observer = nullptr;

// VLK01 reports no steps of its own; it is started first and stopped first.
// Its shared services' exports are registered with its first INIT.
void initVlk01(rt::ErrorClass* errors, rt::IniClass* settings) {
    // Asked before the call, because once INIT has run initDone() can no longer tell a first run
    // from a repeat. A repeat still reaches vlk01::INIT but registers and reports nothing.
    const bool first = !vlk01::initDone();
    vlk01::INIT(errors, settings);
    if (!first) return;
    shared::registerExports();
    tablebrowser::registerExports();
    if (observer) observer("VLK01", "INIT");
}
void killVlk01() {
    // Also asked before the call, so a second shut-down still calls KILL but is not reported
    // again.
    const bool first = !vlk01::killDone();
    vlk01::KILL();
    if (first && observer) observer("VLK01", "KILL");
}

}  // namespace

void initLibraries(rt::ErrorClass* errors, rt::IniClass* settings) {
    initVlk01(errors, settings);
    vlk02::INIT(errors, settings);
    vlk05::INIT(errors, settings);
    vlk06::INIT(errors, settings);
    vlk03::INIT(errors, settings);
    vlk3a::INIT(errors, settings);
    vlk3b::INIT(errors, settings);
    vlk04::INIT(errors, settings);
    vlks1::INIT(errors, settings);
    vlk07::INIT(errors, settings);
}

void killLibraries() {
    killVlk01();
    vlk02::KILL();
    vlk05::KILL();
    vlk06::KILL();
    vlk03::KILL();
    vlk3a::KILL();
    vlk3b::KILL();
    vlk04::KILL();
    vlks1::KILL();
    vlk07::KILL();
}

void setLibraryStepObserver(LibraryStepObserver stepObserver) {
    observer = stepObserver;
    vlk02::setStepObserver(stepObserver);
    vlk03::setStepObserver(stepObserver);
    vlk04::setStepObserver(stepObserver);
    vlk05::setStepObserver(stepObserver);
    vlk06::setStepObserver(stepObserver);
    vlk07::setStepObserver(stepObserver);
    vlk3a::setStepObserver(stepObserver);
    vlk3b::setStepObserver(stepObserver);
    vlks1::setStepObserver(stepObserver);
}

}  // namespace shell
