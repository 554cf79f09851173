// The ten libraries' start-up and shut-down as the main program runs them:
// INITs in a fixed order, each once, and the KILLs in the same order.
#pragma once

#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace shell {

void initLibraries(rt::ErrorClass* errors, rt::IniClass* settings);
void killLibraries();

// Told of every library's INIT and KILL as it does its own work.
using LibraryStepObserver = void (*)(std::string_view library, std::string_view step);
void setLibraryStepObserver(LibraryStepObserver observer);

}  // namespace shell
