// VLK01's start-up and shut-down: the process-wide objects every library
// shares, the first thread's managers, the thread hooks that give every other
// thread its own, and the exported INIT and KILL.
#include "dictionary/Vlk01.h"

#include <exception>
#include <string>

#include "dictionary/WorkFiles.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Program.h"

namespace dict {

void setErrorsOfThreadManagers(rt::ErrorClass* errors);

rt::FixedString<20> AppNameDesc;

namespace {

constexpr const char* kAppName = "Kovantra v3";

struct Library {
    rt::ErrorClass errors;
    rt::IniClass settings;
    rt::FuzzyMatcher fuzzy;
    rt::ErrorClass* sharedErrors = nullptr;
    rt::IniClass* sharedSettings = nullptr;
    bool translatorActive = false;
    bool initDone = false;
    bool killDone = false;
};

Library& library() {
    static Library instance;
    return instance;
}

// Until a process-init hook or VLK01_INIT says otherwise, managers report
// through the library's own error object.
rt::ErrorClass* errorsInUse() {
    Library& l = library();
    return l.sharedErrors ? l.sharedErrors : &l.errors;
}

// The runtime calls the hooks when the process starts and when each of its
// threads starts and ends.
[[maybe_unused]] const rt::HookId hooks = rt::addThreadHooks({
    .processInit = &DataDllProcessInit,
    .threadStart = &DataDllThreadStart,
    .threadEnd = &DataDllThreadEnd,
    .processKill = &DataDllProcessKill,
});

}  // namespace

void DataDllProcessInit() {
    Library& l = library();
    rt::clearError();
    l.settings.init(".\\vlk01.INI");
    l.sharedSettings = &l.settings;
    if (!l.sharedErrors) l.sharedErrors = &l.errors;
    InitFileManagers();
    l.fuzzy.init();
    l.fuzzy.setOption(rt::FuzzyMatcher::kIgnoreCase, 1);
    l.fuzzy.setOption(rt::FuzzyMatcher::kWholeWords, 0);

    // The login kit: application name, its store in the program's folder,
    // the windows' font.
    login::Setup setup;
    setup.appName = kAppName;
    setup.defaultFont = {"Ms Sans Serif", 8, 400, 0, 0, 0};
    login::kit().configure(setup);
    AppNameDesc = kAppName;
    try {
        login::kit().openStore();
    } catch (const std::exception& e) {
        // Without its store the kit refuses every login; the program says so then.
        rt::trace(std::string("VLK01: the login store could not be opened: ") + e.what());
    }
}

void DataDllProcessKill() {
    Library& l = library();
    login::kit().closeStore();
    l.fuzzy.kill();
    l.settings.kill();
    l.sharedSettings = nullptr;
    l.sharedErrors = nullptr;
}

void DataDllThreadStart() {
    if (!rt::ThreadContext::current().isMain()) InitFileManagers();
}

void DataDllThreadEnd() {
    KillFileManagers();
    releaseThreadCopies();  // once no manager of the thread holds them open
}

void VLK01_INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    Library& l = library();
    if (l.initDone) return;
    l.initDone = true;  // set first: libraries that initialise each other never run this twice
    l.translatorActive = true;
    if (errors) l.sharedErrors = errors;
    if (settings) l.sharedSettings = settings;
    setErrorsOfThreadManagers(errorsInUse());
}

void VLK01_KILL() {
    Library& l = library();
    if (l.killDone) return;
    l.killDone = true;
    l.translatorActive = false;
}

}  // namespace dict

namespace vlk01 {
rt::ErrorClass& libraryErrors() {
    return dict::library().errors;
}
rt::IniClass& librarySettings() {
    return dict::library().settings;
}
rt::FuzzyMatcher& fuzzyMatcher() {
    return dict::library().fuzzy;
}
rt::ErrorClass* sharedErrors() {
    return dict::errorsInUse();
}
rt::IniClass* sharedSettings() {
    return dict::library().sharedSettings;
}
bool translatorActive() {
    return dict::library().translatorActive;
}
bool initDone() {
    return dict::library().initDone;
}
bool killDone() {
    return dict::library().killDone;
}
}  // namespace vlk01
