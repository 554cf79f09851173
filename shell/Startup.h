// The main program's entry: builds the process-wide objects, reads who works
// on which computer in which language, sets up the login kit, starts the ten
// libraries, runs the frame, and shuts everything down in a fixed order.
#pragma once

#include <string>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"

namespace shell {

// The program's error object and settings object (".\mavro.INI").
rt::ErrorClass& errors();
rt::IniClass& settings();

// The [Language] key of this user on this computer: "No_" + computer + "_" + user.
std::string userLanguageKey();

// The whole run; returns when the frame has closed and everything is shut down.
void mavro();

}  // namespace shell
