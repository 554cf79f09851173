// A library's start-up and shut-down bookkeeping (see LibraryModule.h).
#include "platform/runtime/LibraryModule.h"

#include <vector>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"

namespace rt {

namespace {
// Modules are objects of their libraries that live from load to unload;
// fibers never run at the same time, so the list needs no lock.
std::vector<LibraryModule*>& modules() {
    static std::vector<LibraryModule*> living;
    return living;
}
}  // namespace

LibraryModule::LibraryModule(std::string_view name) : name_(name) {
    modules().push_back(this);
    // Only the name is fixed at load: the error and settings objects are made
    // on first use, when every library's static tables are built.
    std::string file;
    for (char c : name) file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    settingsFile_ = (currentFolder() / (file + ".INI")).string();
}

LibraryModule::~LibraryModule() {
    std::erase(modules(), this);
}

LibraryModule* LibraryModule::find(std::string_view name) {
    for (LibraryModule* module : modules())
        if (equalNoCase(module->name(), name)) return module;
    return nullptr;
}

bool LibraryModule::beginInit(ErrorClass* errors, IniClass* settings) {
    if (initialised_) return false;
    initialised_ = true;
    if (observer_) observer_(name_, "INIT");
    if (errors) errors_ = errors;
    if (settings) settings_ = settings;
    return true;
}

bool LibraryModule::beginKill() {
    if (killed_) return false;
    killed_ = true;
    if (observer_) observer_(name_, "KILL");
    return true;
}

ErrorClass* LibraryModule::errors() {
    return errors_ ? errors_ : &ownErrors();
}
IniClass* LibraryModule::settings() {
    return settings_ ? settings_ : &ownSettings();
}

ErrorClass& LibraryModule::ownErrors() {
    if (!ownErrors_) ownErrors_ = std::make_unique<ErrorClass>();
    return *ownErrors_;
}

IniClass& LibraryModule::ownSettings() {
    if (!ownSettings_) ownSettings_ = std::make_unique<IniClass>(fromUtf8(settingsFile_));
    return *ownSettings_;
}

}  // namespace rt
