// What every program of the system sets up the same way at its start: the
// window services that report through its error object under the name of the
// procedure each window runs, and the user's language.
#pragma once

#include <string>

#include "platform/classlib/WindowServices.h"

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace shared {

// Points the window services at the program's error object (and settings
// object, when given); returns the services as they were, for the shut-down.
classlib::WindowServices useProgramServices(rt::ErrorClass& errors, rt::IniClass* settings);

// The user's language (1 English, 2 Afrikaans) as mavro keeps it in the
// program folder's "Tworx.Ini": [Language] "No_<computer>_<user>", then "No".
int userLanguage(const std::string& programFolder);

}  // namespace shared
